// The shipped stage's camera over the real frame loop: how it looks down on the motel, what the
// start of the first stage shows on a phone held upright and on a wide window, and the view
// leading ahead of the character's walk.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/InterfaceInput.h"
#include "game/core/Cashier.h"
#include "game/core/Game.h"
#include "scene/Scenes.h"
#include "tests/scene/ShippedStageTest.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Screen;
using engine::Vector2;
using engine::Vector3;

class StageCameraTest : public test::ShippedStageTest {
protected:
    void SetUp() override {
        test::ShippedStageTest::SetUp();
        engine::ConnectInterfaceToInput(*engine);
    }
    void TearDown() override {
        test::ShippedStageTest::TearDown();
        Screen::Reset();
    }

    // The first stage on a `width` x `height` screen, two frames in, the start panel up.
    void LoadOn(int width, int height) {
        Screen::SetSize(width, height);
        engine->LoadScene(scene::kStageScene);
        RunFrames(2);
        game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
        player = GameObject::FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        ASSERT_NE(Camera::Main(), nullptr);
    }

    Game* game = nullptr;
    GameObject* player = nullptr;
};

TEST_F(StageCameraTest, TheCameraLooksDownSteeplyAlongTheStageWithoutTurning) {
    LoadOn(1280, 720);
    const Vector3 forward = Camera::Main()->GetTransform()->Forward();
    const float down = glm::degrees(std::asin(-forward.y));
    EXPECT_GE(down, 45.0f) << "too flat: the back of the motel hides the front";
    EXPECT_LE(down, 55.0f) << "too steep: the motel reads as a floor plan";
    // Dragging up the screen walks the character along +z: the camera keeps that heading.
    EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
    EXPECT_GT(forward.z, 0.0f);
    for (auto* rig : {game->mainCamera, game->facilityFocusCamera})
        EXPECT_NEAR(glm::dot(rig->GetTransform()->Forward(), forward), 1.0f, 1e-5f)
            << rig->GetGameObject()->Name();
}

// At the start of the first stage the player sees where to fetch items and where guests pay,
// whatever the screen's shape; a wide window is not zoomed out for it.
TEST_F(StageCameraTest, TheStartOfTheFirstStageShowsTheItemServersAndTheCashier) {
    struct Case {
        const char* what;
        int width, height;
    };
    const Case cases[] = {{"a phone held upright", 400, 866},
                          {"a wide window", 1280, 720},
                          {"a tall phone's full resolution", 1080, 2340}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadOn(c.width, c.height);
        const Camera* camera = Camera::Main();
        std::vector<std::pair<std::string, Vector3>> seen;
        for (GameObject* server : game->itemServers)
            if (server->ActiveInHierarchy())
                seen.emplace_back(server->Name(), server->GetTransform()->Position());
        ASSERT_GE(seen.size(), 2u) << "the first stage has two kinds of item";
        seen.emplace_back("the cashier", game->GetCashier()->GetTransform()->Position());
        seen.emplace_back("the character", player->GetTransform()->Position());
        for (const auto& [name, at] : seen) {
            const Vector3 view = camera->WorldToViewportPoint(at);
            EXPECT_GT(view.z, 0.0f) << name << " is behind the camera";
            EXPECT_TRUE(view.x > 0.0f && view.x < 1.0f && view.y > 0.0f && view.y < 1.0f)
                << name << " is off the screen, at " << view.x << ", " << view.y;
        }
        // The height of ground the view spans at the character: the wide window keeps its close view.
        const Vector3 low = camera->ViewportToWorldPoint({0.5f, 0.0f, 20.0f});
        const Vector3 high = camera->ViewportToWorldPoint({0.5f, 1.0f, 20.0f});
        if (c.width > c.height) {
            EXPECT_LT(glm::length(high - low), 15.0f) << "a wide window zoomed out";
        }
    }
}

