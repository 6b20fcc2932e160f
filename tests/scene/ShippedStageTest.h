#pragma once

// A test on the shipped stage scene and the shipped tables, with a store of its own in a
// temporary folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/storage/Prefs.h"
#include "game/core/ObjectPoolManager.h"
#include "engine/core/GameObject.h"
#include "scene/Scenes.h"
#include "tests/support/EngineTest.h"

namespace test {

class ShippedStageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _data =
            std::filesystem::temp_directory_path() /
            ("motel-stage-" + std::to_string(getpid()) + "-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(_data);
        std::filesystem::create_directories(_data);
        _previousAssets = engine::Application::AssetsPath();
        engine::Application::SetAssetsPath(MOTEL_SOURCE_ASSETS_DIR);
        engine::Application::ClearFatalError();
        engine::Prefs::Open(_data / "prefs.sqlite3");
        ObjectPoolManager::_objPoolsList.clear();
        scene::RegisterScenes(*engine);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Prefs::Close();
        ObjectPoolManager::_objPoolsList.clear();
        engine::Application::ClearFatalError();
        engine::Application::SetAssetsPath(_previousAssets);
        std::filesystem::remove_all(_data);
    }

    // Closes the start panel as the player's tap does, which gives the character control.
    static void CloseStartPanel() {
        if (engine::GameObject* panel = engine::GameObject::Find("GameStartPanel")) panel->SetActive(false);
    }

private:
    std::filesystem::path _data;
    std::filesystem::path _previousAssets;
};

}  // namespace test
