#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/services/AdMediation.h"

// Loads the ads of one full-screen format (interstitial or rewarded) and keeps one loaded: a
// failed load is tried again after 2, 4, 8, 16, 32 and then 64 seconds of game time (a delayed
// call by the load's name), a loaded ad starts that count afresh, and a shown or failed ad is
// replaced at once.
class FullScreenAdBehaviour : public engine::Component {
public:
    std::string adUnitId;
    std::int32_t retryAttempt = 0;  // consecutive failed loads

    // Stores the id, subscribes the format's callbacks and loads the first ad.
    void Initialize(const std::string& id);

    // Seconds before the load after the `attempt`-th failure in a row: 2^min(6, attempt).
    static float RetryDelaySeconds(std::int32_t attempt);

protected:
    FullScreenAdBehaviour(engine::AdFormat format, std::string loadMethodName);
    void OnDestroy() override;

    void LoadAd();

private:
    engine::AdCallbacks Callbacks();

    engine::AdFormat _format;
    std::string _loadMethodName;
    std::vector<int> _subscriptions;
};