// Walking, the view runs a little ahead of the character, up or down the screen; standing
// again, the view comes back over it.
TEST_F(StageCameraTest, TheViewLeadsTheCharactersWalkAndSettlesBackWhenItStops) {
    LoadOn(1280, 720);
    // The lesson's camera visits would take the character's control away for a while.
    GameObject::Find("Tutorial")->SetActive(false);
    CloseStartPanel();
    RunFrames(10);
    const Camera* camera = Camera::Main();
    struct Case {
        const char* what;
        Vector3 from;
        Vector2 drag;  // pixels, y up
        float sign;    // +1: the view leads towards +z
    };
    // Along the aisle between the shelves and the first area.
    const Case cases[] = {{"down the screen", {-8.6f, 0.0f, 5.0f}, {0.0f, -300.0f}, -1.0f},
                          {"up the screen", {-8.6f, 0.0f, -9.0f}, {0.0f, 300.0f}, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->GetTransform()->SetPosition(c.from);
        RunFrames(90);
        auto ahead = [&] {
            return camera->GetTransform()->Position().z - player->GetTransform()->Position().z;
        };
        const float standing = ahead();
        const Vector2 centre(Screen::Width() / 2.0f, Screen::Height() / 2.0f);
        engine::Input::Push(engine::PointerEvent::MouseDown(centre));
        RunFrames(1);
        engine::Input::Push(engine::PointerEvent::MouseMove(centre + c.drag));
        RunFrames(90);
        const float walked = player->GetTransform()->Position().z - c.from.z;
        ASSERT_GT(walked * c.sign, 4.0f) << "the character did not walk";
        EXPECT_GT((ahead() - standing) * c.sign, 1.0f) << "the view does not lead the walk";
        engine::Input::Push(engine::PointerEvent::MouseUp(centre + c.drag));
        RunFrames(120);
        EXPECT_NEAR(ahead(), standing, 0.05f) << "the view did not settle back over the character";
    }
}

// A phone held upright opens on the whole working width and comes in closer once the character
// walks, so the character reads at a phone's size; a wide window keeps one view throughout.
TEST_F(StageCameraTest, AnUprightPhoneComesInCloserOnceTheCharacterWalks) {
    struct Case {
        const char* what;
        int width, height;
        float closer;  // the view's height after the walk over before it, at most
    };
    const Case cases[] = {{"a phone held upright", 400, 866, 0.5f}, {"a wide window", 1280, 720, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadOn(c.width, c.height);
        GameObject::Find("Tutorial")->SetActive(false);
        CloseStartPanel();
        RunFrames(30);
        const Camera* camera = Camera::Main();
        const float opening = camera->orthographicSize;
        // Standing still, the opening view stays.
        RunFrames(120);
        EXPECT_FLOAT_EQ(camera->orthographicSize, opening);
        const Vector2 centre(Screen::Width() / 2.0f, Screen::Height() / 2.0f);
        engine::Input::Push(engine::PointerEvent::MouseDown(centre));
        RunFrames(1);
        engine::Input::Push(engine::PointerEvent::MouseMove(centre + Vector2(0.0f, -200.0f)));
        RunFrames(40);
        engine::Input::Push(engine::PointerEvent::MouseUp(centre + Vector2(0.0f, -200.0f)));
        RunFrames(120);
        if (c.closer < 1.0f) {
            EXPECT_LE(camera->orthographicSize, opening * c.closer) << "the view did not come in";
            EXPECT_GE(camera->orthographicSize, 9.0f) << "the view came in too far for the band";
            const Vector3 view = camera->WorldToViewportPoint(player->GetTransform()->Position());
            EXPECT_TRUE(view.x > 0.1f && view.x < 0.9f && view.y > 0.1f && view.y < 0.9f)
                << "the character left the view, at " << view.x << ", " << view.y;
        } else {
            EXPECT_FLOAT_EQ(camera->orthographicSize, opening);
        }
    }
}

}  // namespace
