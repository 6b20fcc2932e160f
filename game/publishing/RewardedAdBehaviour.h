#pragma once

#include "game/publishing/FullScreenAdBehaviour.h"

// Keeps a rewarded ad loaded for the facade (the reload after a failure is "LoadRewardedAd").
class RewardedAdBehaviour : public FullScreenAdBehaviour {
public:
    static constexpr const char* kLoadMethod = "LoadRewardedAd";
    RewardedAdBehaviour() : FullScreenAdBehaviour(engine::AdFormat::Rewarded, kLoadMethod) {}
    void LoadRewardedAd() { LoadAd(); }
};
