/*
 * Converts between a slider's value, a fraction along its track and the anchors of its fill and
 * handle. Presses and drags go through FollowPointer, which turns the pointer's place into a
 * fraction for SetNormalizedValue. Set constrains and stores a value, moves the parts and then
 * reports it.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

bool Horizontal(SliderDirection direction) {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
}
bool Reversed(SliderDirection direction) {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

}  // namespace

void Slider::SetMinValue(float value) {
    _minValue = value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    _maxValue = value;
    Set(_value, true);
    // Set returns early when the value stands, yet the fraction can still move: value 5 with
    // limits 0 and 10 sits at 0.5, and at 0.25 once the maximum is 20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    _wholeNumbers = wholeNumbers;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection direction) {
    _direction = direction;
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // Equal limits would make the division below one by zero.
    if (_maxValue == _minValue) return 0.0f;
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(_minValue + (_maxValue - _minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

float Slider::Constrain(float value) const {
    // The limits may be given in either order, but std::clamp needs the lower one first.
    const float low = std::min(_minValue, _maxValue);
    const float high = std::max(_minValue, _maxValue);
    float out = std::clamp(value, low, high);
    if (_wholeNumbers) out = std::round(out);
    return out;
}

void Slider::Set(float value, bool notify) {
    const float constrained = Constrain(value);
    if (constrained == _value) return;
    _value = constrained;
    // Stored and drawn before the event, so listeners find the new value already in place.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(_value);
}

void Slider::UpdateVisuals() {
    const int axis = Horizontal(_direction) ? 0 : 1;
    const float fraction = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 low{0.0f, 0.0f};
        Vector2 high{1.0f, 1.0f};
        if (Reversed(_direction)) {
            // Reversed, the far edge stays fixed and the near one moves: a fraction of 0.25 fills
            // from 0.75 to 1 instead of from 0 to 0.25.
            low[axis] = 1.0f - fraction;
        } else {
            high[axis] = fraction;
        }
        // Setting anchors lays out the rectangle and everything below it, so unchanged ones are
        // skipped.
        if (fill->AnchorMin() != low || fill->AnchorMax() != high) fill->SetAnchors(low, high);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 low{0.0f, 0.0f};
        Vector2 high{1.0f, 1.0f};
        low[axis] = high[axis] = Reversed(_direction) ? 1.0f - fraction : fraction;
        if (handle->AnchorMin() != low || handle->AnchorMax() != high) handle->SetAnchors(low, high);
    }
}

RectTransform* Slider::TrackRect() const {
    if (RectTransform* handle = handleRect.Get(); handle && handle->ParentRect()) return handle->ParentRect();
    if (RectTransform* fill = fillRect.Get(); fill && fill->ParentRect()) return fill->ParentRect();
    // This last choice adds a rectangle when there is none, so FollowPointer uses the result
    // without a null check.
    return GetRectTransform();
}

void Slider::FollowPointer(const PointerEventData& eventData) {
    RectTransform* track = TrackRect();
    Vector2 local;
    if (!track->ScreenPointToLocalPoint(eventData.position, local)) return;
    const PixelRect rect = track->Rect();
    const int axis = Horizontal(_direction) ? 0 : 1;
    const float length = axis == 0 ? rect.width : rect.height;
    if (length <= 0.0f) return;
    // Local coordinates start at the pivot, so the lower edge is subtracted first. On a track 200
    // wide with a centred pivot, x = 50 gives (50 + 100) / 200 = 0.75, or 0.25 when reversed.
    float fraction = (local[axis] - rect.Min()[axis]) / length;
    if (Reversed(_direction)) fraction = 1.0f - fraction;
    SetNormalizedValue(fraction);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    FollowPointer(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& eventData) {
    // Asked again on each drag event, because the slider may be switched off while the pointer is
    // still held.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    FollowPointer(eventData);
}

void Slider::Start() {
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

}  // namespace engine
