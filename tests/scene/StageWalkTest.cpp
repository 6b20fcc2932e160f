// A walk around the shipped stage with the player's own input: the stairs lift the character to
// the deck, the bridge is the only way over the stream, and the fences keep it on the lot.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/InterfaceInput.h"
#include "game/core/Game.h"
#include "game/core/ObjectPoolManager.h"
#include "game/player/PlayerMove.h"
#include "game/shop/GameShopPanel.h"
#include "scene/Scenes.h"
#include "tests/scene/ShippedStageTest.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class StageWalkTest : public test::ShippedStageTest {
protected:
    void SetUp() override {
        test::ShippedStageTest::SetUp();
        engine::ConnectInterfaceToInput(*engine);
        engine->LoadScene(scene::kStageScene);
        RunFrames(2);
        CloseStartPanel();
        player = GameObject::FindWithTag("Player");
        ASSERT_NE(player, nullptr);
    }

    // Puts the character at `at`, then holds a drag from the middle of the screen towards
    // `direction` (screen pixels, y up) for `seconds`, then lets go.
    void Walk(const Vector3& at, const Vector2& direction, double seconds) {
        player->GetTransform()->SetPosition(at);
        RunFrames(2);
        const Vector2 centre(engine::Screen::Width() / 2.0f, engine::Screen::Height() / 2.0f);
        engine::Input::Push(engine::PointerEvent::MouseDown(centre));
        RunFrames(1);
        engine::Input::Push(engine::PointerEvent::MouseMove(centre + direction));
        RunFrames(static_cast<int>(seconds * 60.0));
        engine::Input::Push(engine::PointerEvent::MouseUp(centre + direction));
        RunFrames(30);
    }
    Vector3 Where() const { return player->GetTransform()->Position(); }

    GameObject* player = nullptr;
};

const Vector2 kUp(0.0f, 300.0f);  // away from the camera: towards +z on the stage

TEST_F(StageWalkTest, TheStairsLiftTheCharacterOntoTheDeck) {
    Walk({1.0f, 0.0f, 13.1f}, kUp, 4.0);
    EXPECT_NEAR(Where().y, 1.2f, 0.15f) << "on the deck, at " << Where().x << ", " << Where().z;
    EXPECT_GT(Where().z, 15.5f);
}

TEST_F(StageWalkTest, TheStreamStopsAWalkerAndTheBridgeTakesItAcross) {
    Walk({2.0f, 0.0f, 8.0f}, kUp, 4.0);
    EXPECT_LT(Where().z, 11.0f) << "waded through the stream";

    Walk({-5.0f, 0.0f, 8.0f}, kUp, 4.0);
    EXPECT_GT(Where().z, 12.6f) << "the bridge did not take it across, stopped at z " << Where().z;
}

TEST_F(StageWalkTest, TheFenceKeepsTheCharacterOnTheLot) {
    Walk({-12.0f, 0.0f, 15.0f}, kUp, 4.0);
    EXPECT_LT(Where().z, 19.5f);
    EXPECT_GT(Where().z, 17.0f) << "it should have walked up to the fence";
}

// The first area's side partitions stand at x = -7.1 and 7.1, 0.2 thick, from z 0.8 to 2.3 and
// from -2.3 to -0.8: a doorway in the middle of each side.
TEST_F(StageWalkTest, TheAreaPartitionsStopTheCharacterFromEitherSideButTheDoorwaysLetItIn) {
    struct Approach {
        const char* what;
        Vector3 from;
        Vector2 drag;
        double seconds;
        float endMin, endMax;  // where its x must end
    };
    const Approach approaches[] = {
        {"from inside towards the left wall", {-5.0f, 0.0f, 1.6f}, {-300.0f, 0.0f}, 3.0, -6.95f, -6.3f},
        {"from outside towards the left wall", {-8.2f, 0.0f, -1.6f}, {300.0f, 0.0f}, 3.0, -7.9f, -7.25f},
        {"from inside towards the right wall", {5.0f, 0.0f, -1.6f}, {300.0f, 0.0f}, 3.0, 6.3f, 6.95f},
        {"from the shelves through the left doorway", {-8.2f, 0.0f, 0.0f}, {300.0f, 0.0f}, 0.8, -6.5f, -3.0f},
        {"from the cashier's side through the right doorway",
         {8.2f, 0.0f, 0.0f},
         {-300.0f, 0.0f},
         0.8,
         3.0f,
         6.5f},
    };
    for (const Approach& a : approaches) {
        SCOPED_TRACE(a.what);
        Walk(a.from, a.drag, a.seconds);
        EXPECT_GE(Where().x, a.endMin) << "walked into or through the wall";
        EXPECT_LE(Where().x, a.endMax) << "stopped short";
    }
}

// The upgrade shop opens its panel when the character walks into the kiosk's front. The kiosk
// stands hidden until the area that opens it is bought; here it is simply shown.
TEST_F(StageWalkTest, WalkingIntoTheShopOpensItsPanel) {
    Game* game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
    GameObject* shop = game->GetGameShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->CompareTag("GameShop"));
    shop->SetActive(true);
    ASSERT_NE(game->gameShopPanel, nullptr);
    GameObject* panel = game->gameShopPanel->GetGameObject();
    EXPECT_FALSE(panel->ActiveInHierarchy());

    // Towards the kiosk along -x, from a few steps in front of it.
    const Vector3 front = shop->GetTransform()->Position() + Vector3(4.5f, 0.0f, 0.0f);
    Walk(front, Vector2(-300.0f, 0.0f), 1.5);
    EXPECT_TRUE(panel->ActiveInHierarchy()) << "the character stopped at " << Where().x << ", " << Where().z;
    EXPECT_FALSE(player->GetComponent<PlayerMove>()->InputEnabled()) << "the panel holds the character";
}

}  // namespace
