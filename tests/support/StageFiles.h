#pragma once

// A small test stage's own files: its tables in a temporary assets folder, its store and its
// data folder, with the saved progress cleared before it loads; when it goes (after the engine
// is gone) the process-wide state is reset as a fresh program has it and the files removed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/storage/Prefs.h"
#include "game/store/PermanentStore.h"
#include "tests/support/StageTables.h"
#include "tests/support/TempFolder.h"

namespace test {

class StageFiles {
public:
    // The folder is the temporary folder's "<prefix>-<process id>-<test name>" (TempFolder.h).
    explicit StageFiles(const std::string& prefix) : _root(TestTempPath(prefix)) {
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root / "assets/TextAssets/Master");
        std::filesystem::create_directories(_root / "data");
        engine::Application::SetAssetsPath(_root / "assets");
        engine::Application::SetPersistentDataPath(_root / "data");
        engine::Prefs::Open(_root / "prefs.sqlite3");
        Store::PermanentStore::Instance().Clear();
    }
    ~StageFiles() {
        engine::ProcessState::ResetAll();
        std::filesystem::remove_all(_root);
    }
    StageFiles(const StageFiles&) = delete;
    StageFiles& operator=(const StageFiles&) = delete;

    // Every table of the kit's, as the game's table files are written.
    void WriteTables(const StageTables& tables) const {
        WriteStageTables(_root / "assets/TextAssets/Master", tables);
    }
    // (table name, text) pairs, each written as TextAssets/Master/<name>.json: for a table as
    // no row type can write it (broken, or a later version's).
    void WriteTableTexts(const std::vector<std::pair<std::string, std::string>>& tables) const {
        for (const auto& [table, text] : tables) {
            std::ofstream(_root / "assets/TextAssets/Master" / (table + ".json")) << text;
        }
    }
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};

}  // namespace test
