#pragma once

// The attribution and analytics stand-ins started, as the publishing facade starts them in the
// running game. A fresh program has them not started (they refuse events until then); a test of
// what the game reports, without a facade of its own, starts them first.

#include <filesystem>
#include <system_error>

#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/EventLog.h"

namespace test {

inline void StartServiceStandIns() {
    engine::AttributionConfig config;
    config.appToken = "test-app-token";
    engine::Attribution::Start(config);
    engine::Analytics::Initialize();
}

// The same, and their start lines taken back out of the event log, so that the test reads only
// the events it raised itself.
inline void StartServiceStandInsQuietly() {
    StartServiceStandIns();
    std::error_code ignored;
    std::filesystem::remove(engine::EventLog::FilePath(), ignored);
}

}  // namespace test
