/*
 * Turns screen size or density into one scale factor according to the chosen mode. The modes only
 * compute a candidate; a single check at the end replaces an unusable one with 1, so callers can
 * divide by the result.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(const Vector2& screenSize, float dpi) const {
    float factor = 1.0f;
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            factor = scaleFactor;
            break;
        case ScaleMode::ScaleWithScreenSize: {
            if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) {
                factor = 0.0f;
                break;
            }
            const float widthRatio = screenSize.x / referenceResolution.x;
            const float heightRatio = screenSize.y / referenceResolution.y;
            switch (screenMatchMode) {
                case ScreenMatchMode::MatchWidthOrHeight: {
                    // In log space, so that a screen twice as wide and half as high as the
                    // reference at a match of 0.5 keeps the scale 1.
                    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
                    // With a reference of 800 by 600, a 1600 by 600 screen at match 0.5 gives log
                    // 0.5, a scale of about 1.41.
                    const float logScale =
                        std::log2(widthRatio) * (1.0f - match) + std::log2(heightRatio) * match;
                    factor = std::exp2(logScale);
                    break;
                }
                case ScreenMatchMode::Expand:
                    // Ratios of 2 and 1 give 1 here and 2 under Shrink.
                    factor = std::min(widthRatio, heightRatio);
                    break;
                case ScreenMatchMode::Shrink:
                    factor = std::max(widthRatio, heightRatio);
                    break;
            }
            break;
        }
        case ScaleMode::ConstantPhysicalSize:
            factor = referenceDpi > 0.0f ? dpi / referenceDpi : 0.0f;
            break;
    }
    // The negated test also catches NaN, which a screen side of 0 can produce through the
    // logarithms.
    if (!(factor > 0.0f) || !std::isfinite(factor)) {
        if (!_warned) {
            // Stays set, so a later unusable factor on this component gives 1 without a message.
            _warned = true;
            Log::Warning("ui", "CanvasScaler on '" + Name() + "' gives no usable scale factor (" +
                                   std::to_string(factor) + "); using 1");
        }
        return 1.0f;
    }
    return factor;
}

}  // namespace engine
