#include "engine/services/AdMediation.h"

#include <utility>

#include "engine/core/ProcessState.h"

namespace engine {

// The desktop's stand-in, made where the stand-in lives.
std::unique_ptr<AdMediationSdk> MakeAdMediationStandIn();

namespace {

std::unique_ptr<AdMediationSdk>& Installed() {
    static std::unique_ptr<AdMediationSdk> sdk;
    return sdk;
}

bool& InstalledByHand() {
    static bool byHand = false;
    return byHand;
}

// A program just launched has the fresh stand-in.
[[maybe_unused]] const bool kRegistered = ProcessState::Register(
    {"AdMediation", ProcessState::Kind::State,
     [] { return InstalledByHand() ? std::string("an ad-mediation service left installed") : std::string(); },
     [] { AdMediation::Install(nullptr); }});

}  // namespace

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    return "interstitial";
}

// The reference holds until the next Install, which destroys the current service.
AdMediationSdk& AdMediation::Sdk() {
    std::unique_ptr<AdMediationSdk>& sdk = Installed();
    if (!sdk) sdk = MakeAdMediationStandIn();
    return *sdk;
}

void AdMediation::Install(std::unique_ptr<AdMediationSdk> sdk) {
    // Must come before the move, which leaves `sdk` null.
    InstalledByHand() = sdk != nullptr;
    Installed() = std::move(sdk);
}

}  // namespace engine
