/*
 * Passes the key and options to the mediation service, starts it, and reports back through
 * callbacks. Consent is handled inside the start-up callback, so the caller's onComplete comes
 * last. Test mode is a separate request that registers this device's advertising identifier.
 */
#include "game/publishing/AdMediationWrapper.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AdvertisingId.h"

namespace {

constexpr const char* kLog = "publishing";

const char* YesNo(bool value) {
    return value ? "true" : "false";
}

}  // namespace

void AdMediationWrapper::InitializeSdk(const std::string& sdkKey, std::function<void()> onComplete,
                                       bool verbose) {
    engine::AdMediationSdk& sdk = engine::AdMediation::Sdk();
    // The ad network integration processes no data under special options.
    sdk.SetDataProcessingOptions({});
    sdk.SetSdkKey(sdkKey);
    sdk.SetVerboseLogging(verbose);
    sdk.InitializeSdk(
        [onComplete = std::move(onComplete)](const engine::MediationConfiguration& configuration) {
            // With a dialog, completion waits for its callback; without one it is reported right
            // away. An empty onComplete is allowed on both paths.
            if (configuration.consentDialogApplies) {
                engine::AdMediation::Sdk().ShowConsentDialog([onComplete] {
                    if (onComplete) onComplete();
                });
            } else if (onComplete) {
                onComplete();
            }
        });
}

void AdMediationWrapper::AttemptToEnableTestModeAsync(std::function<void()> callback) {
    // Shared because two places may need the callback: the answer's lambda and the fallback below.
    // Moving it into the lambda alone would leave nothing to call here.
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    const bool supported =
        engine::AdvertisingId::Source().RequestAsync([shared](const engine::AdvertisingIdAnswer& answer) {
            const bool found = !answer.advertisingId.empty();
            engine::Log::Info(kLog, std::string("advertisingId: ") + (found ? "found" : "none") +
                                        ", trackingEnabled: " + YesNo(answer.trackingEnabled) +
                                        ", error: " + answer.error);
            if (found) engine::AdMediation::Sdk().SetTestDeviceAdvertisingIds({answer.advertisingId});
            if (*shared) (*shared)();
        });
    engine::Log::Info(kLog, std::string("isSupportedAdvertisingId: ") + YesNo(supported));
    // A false return is taken to mean that no answer will come, so the caller is released here
    // instead of waiting.
    if (!supported && *shared) (*shared)();
}
