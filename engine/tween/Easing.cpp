/*
 * Computes easing curves as pure functions of linear progress, with no state. The in-out curves
 * join two mirrored halves at t = 0.5.
 */
#include "engine/tween/Easing.h"

#include <cmath>
#include <numbers>

namespace engine {

// A NaN t fails the first comparison and gives 0.
float Easing::Evaluate(Ease ease, float t) {
    // Clamping first keeps every curve exact at its ends (the sine forms would not be).
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            // The cosine falls from 1 to -1, so this rises from 0 to 1 and is 0.5 halfway.
            return -(std::cos(std::numbers::pi_v<float> * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            // Equals 1 - (1 - t)²: t = 0.5 gives 0.75.
            return t * (2.0f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            // u falls from 1 at the middle to 0 at the end; t = 0.75 gives u = 0.5 and 0.875,
            // mirroring 0.125 at t = 0.25.
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u / 2.0f;
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // Same mirroring as InOutQuad: t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u / 2.0f;
        }
    }
    // Reached only by a value outside the enumerators, which then plays as linear.
    return t;
}

const char* Easing::Name(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
    }
    return "?";
}

}  // namespace engine
