#pragma once

// Pieces shared by the key-value store's tests: a folder of its own for every test, raw file
// bytes, and what a fresh process would read back from a prefs file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace test {

// A new empty folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "motel-kv-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
        _path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What is on disk: the file as a new process would open it, without writing to it.
inline std::string StringOnDisk(const std::filesystem::path& file, const std::string& key,
                                const std::string& missing = "<missing>") {
    engine::KeyValueStore reader(file, engine::KeyValueAccess::ReadOnly);
    return reader.GetString(key, missing);
}

inline bool KeyOnDisk(const std::filesystem::path& file, const std::string& key) {
    engine::KeyValueStore reader(file, engine::KeyValueAccess::ReadOnly);
    return reader.HasKey(key);
}

}  // namespace test
