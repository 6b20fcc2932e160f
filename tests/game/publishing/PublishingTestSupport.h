#pragma once

// The publishing tests: the event log in a data folder of the test's own, with attribution and
// analytics started as the facade's start-up leaves them (NotStartedYet goes back to before).

#include <string>
#include <vector>

#include "game/publishing/AnalyticsWrapper.h"
#include "tests/engine/services/EventLogTestSupport.h"

namespace test {

class PublishingTest : public EventLogTest {
protected:
    void SetUp() override {
        EventLogTest::SetUp();
        AnalyticsWrapper::Initialize();
    }

    // Analytics as a freshly launched program has it, before the facade starts it: the service
    // not started, the wrapper holding events back.
    static void NotStartedYet() {
        engine::Analytics::Install(nullptr);
        AnalyticsWrapper::Reset();
    }

    // Each event as "kind what": "attribution k3v9qa", "progression Start 1 score=3",
    // "design Progress:... value=2.5", so a test can compare whole sequences.
    static std::vector<std::string> Summary() {
        std::vector<std::string> lines;
        for (const engine::LoggedEvent& event : Events()) {
            std::string line = event.kind;
            if (event.kind == "attribution") line += " " + event.token;
            if (event.kind == "progression") line += " " + event.status + " " + event.progress;
            if (event.kind == "design") line += " " + event.name;
            if (event.score) line += " score=" + std::to_string(*event.score);
            if (event.value) line += " value=" + event.json.At("value").ToString();
            lines.push_back(line);
        }
        return lines;
    }
};

}  // namespace test
