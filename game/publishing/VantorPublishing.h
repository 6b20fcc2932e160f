#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/services/Attribution.h"
#include "game/publishing/ProgressionStatus.h"
#include "game/publishing/PublishingEvent.h"

class AdTimer;

// The publisher's facade between the game and its outside services: ads (interstitials, the
// banner, rewarded ads), attribution and analytics. It sits on one object that lives for the
// whole run, with its AdTimer and the three ad behaviours; everything the game calls is static
// here and the game never reaches a service directly. The keys, tokens and ad unit ids are
// settings of the object and never go to the log.
//
// Start-up, when the first copy wakes (a later copy destroys its own object): the mediation
// service, then the consent dialog when the service asks for it, then attribution, analytics
// (and its share of the ads' revenue), then the ads; in development builds the ads wait for the
// test-mode step, which asks for the device's advertising identifier.
class VantorPublishing : public engine::Component {
public:
    // Where the scene's settings come from (assets/TextAssets/...json). The desktop game ships
    // stand-in values; the phone port ships its own file.
    static constexpr const char* kSettingsResourcePath = "TextAssets/VantorPublishing/PublishingSettings";

    // Settings.
    std::string attributionAppToken;
    engine::AttributionLogLevel attributionLogLevel = engine::AttributionLogLevel::Info;
    std::string mediationSdkKey;
    std::string iosInterstitialAdUnitId, iosBannerAdUnitId, iosRewardedAdUnitId;  // not read on Android
    std::string androidInterstitialAdUnitId, androidBannerAdUnitId, androidRewardedAdUnitId;
    bool showBannerAd = false;
    bool mediationVerboseLogging = false;

    // Fills the settings from a settings resource. A missing or broken file, or a missing field,
    // is an error naming the file and the field; then every setting is left empty (so each ad
    // format is off with its own log line) and false comes back.
    bool LoadSettings(std::string_view resourcePath = kSettingsResourcePath);

    // Run-time state: false until the first banner has loaded.
    bool _isBannerAdInitialized = false;

    // --- the game's calls ---
    // An attribution event, by the event's token.
    static void TrackEvent(const std::string& token);
    static void TrackAttributionEvent(const std::string& token);
    // A status outside Start ... Fail is sent as Undefined.
    static void TrackProgressEvent(ProgressionStatus status, const std::string& progress,
                                   std::optional<int> score = std::nullopt);
    static void TrackCustomEvent(const std::string& eventName,
                                 std::optional<float> eventValue = std::nullopt);

    static bool IsInterstitialAdReady();
    // Shows an interstitial when one is ready and starts the ad timer's count again.
    static void ShowInterstitialAd();
    static void ShowBannerAd();
    static void HideBannerAd();
    // The banner's height in pixels; 0 with no facade or while the banner is not wanted.
    static float GetBannerAdHeight();
    static bool IsRewardedAdReady();
    static void ShowRewardedAd();
    static void ShowMediationDebugger();

    // The facade and its timer (none before the first copy wakes, or after it is gone).
    static VantorPublishing* Instance() { return _instance; }
    static AdTimer* GetAdTimer() { return _adTimer; }

    static PublishingEvent OnBeforeShowInterstitialEvent;
    static PublishingEvent OnAfterHideInterstitialEvent;
    static PublishingEvent OnBeforeShowRewardedAdEvent;
    static PublishingEvent OnAfterHideRewardedAdEvent;
    static PublishingEvent OnReceiveRewardEvent;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnMediationReady();
    void InitializeAds();
    static std::string InterstitialAdUnitId();
    static std::string BannerAdUnitId();
    static std::string RewardedAdUnitId();

    std::vector<int> _subscriptions;  // with the mediation service

    static VantorPublishing* _instance;
    static AdTimer* _adTimer;
};
