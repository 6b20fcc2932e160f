#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;
class Image;
class RectTransform;
class Sprite;

// How a control shows that it is pressed or switched off.
enum class Transition { None, ColorTint, SpriteSwap };

enum class SelectionState { Normal, Pressed, Disabled };

// The tints of the colour transition, multiplied into the target graphic's colour.
struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1.0f;
};

// The pictures of the sprite-swap transition, shown in place of the target image's sprite.
struct SpriteState {
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> disabledSprite;
};

// What every control shares (buttons, toggles, sliders, drop-downs): the interactable switch
// and the look of its states. A control is pressed from the pointer's press on it to the
// release; it is disabled while it or a CanvasGroup above is not interactable. The state is
// shown on the target graphic (by default the Graphic on the control's own object) at once
// when it changes through the control, and at the latest in the frame's LateUpdate when it
// changes through a canvas group.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    Ref<Graphic> targetGraphic;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // The control's own switch and every canvas group above.
    bool IsInteractable() const;
    SelectionState CurrentSelectionState() const;
    // The target graphic when it is an image (a button's face).
    Image* GetImage() const;
    RectTransform* GetRectTransform() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    Selectable() = default;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // Shows the current state on the target graphic when it is not shown yet.
    void RefreshState();

private:
    void ShowState(SelectionState state);

    bool _interactable = true;
    bool _pointerDown = false;
    bool _stateShown = false;
    SelectionState _shownState = SelectionState::Normal;
};

}  // namespace engine
