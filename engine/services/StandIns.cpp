// The desktop's stand-ins of the outside services the phone port replaces.
#include "engine/services/StandIns.h"

#include <utility>

#include "engine/services/AdMediationStandIn.h"
#include "engine/services/ServicesPump.h"

namespace engine {

std::unique_ptr<AdMediationSdk> MakeAdMediationStandIn() {
    return std::make_unique<AdMediationStandIn>();
}

std::unique_ptr<AdvertisingIdSource> MakeAdvertisingIdStandIn() {
    return std::make_unique<AdvertisingIdStandIn>();
}

// A pointer cast, so another installed source gives nullptr rather than the exception a reference
// cast would throw.
AdvertisingIdStandIn* AdvertisingIdStandIn::Installed() {
    return dynamic_cast<AdvertisingIdStandIn*>(&AdvertisingId::Source());
}

bool AdvertisingIdStandIn::RequestAsync(std::function<void(const AdvertisingIdAnswer&)> onAnswer) {
    _queue.SyncToEngine();
    ServicesPump::Ensure();
    // The answer is queued, not given inside this call: it goes out from Tick once 0.1 s have
    // passed, by which time only the closure holds the callback.
    _queue.After(kAnswerSeconds, [onAnswer = std::move(onAnswer)] {
        AdvertisingIdAnswer answer;
        answer.error = kNoIdentifier;
        // Calling an empty std::function throws, so a request without a callback ends quietly.
        if (onAnswer) onAnswer(answer);
    });
    return true;
}

}  // namespace engine
