#pragma once

// A test on the shipped stage scene and the shipped tables, with a store of its own in a
// temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/storage/Prefs.h"
#include "scene/Scenes.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace test {

class ShippedStageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _data = TestTempPath("motel-stage");
        std::filesystem::remove_all(_data);
        std::filesystem::create_directories(_data);
        engine::Application::SetAssetsPath(MOTEL_SOURCE_ASSETS_DIR);
        engine::Prefs::Open(_data / "prefs.sqlite3");
        scene::RegisterScenes(*engine);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::ProcessState::ResetAll();
        std::filesystem::remove_all(_data);
    }

    // Closes the start panel as the player's tap does, which gives the character control.
    static void CloseStartPanel() {
        if (engine::GameObject* panel = engine::GameObject::Find("GameStartPanel")) panel->SetActive(false);
    }

    // Loads the stage and plays it to where the character has control: its panel closed, two
    // frames on either side.
    void OpenStagePlaying() {
        engine->LoadScene(scene::kStageScene);
        RunFrames(2);
        CloseStartPanel();
        RunFrames(2);
    }

    // The first object named `name` anywhere under `root`, depth first; null when there is none.
    static engine::Transform* FindBelow(engine::Transform& root, const std::string& name) {
        for (engine::Transform* child : root.Children()) {
            if (child->GetGameObject()->Name() == name) return child;
            if (engine::Transform* found = FindBelow(*child, name)) return found;
        }
        return nullptr;
    }

private:
    std::filesystem::path _data;
};

}  // namespace test
