// --skip-start: the first stage's start panel closes in its first frame, as the player's tap
// closes it, so the character walks from the start; a later stage opens its panel again.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/InterfaceInput.h"
#include "game/core/Game.h"
#include "game/player/PlayerMove.h"
#include "game/ui/GameStartPanel.h"
#include "scene/Scenes.h"
#include "scene/StartPanelSkip.h"
#include "tests/scene/ShippedStageTest.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class StartPanelSkipTest : public test::ShippedStageTest {
protected:
    void SetUp() override {
        test::ShippedStageTest::SetUp();
        engine::ConnectInterfaceToInput(*engine);
    }

    static GameObject* StartPanel() {
        GameObject* controller = GameObject::FindWithTag("GameController");
        Game* game = controller ? controller->GetComponent<Game>() : nullptr;
        return game && game->gameStartPanel ? game->gameStartPanel->GetGameObject() : nullptr;
    }

    // How far the character gets in a second of dragging away from the camera.
    float DragForASecond() {
        GameObject* player = GameObject::FindWithTag("Player");
        if (!player) return -1.0f;
        const Vector3 from = player->GetTransform()->Position();
        const Vector2 centre(engine::Screen::Width() / 2.0f, engine::Screen::Height() / 2.0f);
        engine::Input::Push(engine::PointerEvent::MouseDown(centre));
        RunFrames(1);
        engine::Input::Push(engine::PointerEvent::MouseMove(centre + Vector2(0.0f, 300.0f)));
        RunFrames(60);
        engine::Input::Push(engine::PointerEvent::MouseUp(centre + Vector2(0.0f, 300.0f)));
        RunFrames(2);
        return std::sqrt(engine::SqrMagnitude(player->GetTransform()->Position() - from));
    }
};

TEST_F(StartPanelSkipTest, TheFirstStageStartsInPlayAndALaterOneWithItsPanel) {
    struct Case {
        const char* what;
        bool skip;
        bool panelOpen;
    };
    for (const Case& c : {Case{"as the player starts it", false, true}, Case{"skipped", true, false}}) {
        SCOPED_TRACE(c.what);
        if (c.skip) scene::SkipFirstStartPanel();
        engine->LoadScene(scene::kStageScene);
        RunFrames(1);
        ASSERT_NE(StartPanel(), nullptr);
        EXPECT_EQ(StartPanel()->ActiveSelf(), c.panelOpen) << "after the first frame";
        EXPECT_EQ(GameObject::FindWithTag("Player")->GetComponent<PlayerMove>()->InputEnabled(),
                  !c.panelOpen);
        const float walked = DragForASecond();
        if (c.panelOpen) {
            EXPECT_LT(walked, 0.01f) << "the panel holds the character";
        } else {
            EXPECT_GT(walked, 1.0f) << "the character has control from the start";
        }

        // The next stage (a reload, as after a clear) opens its own panel.
        engine->LoadScene(scene::kStageScene);
        RunFrames(2);
        ASSERT_NE(StartPanel(), nullptr);
        EXPECT_TRUE(StartPanel()->ActiveSelf()) << "a stage after the first opens its start panel";
        EXPECT_EQ(GameObject::Find("FirstStartPanelCloser"), nullptr) << "the closer went with its frame";
    }
}

}  // namespace
