/*
 * Connects the game's static calls to ads, attribution and analytics through one component that
 * survives scene changes. Awake claims _instance and starts the mediation service, whose answer
 * starts attribution and analytics and then leads to InitializeAds. There each format with an ad
 * unit id gets a subscription and its behaviour on the same object is started. From then on the
 * static calls read ids and flags through _instance, and the service's callbacks raise the static
 * events. The settings must be in place before Awake, because it hands over the SDK key.
 */
#include "game/publishing/VantorPublishing.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Screen.h"
#include "engine/render/Color.h"
#include "engine/services/AdMediation.h"
#include "engine/services/Analytics.h"
#include "game/publishing/AdMediationWrapper.h"
#include "game/publishing/AdTimer.h"
#include "game/publishing/AnalyticsWrapper.h"
#include "game/publishing/BannerAdBehaviour.h"
#include "game/publishing/InterstitialAdBehaviour.h"
#include "game/publishing/PublishingSettingsFile.h"
#include "game/publishing/RewardedAdBehaviour.h"

// Both pointers are set in Awake and cleared in OnDestroy by the same copy, so a static call has
// to allow for null.
VantorPublishing* VantorPublishing::_instance = nullptr;
AdTimer* VantorPublishing::_adTimer = nullptr;
// The events are static and OnDestroy does not clear them, so a handler stays subscribed after the
// facade is gone until its owner unsubscribes it.
PublishingEvent VantorPublishing::OnBeforeShowInterstitialEvent;
PublishingEvent VantorPublishing::OnAfterHideInterstitialEvent;
PublishingEvent VantorPublishing::OnBeforeShowRewardedAdEvent;
PublishingEvent VantorPublishing::OnAfterHideRewardedAdEvent;
PublishingEvent VantorPublishing::OnReceiveRewardEvent;

