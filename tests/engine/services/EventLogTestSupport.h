#pragma once

// The event log's tests (and the publishing tests that read it): a data folder of their own
// for every test, so nothing lands in the player's real data folder, and the attribution and
// analytics stand-ins started.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/services/Analytics.h"
#include "engine/services/EventLog.h"
#include "engine/services/EventLogReader.h"
#include "tests/support/ServiceStandIns.h"

namespace test {

class EventLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "motel-events-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
        root = pattern;
        engine::Application::SetPersistentDataPath(root / "data");
        // Started, as the game's facade starts them; the data folder goes again with their
        // start lines, so each test begins with no folder and an empty log.
        StartServiceStandInsQuietly();
        std::error_code ignored;
        std::filesystem::remove_all(root / "data", ignored);
    }
    void TearDown() override {
        engine::ProcessState::ResetAll();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    static std::filesystem::path LogFile() { return engine::EventLog::FilePath(); }
    static std::vector<engine::LoggedEvent> Events() { return engine::EventLogReader::Read(); }
    static std::string LogText() {
        std::ifstream in(LogFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path root;

private:
};

}  // namespace test
