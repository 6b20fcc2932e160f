#pragma once

// A small test stage's own files: its tables in a temporary assets folder, its store and its
// data folder, with the pools and the saved progress cleared before it loads; the program's
// folders are put back and the files removed when it goes (after the engine is gone).

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/storage/Prefs.h"
#include "game/core/ObjectPoolManager.h"
#include "game/store/PermanentStore.h"

namespace test {

class StageFiles {
public:
    // The folder is the temporary folder's "<prefix>-<process id>-<test name>": two checkouts
    // may run the suite at once. A parameterised test's "/" becomes "-", so the folder is one.
    explicit StageFiles(const std::string& prefix)
        : _root(std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(getpid()) + "-" + TestName())),
          _previousAssets(engine::Application::AssetsPath()),
          _previousData(engine::Application::PersistentDataPath()) {
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root / "assets/TextAssets/Master");
        std::filesystem::create_directories(_root / "data");
        engine::Application::SetAssetsPath(_root / "assets");
        engine::Application::SetPersistentDataPath(_root / "data");
        engine::Prefs::Open(_root / "prefs.sqlite3");
        ObjectPoolManager::_objPoolsList.clear();
        Store::PermanentStore::Instance().Clear();
    }
    ~StageFiles() {
        engine::Prefs::Close();
        ObjectPoolManager::_objPoolsList.clear();
        engine::Application::SetAssetsPath(_previousAssets);
        engine::Application::SetPersistentDataPath(_previousData);
        std::filesystem::remove_all(_root);
    }
    StageFiles(const StageFiles&) = delete;
    StageFiles& operator=(const StageFiles&) = delete;

    // (table name, text) pairs, each written as TextAssets/Master/<name>.json.
    void WriteTables(const std::vector<std::pair<std::string, std::string>>& tables) const {
        for (const auto& [table, text] : tables) {
            std::ofstream(_root / "assets/TextAssets/Master" / (table + ".json")) << text;
        }
    }
    const std::filesystem::path& Root() const { return _root; }

private:
    static std::string TestName() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        return name;
    }

    std::filesystem::path _root;
    std::filesystem::path _previousAssets;
    std::filesystem::path _previousData;
};

}  // namespace test
