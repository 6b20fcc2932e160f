#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

// Draws the drag joystick on the interface: a ring where the drag began and a knob inside it.
// It sits on a rectangle that spans the screen, so viewport points map straight onto it; it
// only draws, PlayerMove tells it what to show.
class Joystick : public engine::Component {
public:
    engine::Image* innerImage = nullptr;  // the knob
    engine::Image* outerImage = nullptr;  // the ring
    // Holds both, anchored at the centre of the joystick's own rectangle.
    engine::RectTransform* container = nullptr;

    void SetVisible(bool isVisible);
    // Puts the ring's centre on a viewport point (0..1 across the screen).
    void SetOuterPosition(const engine::Vector2& viewport);
    // Puts the knob at `vector` times the ring's radius from the ring's centre: length 1 is
    // the ring's edge.
    void SetInnerPosition(const engine::Vector2& vector);

protected:
    void Start() override;

private:
    engine::RectTransform* OwnRect();

    engine::RectTransform* _rectTransform = nullptr;
};
