#pragma once

// Where a test keeps its files: "<prefix>-<process id>-<test name>" in the system's temporary
// folder, so that two checkouts running the suite at once never share a folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace test {

// A parameterised test's "/" becomes "-", so the folder is one folder.
inline std::filesystem::path TestTempPath(const std::string& prefix) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(getpid()) + "-" + name);
}

// The whole of a file as it is on disk; empty when it cannot be read.
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace test
