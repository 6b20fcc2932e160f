/*
 * Works out whether a control is normal, pressed or disabled and puts that look on its target
 * graphic. Pointer events, the interactable switch and OnEnable change flags and then call
 * RefreshState, which compares the current state with the one last shown and calls ShowState only
 * on a difference. LateUpdate repeats that check, so an unchanged state costs no redraw.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::SetInteractable(bool interactable) {
    _interactable = interactable;
    // Without this, a control switched off in mid-press would come back pressed when switched on
    // again.
    if (!interactable) _pointerDown = false;
    RefreshState();
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::InteractableAt(*GetGameObject());
}

SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    return _pointerDown ? SelectionState::Pressed : SelectionState::Normal;
}

Image* Selectable::GetImage() const {
    // The cast gives null both for no target and for a target that is not an image, so callers
    // must check the result.
    return dynamic_cast<Image*>(targetGraphic.Get());
}

RectTransform* Selectable::GetRectTransform() const {
    return RectTransform::Ensure(*GetGameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    (void)eventData;
    if (!IsInteractable()) return;
    _pointerDown = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    (void)eventData;
    // Cleared without asking IsInteractable, so the press does not stick when a canvas group was
    // switched off in between.
    _pointerDown = false;
    RefreshState();
}

void Selectable::Awake() {
    RectTransform::Ensure(*GetGameObject());
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // Forgetting the shown state makes RefreshState draw even if the state is the same as before,
    // since OnDisable took the look off.
    _stateShown = false;
    RefreshState();
}

void Selectable::OnDisable() {
    _pointerDown = false;
    _stateShown = false;
    // A switched-off control leaves its graphic as the designer made it.
    if (Graphic* graphic = targetGraphic.Get()) graphic->CrossFadeColor(Color::White());
    if (Image* image = GetImage(); image && transition == Transition::SpriteSwap)
        image->overrideSprite.reset();
}

void Selectable::LateUpdate() {
    RefreshState();
}

void Selectable::RefreshState() {
    // Changes made while the control is inactive are not shown now; OnEnable shows them.
    if (!IsActiveAndEnabled()) return;
    const SelectionState state = CurrentSelectionState();
    if (_stateShown && state == _shownState) return;
    _stateShown = true;
    _shownState = state;
    ShowState(state);
}

void Selectable::ShowState(SelectionState state) {
    // A face added after the control woke still becomes its target.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    switch (transition) {
        case Transition::None:
            break;
        case Transition::ColorTint: {
            Graphic* graphic = targetGraphic.Get();
            if (!graphic) break;
            const Color tint = state == SelectionState::Disabled  ? colors.disabledColor
                               : state == SelectionState::Pressed ? colors.pressedColor
                                                                  : colors.normalColor;
            // The multiplier scales alpha too: at 0.5 the default disabled alpha of 0.5 becomes
            // 0.25.
            const float m = colors.colorMultiplier;
            graphic->CrossFadeColor({tint.r * m, tint.g * m, tint.b * m, tint.a * m});
            break;
        }
        case Transition::SpriteSwap: {
            Image* image = GetImage();
            if (!image) break;
            image->overrideSprite = state == SelectionState::Disabled  ? spriteState.disabledSprite
                                    : state == SelectionState::Pressed ? spriteState.pressedSprite
                                                                       : nullptr;
            break;
        }
    }
}

}  // namespace engine
