#pragma once

#include "engine/core/Component.h"

namespace engine {
class ClipAnimation;
}
class Vibrator;

// The look of a mill: its shake and the animation of its turning parts, which the mill's
// factory steers while it works.
class MillModel : public engine::Component {
public:
    ::Vibrator* vibrator = nullptr;
    engine::ClipAnimation* animation = nullptr;

    ::Vibrator* Vibrator() const { return vibrator; }
    // Where the turning animation is, 0 to 1 (0 without an animation); setting it poses it.
    float AnimationNormalizedTime() const;
    void SetAnimationNormalizedTime(float normalizedTime);
    // How fast the animation turns (0 without an animation).
    float AnimationSpeed() const;
    void SetAnimationSpeed(float speed);
};
