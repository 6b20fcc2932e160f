#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Action.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between a minimum and a maximum that the finger sets by pressing or dragging along
// the slider's track (the handle's parent rectangle, else the fill's, else the slider's own).
// The value is always clamped to the range and, with wholeNumbers, rounded to an integer;
// onValueChanged runs only when the value really changes, including when a new range or the
// whole-number switch moves it. The fill rectangle is stretched up to the value and the handle
// placed at it.
class Slider final : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    Action<float> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float MinValue() const { return _minValue; }
    void SetMinValue(float value);
    float MaxValue() const { return _maxValue; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool wholeNumbers);
    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection direction);

    float Value() const { return _value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // The value as a fraction of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    // The fill and handle a builder wired after the slider woke take their places.
    void Start() override;

private:
    void Set(float value, bool notify);
    float Constrain(float value) const;
    void UpdateVisuals();
    void FollowPointer(const PointerEventData& eventData);
    RectTransform* TrackRect() const;

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    SliderDirection _direction = SliderDirection::LeftToRight;
    float _value = 0.0f;
};

}  // namespace engine
