// The HUD's money counter.

#include "game/ui/PlayerStockPanel.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Text.h"
#include "game/store/StoreRecords.h"
#include "tests/support/EngineTest.h"

namespace {

// Hands stock records to the panel and checks the label's text and whether the money display is
// active. The panel is given only the container and finds the label below it by itself. A negative
// amount still gets its text but hides the container, so the two are checked separately.
class PlayerStockPanelTest : public test::EngineTest {
protected:
    // The scene's layout: the panel on the HUD, its label on a child of the money display.
    void MakePanel() {
        // moneyContainer is assigned after AddComponent, so the scope must stay open until then.
        // The bare panel in the last test is built without a scope and warns at once.
        engine::ConstructionScope scope;
        engine::GameObject* hud = engine::GameObject::Create("PlayerStockPanel");
        container = engine::GameObject::Create("Money");
        container->GetTransform()->SetParent(hud->GetTransform(), false);
        engine::GameObject* label = engine::GameObject::Create("Text");
        label->GetTransform()->SetParent(container->GetTransform(), false);
        text = label->AddComponent<engine::Text>();
        panel = hud->AddComponent<PlayerStockPanel>();
        panel->moneyContainer = container;
    }

    engine::GameObject* container = nullptr;
    engine::Text* text = nullptr;
    PlayerStockPanel* panel = nullptr;
};

TEST_F(PlayerStockPanelTest, ShowsTheCarriedMoneyWithThousandsSeparators) {
    MakePanel();
    RunFrames(1);
    struct Case {
        int money;
        const char* shown;
        bool visible;
    };
    // One panel goes through all the rows, so the order counts: the last row has to switch the
    // container on again after two negative amounts. 999 and 1000 sit on either side of the first
    // separator, and -4500 shows that the sign is not counted as a digit.
    const Case cases[] = {
        {12345, "12,345", true}, {99999, "99,999", true},  {0, "0", true},
        {999, "999", true},      {1000, "1,000", true},    {1234567, "1,234,567", true},
        {-1, "-1", false},       {-4500, "-4,500", false}, {5, "5", true},  // and back on again
    };
    for (const Case& c : cases) {
        Store::PlayerStock stock;
        stock.money = c.money;
        stock.fieldItems = {3, 0, 0, 1};
        panel->UpdateDisplayTexts(stock);
        EXPECT_EQ(text->GetText(), c.shown) << c.money;
        EXPECT_EQ(container->ActiveSelf(), c.visible) << c.money;
    }
}

TEST_F(PlayerStockPanelTest, FormatsTheWholeRangeOfInt) {
    EXPECT_EQ(PlayerStockPanel::FormatMoney(INT_MAX), "2,147,483,647");
    // The magnitude of INT_MIN does not fit in an int, so a formatter that simply negated the
    // value would overflow here.
    EXPECT_EQ(PlayerStockPanel::FormatMoney(INT_MIN), "-2,147,483,648");
}

TEST_F(PlayerStockPanelTest, FindsAnInactiveLabelAndWarnsWithoutAContainer) {
    MakePanel();
    // A label switched off at load is still the counter's label.
    text->GetGameObject()->SetActive(false);
    // Switching the panel off and on enables it again while its label is inactive, so a search
    // that skipped inactive objects would leave the text unchanged.
    panel->GetGameObject()->SetActive(false);
    panel->GetGameObject()->SetActive(true);
    Store::PlayerStock stock;
    stock.money = 2500;
    panel->UpdateDisplayTexts(stock);
    EXPECT_EQ(text->GetText(), "2,500");

    engine::LogCapture log;
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<PlayerStockPanel>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has no moneyContainer"));
    bare->UpdateDisplayTexts(stock);  // nothing to show, and no crash
}

}  // namespace
