#include "engine/platform/PhoneSimulation.h"

#include <cmath>
#include <limits>

#include "engine/render/gl/Layer2D.h"

namespace engine {

PixelRect PhoneSimulation::SafeArea(int width, int height) {
    const float top = std::round(float(height) * kTopInset);
    const float bottom = std::round(float(height) * kBottomInset);
    return {0.0f, bottom, float(width), float(height) - top - bottom};
}

int PhoneSimulation::AddOverlay(Layer2D& layer) {
    return layer.AddPainter(std::numeric_limits<int>::max(), [](Layer2D& l) {
        const int w = Screen::Width();
        const int h = Screen::Height();
        const float scale = float(w) / float(kLogicalWidth);
        const PixelRect safe = SafeArea(w, h);
        // Outside the safe area the phone shows its own black bars, not the game: the world is
        // not seen running on under the home bar or behind the notch.
        const Color bar(0.02f, 0.02f, 0.025f, 1.0f);
        l.FillRect({0.0f, 0.0f, float(w), safe.y}, bar);
        l.FillRect({0.0f, safe.y + safe.height, float(w), float(h) - safe.y - safe.height}, bar);
        // The notch, hanging from the top edge in the middle.
        const float notchWidth = 0.42f * float(w);
        const float notchHeight = (float(h) - safe.y - safe.height) * 0.72f;
        l.FillRoundedRect(
            {(float(w) - notchWidth) * 0.5f, float(h) - notchHeight, notchWidth, notchHeight + 20.0f * scale},
            14.0f * scale, Color(0.0f, 0.0f, 0.0f, 1.0f));
        // The home bar.
        const float barWidth = 0.36f * float(w);
        l.FillRoundedRect({(float(w) - barWidth) * 0.5f, safe.y * 0.4f, barWidth, 5.0f * scale}, 2.5f * scale,
                          Color(0.85f, 0.85f, 0.85f, 0.9f));
    });
}

}  // namespace engine
