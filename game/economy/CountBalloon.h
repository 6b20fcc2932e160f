#pragma once

#include "engine/core/Component.h"

class SmoothScaler;

// What the count balloons share: they start small when enabled, grow to full size when the
// player steps into their place and shrink back when the player leaves, eased by the
// SmoothScaler on their own object.
class CountBalloon : public engine::Component {
public:
    void Expand();
    void Shrink();

    // The size it starts at and shrinks back to, as a fraction of full size: a scene setting,
    // taken when the balloon is enabled.
    float ShrinkRatio() const { return _shrinkRatio; }
    void SetShrinkRatio(float ratio) { _shrinkRatio = ratio; }

protected:
    explicit CountBalloon(float shrinkRatio) : _shrinkRatio(shrinkRatio) {}
    void OnEnable() override;

    SmoothScaler* _smoothScaler = nullptr;
    float _shrinkRatio;
};
