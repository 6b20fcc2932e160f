/*
 * Drives a drop-down through real taps and checks its value, caption, open list and change
 * notifications. Most tests build it with the fixture's helper, tap it open and then tap an item
 * or a place outside. The fixture's list of changes shows which calls notified listeners and which
 * stayed silent.
 */
#include <string>
#include <vector>

#include "tests/engine/ui/UiTest.h"

namespace {

using engine::Dropdown;

class DropdownTest : public test::UiTest {
protected:
    // The debug menu's stage switch: 300 x 60 at (100, y), a caption text inside.
    Dropdown* MakeDropdown(float y) {
        engine::Canvas* canvas = MakeCanvas();
        auto* rect = Place("stageDropdown", canvas, 100, y, 300, 60);
        rect->GetGameObject()->AddComponent<engine::Image>();
        auto* dropdown = rect->GetGameObject()->AddComponent<Dropdown>();
        auto* label = Fill("Label", rect)->GetGameObject()->AddComponent<engine::Text>();
        // With its own hits switched off, the label lets a tap on the text reach the image beneath
        // it.
        label->raycastTarget = false;
        label->fontSize = 28;
        dropdown->captionText = label;
        dropdown->AddOptions({"Stage 1", "Stage 2", "Stage 3"});
        // Added after the options, so the record starts with what a test itself does.
        dropdown->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
        RunFrames(1);
        return dropdown;
    }
    std::vector<int> changes;
};

TEST_F(DropdownTest, ChoosingAnItemSetsTheValueAndClosesTheList) {
    Dropdown* dropdown = MakeDropdown(1000);
    EXPECT_EQ(dropdown->captionText->GetText(), "Stage 1");

    Tap({250, 1030});
    // An assertion that stops the test, because the lines below use the list object that exists
    // while it is open.
    ASSERT_TRUE(dropdown->IsExpanded());
    // The items hang below the drop-down, one drop-down height each: the third is 120..180
    // pixels below its bottom edge.
    auto* third = dropdown->ListObject()
                      ->GetTransform()
                      ->GetChild(2)
                      ->GetGameObject()
                      ->GetComponent<engine::RectTransform>();
    EXPECT_TRUE(test::RectNear(third->ScreenRect(), {100, 1000 - 180, 300, 60}));
    EXPECT_EQ(third->GetComponentInChildren<engine::Text>()->GetText(), "Stage 3");

    // The third item covers 820 to 880 in height, so 850 is its middle.
    Tap({250, 1000 - 150});
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(dropdown->captionText->GetText(), "Stage 3");
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(changes, (std::vector<int>{2}));
}

TEST_F(DropdownTest, AClickOutsideTheListOnlyClosesIt) {
    int clicks = 0;
    Dropdown* dropdown = MakeDropdown(1000);
    // Shares the drop-down's parent and lies clear of the open list, which spans x 100 to 400 and
    // y 820 to 1000.
    MakeButton("reload", dropdown->GetRectTransform()->ParentRect(), 600, 200, 200, 100, &clicks);
    Tap({250, 1030});
    Tap({700, 250});  // the blocker takes it: the button under it gets nothing
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(dropdown->Value(), 0);
    // The same tap again: with the list closed, the button now gets it.
    Tap({700, 250});
    EXPECT_EQ(clicks, 1);
}

TEST_F(DropdownTest, OpensUpwardsWithoutRoomBelow) {
    // Three items need 3 * 60 = 180 pixels and only 100 are free below. The list starts at the top
    // edge instead, 100 + 60 = 160.
    Dropdown* dropdown = MakeDropdown(100);
    Tap({250, 130});
    auto* list = dropdown->ListObject()->GetComponent<engine::RectTransform>();
    EXPECT_TRUE(test::RectNear(list->ScreenRect(), {100, 160, 300, 180}));
}

TEST_F(DropdownTest, ACaptionWiredAfterTheDropdownWokeShowsTheValue) {
    auto* dropdown = engine::GameObject::Create("stageDropdown")->AddComponent<Dropdown>();
    dropdown->AddOptions({"Stage 1", "Stage 2"});
    dropdown->SetValueWithoutNotify(1);
    auto* label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
    // A plain field assignment, so the drop-down gets no call that tells it to refresh. The
    // caption has to be right after the next frame.
    dropdown->captionText = label;
    RunFrames(1);
    EXPECT_EQ(label->GetText(), "Stage 2");
}

TEST_F(DropdownTest, TheValueIsClampedToTheOptions) {
    Dropdown* dropdown = MakeDropdown(1000);
    // 7 is cut to the last index, 2, and notifies. Setting 2 again changes nothing and stays
    // silent, -1 is cut to 0 and notifies, and the last call updates only the caption.
    dropdown->SetValue(7);
    dropdown->SetValue(2);
    dropdown->SetValue(-1);
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
    EXPECT_EQ(dropdown->captionText->GetText(), "Stage 2");
}

}  // namespace
