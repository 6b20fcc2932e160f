#pragma once

#include "engine/core/Screen.h"

namespace engine {

class Layer2D;

// `--phone`: a desktop window shaped and cut like a phone, so the interface is laid out as on a
// device: portrait 9 : 19.5, a notch at the top and the home bar at the bottom that the safe
// area keeps clear of. Ads, the banner among them, are the ad service's to draw (AdScreens).
struct PhoneSimulation {
    static constexpr int kLogicalWidth = 400;
    static constexpr int kLogicalHeight = 866;    // 400 x 19.5 / 9
    static constexpr float kTopInset = 0.06f;     // of the height: the notch
    static constexpr float kBottomInset = 0.03f;  // of the height: the home bar

    // The part of a `width` x `height` frame no cut-out covers.
    static PixelRect SafeArea(int width, int height);
    // Draws the bars outside the safe area, with the notch and the home bar, on top of
    // everything else.
    static int AddOverlay(Layer2D& layer);
};

}  // namespace engine
