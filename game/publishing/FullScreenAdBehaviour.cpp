/*
 * Keeps one ad unit of a full-screen format supplied by going back and forth between load requests
 * and the service's answers. Initialize subscribes and asks for the first ad; after that the
 * callbacks drive everything, through adUnitId and retryAttempt on the component. OnDestroy drops
 * the subscriptions and so ends the cycle.
 */
#include "game/publishing/FullScreenAdBehaviour.h"

#include <algorithm>
#include <cmath>
#include <utility>

FullScreenAdBehaviour::FullScreenAdBehaviour(engine::AdFormat format, std::string loadMethodName)
    : _format(format), _loadMethodName(std::move(loadMethodName)) {
    // The delayed retry calls by name, so the name given to Invoke must be the one registered
    // here.
    RegisterMethod(_loadMethodName, [this] { LoadAd(); });
}

float FullScreenAdBehaviour::RetryDelaySeconds(std::int32_t attempt) {
    // Attempt 3 gives 8 and attempt 7 is held at 6, giving 64; zero or less gives 1.
    return std::ldexp(1.0f, std::clamp(attempt, 0, 6));
}

void FullScreenAdBehaviour::Initialize(const std::string& id) {
    adUnitId = id;
    engine::AdMediationSdk& sdk = engine::AdMediation::Sdk();
    // Old handles go first; otherwise a second Initialize would have each failure counted and
    // retried twice.
    for (const int handle : _subscriptions) sdk.Unsubscribe(handle);
    _subscriptions = {sdk.Subscribe(_format, Callbacks())};
    LoadAd();
}

engine::AdCallbacks FullScreenAdBehaviour::Callbacks() {
    // The service outlives scenes; its answers reach this component only while it lives.
    const engine::Ref<FullScreenAdBehaviour> self(this);
    // The subscription covers a whole format, so answers for other ad units are filtered out by
    // id. The reference is tested first because adUnitId is read through it.
    auto mine = [self](const std::string& id) { return self && id == self->adUnitId; };
    engine::AdCallbacks callbacks;
    callbacks.onLoaded = [self, mine](const std::string& id, const engine::AdInfo&) {
        if (mine(id)) self->retryAttempt = 0;
    };
    callbacks.onLoadFailed = [self, mine](const std::string& id, const engine::AdError&) {
        if (!mine(id)) return;
        // Counted before the delay is worked out, so the first failure waits 2 seconds and not 1.
        ++self->retryAttempt;
        self->Invoke(self->_loadMethodName, RetryDelaySeconds(self->retryAttempt));
    };
    callbacks.onDisplayed = [](const std::string&, const engine::AdInfo&) {};
    callbacks.onClicked = [](const std::string&, const engine::AdInfo&) {};
    callbacks.onHidden = [self, mine](const std::string& id, const engine::AdInfo&) {
        if (mine(id)) self->LoadAd();
    };
    callbacks.onDisplayFailed = [self, mine](const std::string& id, const engine::AdError&,
                                             const engine::AdInfo&) {
        if (mine(id)) self->LoadAd();
    };
    if (_format == engine::AdFormat::Rewarded) {
        callbacks.onReceivedReward = [](const std::string&, const engine::AdReward&, const engine::AdInfo&) {
        };
        callbacks.onRevenuePaid = [](const std::string&, const engine::AdInfo&) {};
    }
    return callbacks;
}

void FullScreenAdBehaviour::LoadAd() {
    // With no id no request goes out, so no answer comes back to start a retry.
    if (adUnitId.empty()) return;
    engine::AdMediation::Sdk().LoadAd(_format, adUnitId);
}

void FullScreenAdBehaviour::OnDestroy() {
    engine::AdMediationSdk& sdk = engine::AdMediation::Sdk();
    for (const int handle : _subscriptions) sdk.Unsubscribe(handle);
    _subscriptions.clear();
}
