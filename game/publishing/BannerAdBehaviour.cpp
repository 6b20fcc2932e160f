/*
 * Creates one banner with the mediation service and holds a single subscription to banner events,
 * with callbacks that do nothing. Initialize may run again, since it swaps the old subscription
 * for a new one, and OnDestroy releases the last.
 */
#include "game/publishing/BannerAdBehaviour.h"

void BannerAdBehaviour::Initialize(const std::string& id, engine::Color background,
                                   engine::BannerPosition position) {
    adUnitId = id;
    engine::AdMediationSdk& sdk = engine::AdMediation::Sdk();
    sdk.CreateBanner(id, position);
    sdk.SetBannerBackgroundColor(id, background);
    // The banner needs nothing of its own callbacks; the facade watches its first load.
    engine::AdCallbacks callbacks;
    callbacks.onLoaded = [](const std::string&, const engine::AdInfo&) {};
    callbacks.onLoadFailed = [](const std::string&, const engine::AdError&) {};
    callbacks.onClicked = [](const std::string&, const engine::AdInfo&) {};
    callbacks.onRevenuePaid = [](const std::string&, const engine::AdInfo&) {};
    callbacks.onExpanded = [](const std::string&, const engine::AdInfo&) {};
    callbacks.onCollapsed = [](const std::string&, const engine::AdInfo&) {};
    // Handle 0 stands for no subscription, so the first call skips this. On a later call the old
    // handle must go before the next line overwrites it.
    if (_subscription) sdk.Unsubscribe(_subscription);
    _subscription = sdk.Subscribe(engine::AdFormat::Banner, std::move(callbacks));
}

void BannerAdBehaviour::OnDestroy() {
    if (_subscription) engine::AdMediation::Sdk().Unsubscribe(_subscription);
    _subscription = 0;
}
