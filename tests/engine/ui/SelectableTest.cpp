/*
 * Checks how a control shows its state on its image, by colour tint or by swapped sprite, as it is
 * pressed, released, made non-interactable or disabled. The tests build a button on a canvas,
 * drive it with pointer samples or setters, and read back what the image would draw. The image's
 * own colour and sprite are the base the state is laid over.
 */
#include <memory>

#include "engine/render/Sprite.h"
#include "tests/engine/ui/UiTest.h"

namespace {

using engine::Color;
using engine::SelectionState;

class SelectableTest : public test::UiTest {};

// Compares with a small tolerance because the expected colours may be float products.
bool Same(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-6f && std::abs(a.g - b.g) < 1e-6f && std::abs(a.b - b.b) < 1e-6f &&
           std::abs(a.a - b.a) < 1e-6f;
}

// Tint and colour are separate: the state changes the tint, the drawn colour is the product of the
// two, and the colour given to the face reads back unchanged at the end.
TEST_F(SelectableTest, ColourTintShowsPressedAndDisabledWithoutTouchingTheDesignersColour) {
    engine::Canvas* canvas = MakeCanvas();
    engine::Button* button = MakeButton("buy", canvas, 0, 0, 100, 100);
    auto* face = button->GetImage();
    face->color = Color(0.2f, 0.4f, 1.0f);
    RunFrames(1);

    Press({50, 50});
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Pressed);
    EXPECT_TRUE(Same(face->Tint(), button->colors.pressedColor));
    Release({50, 50});
    EXPECT_TRUE(Same(face->Tint(), button->colors.normalColor));

    button->SetInteractable(false);
    EXPECT_TRUE(Same(face->Tint(), button->colors.disabledColor));
    EXPECT_TRUE(Same(face->DrawColor(), face->color * button->colors.disabledColor));
    EXPECT_TRUE(Same(face->color, Color(0.2f, 0.4f, 1.0f)));
}

// The button has no image to find when it is added, so the target must be looked up later. No
// frame runs in between: SetInteractable itself has to reach the new face.
TEST_F(SelectableTest, AFaceAddedAfterTheButtonBecomesItsTarget) {
    engine::Canvas* canvas = MakeCanvas();
    auto* object = Place("buy", canvas, 0, 0, 100, 100)->GetGameObject();
    auto* button = object->AddComponent<engine::Button>();
    auto* face = object->AddComponent<engine::Image>();
    button->SetInteractable(false);
    EXPECT_TRUE(Same(face->Tint(), button->colors.disabledColor));
}

TEST_F(SelectableTest, ACanvasGroupSwitchedOffShowsItsControlsDisabledByTheNextFrame) {
    engine::Canvas* canvas = MakeCanvas();
    auto* panel = Fill("GameShopPanel", canvas);
    auto* group = panel->GetGameObject()->AddComponent<engine::CanvasGroup>();
    engine::Button* button = MakeButton("buy", panel, 0, 0, 100, 100);
    RunFrames(1);
    // These are plain fields with no setter to tell the button, so the change is checked after a
    // frame has run. The group's alpha multiplies into the drawn one, on top of the disabled tint.
    group->interactable = false;
    group->alpha = 0.5f;
    RunFrames(1);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_TRUE(Same(button->GetImage()->Tint(), button->colors.disabledColor));
    EXPECT_NEAR(button->GetImage()->DrawColor().a, 0.5f * button->colors.disabledColor.a, 1e-6f);
}

TEST_F(SelectableTest, SpriteSwapShowsThePressedAndDisabledPictures) {
    engine::Canvas* canvas = MakeCanvas();
    engine::Button* button = MakeButton("sound", canvas, 0, 0, 100, 100);
    // The sprites stay blank: the checks compare pointers, so three separate objects are enough to
    // tell the pictures apart.
    auto on = std::make_shared<engine::Sprite>();
    auto pressed = std::make_shared<engine::Sprite>();
    auto disabled = std::make_shared<engine::Sprite>();
    button->GetImage()->sprite = on;
    button->transition = engine::Transition::SpriteSwap;
    button->spriteState = {pressed, disabled};
    RunFrames(1);

    Press({50, 50});
    EXPECT_EQ(button->GetImage()->ActiveSprite(), pressed);
    Release({50, 50});
    EXPECT_EQ(button->GetImage()->ActiveSprite(), on);
    button->SetInteractable(false);
    EXPECT_EQ(button->GetImage()->ActiveSprite(), disabled);
    // Switched off, the control leaves its picture as the designer set it.
    button->SetEnabled(false);
    // The button is still non-interactable here, so it is the disabling of the component that
    // brings back the first sprite.
    EXPECT_EQ(button->GetImage()->ActiveSprite(), on);
}

}  // namespace
