#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class ScaleMode {
    // The scale factor as set: one canvas unit is `scaleFactor` pixels.
    ConstantPixelSize,
    // The layout was made for `referenceResolution`; the canvas grows and shrinks with the
    // screen, matching its width, its height or a blend of the two.
    ScaleWithScreenSize,
    // Canvas units are density-independent pixels: one unit is Dpi / referenceDpi pixels.
    ConstantPhysicalSize,
};

enum class ScreenMatchMode {
    // Blend of width (0) and height (1) matching, by `matchWidthOrHeight`, in log space.
    MatchWidthOrHeight,
    // The whole reference layout fits on the screen (the smaller of the two ratios).
    Expand,
    // The reference layout fills the screen (the larger of the two ratios).
    Shrink,
};

// Decides the scale factor of the screen-space canvas on its object, which is how one phone
// layout serves screens of every size and density.
class CanvasScaler final : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    float referenceDpi = 160.0f;

    // The factor for a screen of this size and density. A value that cannot give one (a
    // reference resolution or density of zero, a factor of zero or less) is logged once and
    // gives 1.
    float ComputeScaleFactor(const Vector2& screenSize, float dpi) const;

private:
    mutable bool _warned = false;
};

}  // namespace engine
