#pragma once

#include "game/publishing/FullScreenAdBehaviour.h"

// Keeps an interstitial loaded for the facade (the reload after a failure is "LoadInterstitial").
class InterstitialAdBehaviour : public FullScreenAdBehaviour {
public:
    static constexpr const char* kLoadMethod = "LoadInterstitial";
    InterstitialAdBehaviour() : FullScreenAdBehaviour(engine::AdFormat::Interstitial, kLoadMethod) {}
    void LoadInterstitial() { LoadAd(); }
};
