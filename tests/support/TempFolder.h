#pragma once

// Where a test keeps its files: "<prefix>-<process id>-<test name>" in the system's temporary
// folder, so that two checkouts running the suite at once never share a folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace test {

inline std::filesystem::path TestTempPath(const std::string& prefix) {
    return std::filesystem::temp_directory_path() /
           (prefix + "-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

}  // namespace test
