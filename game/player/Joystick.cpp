/*
 * Places the joystick's ring and knob by turning viewport points and drag vectors into offsets
 * from a centre, and hides both at start. Missing parts make a call do nothing.
 */
#include "game/player/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void Joystick::Start() {
    _rectTransform = OwnRect();
    SetVisible(false);
}

engine::RectTransform* Joystick::OwnRect() {
    // PlayerMove may place the ring in the frame the joystick is made, before its Start.
    if (!_rectTransform) _rectTransform = GetComponent<engine::RectTransform>();
    return _rectTransform;
}

void Joystick::SetVisible(bool isVisible) {
    if (container) container->GetGameObject()->SetActive(isVisible);
}

void Joystick::SetOuterPosition(const engine::Vector2& viewport) {
    engine::RectTransform* own = OwnRect();
    if (!container || !own) return;
    const engine::PixelRect rect = own->Rect();
    // The offset counts from the centre: on a rectangle 1000 wide, viewport x 0.75 gives 250 and
    // 0.5 gives 0.
    container->SetAnchoredPosition(
        engine::Vector2((viewport.x - 0.5f) * rect.width, (viewport.y - 0.5f) * rect.height));
}

void Joystick::SetInnerPosition(const engine::Vector2& vector) {
    if (!innerImage || !outerImage) return;
    auto* ring = outerImage->GetComponent<engine::RectTransform>();
    auto* knob = innerImage->GetComponent<engine::RectTransform>();
    if (!ring || !knob) return;
    const engine::PixelRect ringRect = ring->Rect();
    // Half the ring's size is its radius: with a ring 200 wide, x = 1 puts the knob 100 from the
    // centre.
    knob->SetAnchoredPosition(
        engine::Vector2(ringRect.width * vector.x * 0.5f, ringRect.height * vector.y * 0.5f));
}