namespace {

constexpr const char* kLog = "publishing";

// The check and the reset below both walk this list. An event added to the class but not here
// would be neither counted nor cleared.
PublishingEvent* const kEvents[] = {
    &VantorPublishing::OnBeforeShowInterstitialEvent, &VantorPublishing::OnAfterHideInterstitialEvent,
    &VantorPublishing::OnBeforeShowRewardedAdEvent,   &VantorPublishing::OnAfterHideRewardedAdEvent,
    &VantorPublishing::OnReceiveRewardEvent,
};

// A program just launched has no facade and nobody listening to its events.
[[maybe_unused]] const bool kRegistered =
    engine::ProcessState::Register({"VantorPublishing", engine::ProcessState::Kind::State,
                                    [] {
                                        // The text stays empty when nothing is left over. With a
                                        // live facade and two handlers it reads "a publishing
                                        // facade left alive; 2 publishing event subscriber(s)
                                        // left".
                                        std::string text;
                                        if (VantorPublishing::Instance())
                                            text = "a publishing facade left alive";
                                        std::size_t subscribers = 0;
                                        for (const PublishingEvent* event : kEvents)
                                            subscribers += event->SubscriberCount();
                                        if (subscribers > 0)
                                            text += (text.empty() ? "" : "; ") + std::to_string(subscribers) +
                                                    " publishing event subscriber(s) left";
                                        return text;
                                    },
                                    [] {
                                        // Only the handlers are dropped; a facade still alive is
                                        // reported above but not destroyed here.
                                        for (PublishingEvent* event : kEvents) event->Clear();
                                    }});

// Matches the text against the engine's own level names. The comparison is exact, letter case
// included, and `level` is left as it was when nothing matches.
bool ParseLogLevel(const std::string& text, engine::AttributionLogLevel& level) {
    using engine::AttributionLogLevel;
    for (const AttributionLogLevel candidate :
         {AttributionLogLevel::Verbose, AttributionLogLevel::Debug, AttributionLogLevel::Info,
          AttributionLogLevel::Warn, AttributionLogLevel::Error, AttributionLogLevel::Assert,
          AttributionLogLevel::Suppress}) {
        if (text == engine::AttributionLogLevelName(candidate)) {
            level = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace

// --- settings ---

bool VantorPublishing::LoadSettings(std::string_view resourcePath) {
    PublishingSettingsFile file(resourcePath);
    // Values are collected here first, so the members never hold half of one file.
    struct Settings {
        std::string attributionAppToken;
        engine::AttributionLogLevel attributionLogLevel = engine::AttributionLogLevel::Info;
        std::string mediationSdkKey;
        std::string iosInterstitialAdUnitId, iosBannerAdUnitId, iosRewardedAdUnitId;
        std::string androidInterstitialAdUnitId, androidBannerAdUnitId, androidRewardedAdUnitId;
        bool showBannerAd = false;
        bool mediationVerboseLogging = false;
    } read;
    std::string logLevel;
    // The chain stops at the first failure, so only the first bad field is logged. The iOS ids are
    // required as well, although the id lookups below return the Android ones.
    bool complete = file.IsOpen() && file.ReadString("attributionAppToken", read.attributionAppToken) &&
                    file.ReadString("attributionLogLevel", logLevel) &&
                    file.ReadString("mediationSdkKey", read.mediationSdkKey) &&
                    file.ReadString("iosInterstitialAdUnitId", read.iosInterstitialAdUnitId) &&
                    file.ReadString("iosBannerAdUnitId", read.iosBannerAdUnitId) &&
                    file.ReadString("iosRewardedAdUnitId", read.iosRewardedAdUnitId) &&
                    file.ReadString("androidInterstitialAdUnitId", read.androidInterstitialAdUnitId) &&
                    file.ReadString("androidBannerAdUnitId", read.androidBannerAdUnitId) &&
                    file.ReadString("androidRewardedAdUnitId", read.androidRewardedAdUnitId) &&
                    file.ReadBool("showBannerAd", read.showBannerAd) &&
                    file.ReadBool("mediationVerboseLogging", read.mediationVerboseLogging);
    // Skipped after a failed read, when logLevel may still be empty and would bring a second,
    // misleading error.
    if (complete && !ParseLogLevel(logLevel, read.attributionLogLevel)) {
        engine::Log::Error(kLog, "the publishing settings " + file.FileName() +
                                     ": the field 'attributionLogLevel' is not one of verbose, debug, info, "
                                     "warn, error, assert, suppress");
        complete = false;
    }
    if (!complete) {
        engine::Log::Error(kLog, "the publishing facade runs without settings: no attribution and no ads");
        // Drops what was read before the failure: if mediationSdkKey is missing, the app token
        // already read goes too, and the log level returns to Info.
        read = Settings();
    }
    // The members are assigned on failure too, so a failed reload also wipes settings from an
    // earlier good one.
    attributionAppToken = std::move(read.attributionAppToken);
    attributionLogLevel = read.attributionLogLevel;
    mediationSdkKey = std::move(read.mediationSdkKey);
    iosInterstitialAdUnitId = std::move(read.iosInterstitialAdUnitId);
    iosBannerAdUnitId = std::move(read.iosBannerAdUnitId);
    iosRewardedAdUnitId = std::move(read.iosRewardedAdUnitId);
    androidInterstitialAdUnitId = std::move(read.androidInterstitialAdUnitId);
    androidBannerAdUnitId = std::move(read.androidBannerAdUnitId);
    androidRewardedAdUnitId = std::move(read.androidRewardedAdUnitId);
    showBannerAd = read.showBannerAd;
    mediationVerboseLogging = read.mediationVerboseLogging;
    return complete;
}

// --- start-up ---

void VantorPublishing::Awake() {
    if (_instance && _instance != this) {
        // The facade of an earlier stage load lives on; this copy goes.
        engine::Destroy(GetGameObject());
        // Leaves before anything is started. When this copy is destroyed, OnDestroy sees that
        // _instance is another object and does nothing.
        return;
    }
    _instance = this;
    engine::DontDestroyOnLoad(GetGameObject());
    // Null when the object has no AdTimer; ShowInterstitialAd tests for that.
    _adTimer = GetComponent<AdTimer>();

    // The service may answer after this component is gone, so the callback holds a reference it
    // can test, not a bare `this`.
    const engine::Ref<VantorPublishing> self(this);
    AdMediationWrapper::InitializeSdk(
        mediationSdkKey,
        [self] {
            if (self) self->OnMediationReady();
        },
        mediationVerboseLogging);
}

void VantorPublishing::OnMediationReady() {
    // Attribution.
    if (attributionAppToken.empty()) {
        engine::Log::Warning(kLog, "the attribution app token is not set");
    } else {
        engine::AttributionConfig config;
        config.appToken = attributionAppToken;
        config.environment = engine::Application::IsDevelopmentBuild()
                                 ? engine::AttributionEnvironment::Sandbox
                                 : engine::AttributionEnvironment::Production;
        // True for Suppress alone, so the one level setting decides both this flag and the level
        // below.
        config.allowSuppressLogLevel = attributionLogLevel == engine::AttributionLogLevel::Suppress;
        config.logLevel = attributionLogLevel;
        engine::Attribution::Start(config);
    }

    // Analytics, and the ads' revenue as analytics counts it.
    AnalyticsWrapper::Initialize();
    // Subscribed before any ad is requested, so revenue from the first ad already has a listener.
    // The handle joins the others for OnDestroy to release.
    _subscriptions.push_back(engine::AdMediation::Sdk().SubscribeToAdRevenue(
        [](engine::AdFormat format, const std::string&, const engine::AdInfo& info) {
            engine::Analytics::TrackAdImpression(format, info);
        }));

    // The ads: in development builds once the device is registered for test ads.
    if (engine::Application::IsDevelopmentBuild()) {
        const engine::Ref<VantorPublishing> self(this);
        // Until this step calls back, no ad subscription is made and no ad behaviour is started.
        AdMediationWrapper::AttemptToEnableTestModeAsync([self] {
            if (self) self->InitializeAds();
        });
    } else {
        InitializeAds();
    }
}

// Treats the three formats alike: an empty id switches a format off with a warning and leaves the
// others running. In each block the facade subscribes before it calls the behaviour's Initialize,
// because that call starts the banner or the first load and an answer could otherwise be missed.
// If the behaviour is missing, the subscription remains but nothing here requests an ad.
void VantorPublishing::InitializeAds() {
    engine::AdMediationSdk& sdk = engine::AdMediation::Sdk();

    const std::string interstitial = InterstitialAdUnitId();
    if (interstitial.empty()) {
        engine::Log::Warning(kLog, "InterstitialAdUnitId is not set");
    } else {
        engine::AdCallbacks callbacks;
        callbacks.onHidden = [](const std::string&, const engine::AdInfo&) {
            OnAfterHideInterstitialEvent.Raise();
        };
        _subscriptions.push_back(sdk.Subscribe(engine::AdFormat::Interstitial, std::move(callbacks)));
        if (auto* behaviour = GetComponent<InterstitialAdBehaviour>()) {
            behaviour->Initialize(interstitial);
        } else {
            engine::Log::Warning(kLog, Describe() + " has no InterstitialAdBehaviour");
        }
    }

    const std::string banner = BannerAdUnitId();
    if (banner.empty()) {
        engine::Log::Warning(kLog, "BannerAdUnitId is not set");
    } else {
        const engine::Ref<VantorPublishing> self(this);
        engine::AdCallbacks callbacks;
        callbacks.onLoaded = [self](const std::string& id, const engine::AdInfo&) {
            // Only the first load gets past this line. Later reloads must not call ShowBanner, or
            // they would be a second place that decides visibility next to ShowBannerAd and
            // HideBannerAd.
            if (!self || self->_isBannerAdInitialized) return;
            // Carries out a wish made earlier: ShowBannerAd called before the first load only sets
            // the flag, and the banner appears here.
            if (self->showBannerAd) engine::AdMediation::Sdk().ShowBanner(id);
            self->_isBannerAdInitialized = true;
        };
        _subscriptions.push_back(sdk.Subscribe(engine::AdFormat::Banner, std::move(callbacks)));
        if (auto* behaviour = GetComponent<BannerAdBehaviour>()) {
            behaviour->Initialize(banner, engine::Color::White(), engine::BannerPosition::BottomCenter);
        } else {
            engine::Log::Warning(kLog, Describe() + " has no BannerAdBehaviour");
        }
    }

    const std::string rewarded = RewardedAdUnitId();
    if (rewarded.empty()) {
        engine::Log::Warning(kLog, "RewardedAdUnitId is not set");
    } else {
        engine::AdCallbacks callbacks;
        callbacks.onHidden = [](const std::string&, const engine::AdInfo&) {
            OnAfterHideRewardedAdEvent.Raise();
        };
        // Raised apart from the hidden event, so a listener that grants something has to wait for
        // this one and not for the ad's closing.
        callbacks.onReceivedReward = [](const std::string&, const engine::AdReward&, const engine::AdInfo&) {
            OnReceiveRewardEvent.Raise();
        };
        _subscriptions.push_back(sdk.Subscribe(engine::AdFormat::Rewarded, std::move(callbacks)));
        if (auto* behaviour = GetComponent<RewardedAdBehaviour>()) {
            behaviour->Initialize(rewarded);
        } else {
            engine::Log::Warning(kLog, Describe() + " has no RewardedAdBehaviour");
        }
    }
}

void VantorPublishing::OnDestroy() {
    // A duplicate destroyed by Awake comes through here too. Without this test it would clear the
    // pointers of the facade that is still running.
    if (_instance != this) return;
    engine::AdMediationSdk& sdk = engine::AdMediation::Sdk();
    // The hidden, reward and revenue callbacks hold no reference to test, so unsubscribing is what
    // stops them from raising events or reporting after the facade is gone.
    for (const int handle : _subscriptions) sdk.Unsubscribe(handle);
    _subscriptions.clear();
    _instance = nullptr;
    _adTimer = nullptr;
}

// Gives an empty string when there is no facade, so callers handle that case and an unset id with
// one test. The two lookups below work the same way.
std::string VantorPublishing::InterstitialAdUnitId() {
    return _instance ? _instance->androidInterstitialAdUnitId : std::string();
}
std::string VantorPublishing::BannerAdUnitId() {
    return _instance ? _instance->androidBannerAdUnitId : std::string();
}
std::string VantorPublishing::RewardedAdUnitId() {
    return _instance ? _instance->androidRewardedAdUnitId : std::string();
}

// --- tracking ---

void VantorPublishing::TrackEvent(const std::string& token) {
    // Needs no facade: none of the tracking calls reads _instance, so they go through even before
    // Awake.
    TrackAttributionEvent(token);
}

void VantorPublishing::TrackAttributionEvent(const std::string& token) {
    engine::Attribution::TrackEvent(token);
}

void VantorPublishing::TrackProgressEvent(ProgressionStatus status, const std::string& progress,
                                          std::optional<int> score) {
    switch (status) {
        case ProgressionStatus::Start:
        case ProgressionStatus::Complete:
        case ProgressionStatus::Fail:
            break;
        default:
            // An enum class can hold a number outside its names through a cast: a value of 7 lands
            // here and is sent as Undefined, while the three cases above pass unchanged.
            status = ProgressionStatus::Undefined;
            break;
    }
    AnalyticsWrapper::TrackProgressEvent(status, progress, score);
}

void VantorPublishing::TrackCustomEvent(const std::string& eventName, std::optional<float> eventValue) {
    AnalyticsWrapper::TrackDesignEvent(eventName, eventValue);
}

// --- ads ---

bool VantorPublishing::IsInterstitialAdReady() {
    const std::string id = InterstitialAdUnitId();
    if (id.empty()) {
        // Also logged when no facade exists, since the id is empty then as well.
        engine::Log::Warning(kLog, "InterstitialAdUnitId is not set");
        return false;
    }
    return engine::AdMediation::Sdk().IsAdReady(engine::AdFormat::Interstitial, id);
}

void VantorPublishing::ShowInterstitialAd() {
    if (!IsInterstitialAdReady()) return;
    // Comes after the readiness test and before ShowAd, so listeners can prepare the game and are
    // not disturbed when there is no ad to show.
    OnBeforeShowInterstitialEvent.Raise();
    engine::AdMediation::Sdk().ShowAd(engine::AdFormat::Interstitial, InterstitialAdUnitId());
    // Reached only when an ad was ready; a call that found none leaves the timer's count running.
    if (_adTimer) _adTimer->ResetTimer();
}

bool VantorPublishing::IsRewardedAdReady() {
    const std::string id = RewardedAdUnitId();
    if (id.empty()) {
        engine::Log::Warning(kLog, "RewardedAdUnitId is not set");
        return false;
    }
    return engine::AdMediation::Sdk().IsAdReady(engine::AdFormat::Rewarded, id);
}

void VantorPublishing::ShowRewardedAd() {
    if (!IsRewardedAdReady()) return;
    // Same order as for the interstitial, but the ad timer is left alone: a rewarded ad does not
    // restart its count.
    OnBeforeShowRewardedAdEvent.Raise();
    engine::AdMediation::Sdk().ShowAd(engine::AdFormat::Rewarded, RewardedAdUnitId());
}

void VantorPublishing::ShowBannerAd() {
    if (!_instance) return;
    // Set before the load check so that the wish is kept. With no banner loaded yet, the first
    // onLoaded reads this flag and shows it.
    _instance->showBannerAd = true;
    const std::string id = BannerAdUnitId();
    if (!id.empty() && _instance->_isBannerAdInitialized) engine::AdMediation::Sdk().ShowBanner(id);
}

void VantorPublishing::HideBannerAd() {
    if (!_instance) return;
    // Clearing the flag matters before the first load too, as it keeps onLoaded from showing the
    // banner later.
    _instance->showBannerAd = false;
    const std::string id = BannerAdUnitId();
    if (!id.empty() && _instance->_isBannerAdInitialized) engine::AdMediation::Sdk().HideBanner(id);
}

// Works out the height by going from pixels to points and back, since the service takes a width in
// points. At 1080 pixels and density 3 the width is 360 points; an answer of 50 points then gives
// 150 pixels.
float VantorPublishing::GetBannerAdHeight() {
    // Tests whether the banner is wanted, not whether it has loaded, so a layout can reserve the
    // space before the first load.
    if (!_instance || !_instance->showBannerAd) return 0.0f;
    const engine::AdMediationSdk& sdk = engine::AdMediation::Sdk();
    const float density = sdk.ScreenDensity();
    // Written as a negated comparison so that NaN is caught along with zero and negative values,
    // before the division below.
    if (!(density > 0.0f)) return 0.0f;
    const float widthPoints = static_cast<float>(engine::Screen::Width()) / density;
    return sdk.GetAdaptiveBannerHeight(widthPoints) * density;
}

void VantorPublishing::ShowMediationDebugger() {
    engine::AdMediation::Sdk().ShowMediationDebugger();
}
