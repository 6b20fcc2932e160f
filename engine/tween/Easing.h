#pragma once

namespace engine {

// The easing curves the game's motions use. Each maps the linear progress of a tween, 0 to 1,
// onto the progress of its value, starting at 0 and ending at exactly 1.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
};

class Easing {
public:
    // The curve at `t`; t is clamped to [0, 1], and the ends are exact.
    static float Evaluate(Ease ease, float t);
    static const char* Name(Ease ease);
};

}  // namespace engine
