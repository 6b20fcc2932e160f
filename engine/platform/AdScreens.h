#pragma once

#include <optional>

#include "engine/core/Screen.h"
#include "engine/render/Color.h"
#include "engine/services/AdMediationStandIn.h"

namespace engine {

class Layer2D;

// What the desktop's ad stand-in puts on the screen, over the game: the banner strip while it
// shows, the full-screen card of an interstitial or rewarded ad (a made-up product, its
// countdown, then its close button) and the consent dialog. Where each button is comes from the
// stand-in, which also takes the taps on them; this only draws.
struct AdScreens {
    // One frame's worth of what the stand-in shows.
    struct View {
        AdMediationStandIn::Overlay overlay;
        std::optional<PixelRect> banner;
        Color bannerBackground = Color::White();
    };

    // What the installed stand-in shows now; nothing when another service is installed.
    static View Current();
    // Draws `view` on a `width` x `height` screen whose safe area is `safe`; draws nothing at all
    // when no overlay is up and no banner shows.
    static void Draw(Layer2D& layer, const View& view, int width, int height, const PixelRect& safe);
    // Adds the painter that draws Current() every frame, above the game's interface and below
    // the phone's cut-outs. Returns its id for Layer2D::RemovePainter.
    static int AddOverlay(Layer2D& layer);
};

}  // namespace engine
