#pragma once

#include <functional>
#include <memory>

#include "engine/services/AdMediation.h"
#include "engine/services/AdvertisingId.h"
#include "engine/services/RealtimeQueue.h"

namespace engine {

// The desktop's ad-mediation service: the stand-in with its default settings, which never
// fills an ad (`--ads` installs one that does).
std::unique_ptr<AdMediationSdk> MakeAdMediationStandIn();
// The desktop's advertising-id source.
std::unique_ptr<AdvertisingIdSource> MakeAdvertisingIdStandIn();

// The desktop cannot tell an advertising identifier: a request is answered, after a short
// moment of real time, with none and an error saying so.
class AdvertisingIdStandIn final : public AdvertisingIdSource {
public:
    static constexpr double kAnswerSeconds = 0.1;
    static constexpr const char* kNoIdentifier = "the desktop has no advertising identifier";

    // The stand-in when it is the installed source, else nullptr.
    static AdvertisingIdStandIn* Installed();

    bool RequestAsync(std::function<void(const AdvertisingIdAnswer&)> onAnswer) override;
    // Moves the clock to `realtime` and answers what has come due (the services pump).
    void Tick(double realtime) { _queue.Advance(realtime); }

private:
    RealtimeQueue _queue;
};

}  // namespace engine
