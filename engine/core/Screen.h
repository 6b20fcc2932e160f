#pragma once

#include "engine/core/Math.h"

namespace engine {

// A rectangle in pixels; x and y are its lower-left corner, as on the screen's own axes
// (origin at the lower left, y up), which is how the interface and the pointer count pixels.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    bool Contains(Vector2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The screen the game draws on: its size in pixels, its density and the part of it that no
// notch, rounded corner or system bar covers. The platform sets these (the window, a
// simulated phone); tests and the headless runner set them as they like. Headless default:
// a 1080 x 1920 portrait phone at 440 dots per inch with no cut-outs.
class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    static PixelRect SafeArea();

    // Sets the size; the safe area becomes the whole screen.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // Set after SetSize; clipped to the screen.
    static void SetSafeArea(PixelRect area);
    // Back to the headless default.
    static void Reset();
};

}  // namespace engine
