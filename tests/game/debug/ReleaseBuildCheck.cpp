// A build without the development flag has no debug tools: the stage's debug part adds nothing
// to the scene, and a debug button or play timer that a scene holds anyway switches itself off
// before its first frame, so neither shows.

#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/debug/DebugButton.h"
#include "game/debug/DebugTimer.h"
#include "scene/DebugTools.h"
#include "tests/support/EngineTest.h"

static_assert(!engine::Application::IsDevelopmentBuild(),
              "this program is built without the development flag");

namespace {

using engine::GameObject;

class DebugToolsReleaseTest : public test::EngineTest {};

TEST_F(DebugToolsReleaseTest, TheStageGetsNoDebugObjects) {
    GameObject* canvas = GameObject::Create("Canvas");
    auto* rig = GameObject::Create("MainCameraRig")->AddComponent<engine::VirtualCamera>();
    const std::size_t before = engine->AllObjects().size();
    scene::BuildDebugTools(*canvas, rig, nullptr);
    RunFrames(3);
    EXPECT_EQ(engine->AllObjects().size(), before);
    EXPECT_EQ(GameObject::Find("DebugButton"), nullptr);
    EXPECT_EQ(GameObject::Find("DebugTimer"), nullptr);
}

TEST_F(DebugToolsReleaseTest, AButtonOrTimerInTheSceneSwitchesItselfOff) {
    GameObject* button = GameObject::Create("DebugButton");
    button->AddComponent<DebugButton>();
    GameObject* timer = GameObject::Create("DebugTimer");
    timer->AddComponent<DebugTimer>();
    RunFrames(2);
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_FALSE(timer->ActiveSelf());
}

}  // namespace
