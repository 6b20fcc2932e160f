/*
 * Checks that a toggle flips when tapped, shows its state through the tint alpha of its check
 * mark, and obeys its group's rule of keeping one on. A helper builds the toggles and logs their
 * notifications by name into one shared list, so the tests can check the order of changes across
 * several toggles.
 */
#include <string>
#include <vector>

#include "tests/engine/ui/UiTest.h"

namespace {

using engine::Toggle;
using engine::ToggleGroup;

class ToggleTest : public test::UiTest {
protected:
    Toggle* MakeToggle(const std::string& name, float x, ToggleGroup* group = nullptr) {
        if (!canvas) canvas = MakeCanvas();
        auto* rect = Place(name, canvas, x, 0, 100, 100);
        rect->GetGameObject()->AddComponent<engine::Image>();
        auto* toggle = rect->GetGameObject()->AddComponent<Toggle>();
        auto* checkmark = Fill("Checkmark", rect)->GetGameObject()->AddComponent<engine::Image>();
        // The mark covers the whole toggle, so it is taken out of raycasts and leaves the pointer
        // to the face below.
        checkmark->raycastTarget = false;
        toggle->graphic = checkmark;
        toggle->onValueChanged.AddListener(
            [this, name](bool on) { changes.push_back(name + (on ? " on" : " off")); });
        // Joined after the listener is in place, so changes the group causes are logged too.
        if (group) toggle->SetGroup(group);
        return toggle;
    }

    engine::Canvas* canvas = nullptr;
    std::vector<std::string> changes;
};

TEST_F(ToggleTest, AClickFlipsItAndTheCheckMarkFollows) {
    Toggle* timer = MakeToggle("show timer", 0);
    auto* mark = static_cast<engine::Image*>(timer->graphic.Get());
    RunFrames(1);
    EXPECT_EQ(mark->TintAlpha(), 0.0f);

    Tap({50, 50});
    EXPECT_TRUE(timer->IsOn());
    EXPECT_EQ(mark->TintAlpha(), 1.0f);
    Tap({50, 50});
    // The second tap left it off. It is turned on silently, so the SetIsOn(true) that follows
    // changes nothing and the log keeps two entries.
    timer->SetIsOnWithoutNotify(true);
    timer->SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<std::string>{"show timer on", "show timer off"}));
}

TEST_F(ToggleTest, AGroupKeepsOneOn) {
    canvas = MakeCanvas();
    auto* group = engine::GameObject::Create("speeds")->AddComponent<ToggleGroup>();
    Toggle* slow = MakeToggle("slow", 0, group);
    Toggle* fast = MakeToggle("fast", 200, group);
    RunFrames(1);  // the group starts with none on: the first comes on
    EXPECT_TRUE(slow->IsOn());

    Tap({250, 50});
    EXPECT_TRUE(fast->IsOn());
    EXPECT_FALSE(slow->IsOn());
    Tap({250, 50});  // the last one on stays on
    EXPECT_TRUE(fast->IsOn());
    // The old toggle reports off before the new one reports on, and the repeated tap on the lit
    // one adds nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"slow on", "slow off", "fast on"}));

    // With this set, the same tap that was refused above may leave the group with none on.
    group->allowSwitchOff = true;
    Tap({250, 50});
    EXPECT_FALSE(group->AnyTogglesOn());
}

}  // namespace
