// The shipped stage's interface as a player meets it, through taps on the screen: the start panel
// closes on a tap and gives the character control; the gear opens the settings, whose switches
// save at once, and CLOSE gives control back.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/InterfaceInput.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Game.h"
#include "game/player/PlayerMove.h"
#include "game/shop/GameShopPanel.h"
#include "game/store/ConfigStore.h"
#include "game/ui/ConfigPanel.h"
#include "game/ui/GameStartPanel.h"
#include "scene/Scenes.h"
#include "tests/scene/ShippedStageTest.h"

namespace {

using engine::GameObject;
using engine::Vector2;

class StageInterfaceTest : public test::ShippedStageTest {
protected:
    void SetUp() override {
        test::ShippedStageTest::SetUp();
        engine::ConnectInterfaceToInput(*engine);
        engine->LoadScene(scene::kStageScene);
        RunFrames(2);
        game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
    }
    bool CanMove() const { return game->playerMove->InputEnabled(); }

    Game* game = nullptr;
};

TEST_F(StageInterfaceTest, ATapClosesTheStartPanelAndTheSettingsSaveAtOnce) {
    ASSERT_TRUE(game->gameStartPanel->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(CanMove());
    Tap(Vector2(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.3f));
    EXPECT_FALSE(game->gameStartPanel->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(CanMove());

    TapOn("ConfigButton");
    ASSERT_TRUE(game->configPanel->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(CanMove());
    const bool soundBefore = Store::ConfigStore::Instance().soundEnabled;
    TapOn("SoundSwitch");
    EXPECT_NE(Store::ConfigStore::Instance().soundEnabled, soundBefore);
    const std::string saved = engine::Prefs::GetString(Store::ConfigStore::PrefsKey, "");
    EXPECT_NE(saved.find(soundBefore ? R"("soundEnabled":false)" : R"("soundEnabled":true)"),
              std::string::npos)
        << saved;

    TapOn("Close");
    EXPECT_FALSE(game->configPanel->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(CanMove());
}

TEST_F(StageInterfaceTest, TheShopPanelLetsThePlayerWalkOnWithCLOSE) {
    Tap(Vector2(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.3f));
    game->GameShopPanelOpen();
    ASSERT_TRUE(game->gameShopPanel->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(CanMove());
    // The player taps once the panel has grown to its size.
    RunFrames(40);
    TapOn("Close");
    EXPECT_FALSE(game->gameShopPanel->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(CanMove());
}

}  // namespace
