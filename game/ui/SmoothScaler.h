#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

// Eases its object's scale to a new size; the balloons grow and shrink with it.
class SmoothScaler : public engine::Component {
public:
    static constexpr float kScaleSeconds = 0.2f;

    // To `scaleRatio` times unit scale over kScaleSeconds (InOutSine), from wherever the scale
    // is now: a call while one runs replaces it.
    void ScaleTo(float scaleRatio);

private:
    engine::Tween _scaleTween;
};
