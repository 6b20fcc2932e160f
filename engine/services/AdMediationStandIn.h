#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/services/AdMediation.h"
#include "engine/services/RealtimeQueue.h"

namespace engine {

// The ad-mediation service of the desktop game and the tests: nothing leaves the machine.
//
// - Start-up answers after `initializeSeconds` of real time. The consent dialog applies when
//   `askConsent` is on and no answer is stored yet; the answer is kept in the saves (Prefs key
//   kConsentKey), so the player is asked once.
// - A load answers after `loadSeconds` of real time: filled as often as `fillRate` says (0, the
//   desktop's default, never fills; `--ads` turns simulated ads on), or as ScriptLoads says.
//   Its draws come from a generator of its own, never the game's Random, so the game plays the
//   same with and without ads.
// - A shown interstitial or rewarded ad is a full-screen card over the game ("Advertisement")
//   with a close button that appears after `closeDelaySeconds`. While a card or the consent
//   dialog is up, the game's time stands still (time scale 0), its sound is muted and it sees
//   no pointer input, as on a phone, where the ad is a screen of its own; all three are given
//   back as they were when it goes. A rewarded ad pays its reward when it is closed after the
//   countdown.
// - The banner is a strip across the bottom of the safe area (above a phone's home bar), drawn
//   while it is shown and loaded.
//
// Its clock is the real time of the running engine, advanced by the engine's services pump
// every frame; every callback comes from there.
class AdMediationStandIn final : public AdMediationSdk {
public:
    static constexpr const char* kConsentKey = "AdConsent";  // "granted" or "denied"

    struct Settings {
        float fillRate = 0.0f;  // share of loads that are filled, 0 ... 1
        bool askConsent = false;
        float initializeSeconds = 0.25f;
        float loadSeconds = 1.0f;
        float closeDelaySeconds = 5.0f;
        std::uint32_t seed = 1;
    };

    // What is on the screen of it, for the desktop to draw and the bot to read. Rectangles are
    // in pixels, origin bottom left, like the engine's pointer.
    struct Overlay {
        enum class Kind { None, Consent, Interstitial, Rewarded };
        Kind kind = Kind::None;
        // Until the close button shows; 0 once it does.
        float secondsUntilClose = 0.0f;
        PixelRect closeButton;    // cards, once it shows
        PixelRect acceptButton;   // the consent dialog
        PixelRect declineButton;  // the consent dialog
    };

    // (Two constructors rather than a default argument: a nested struct's member defaults
    // cannot be used before the enclosing class is complete.)
    AdMediationStandIn();
    explicit AdMediationStandIn(Settings settings);

    // The stand-in when it is the installed service, else nullptr.
    static AdMediationStandIn* Installed();

    const Settings& GetSettings() const { return _settings; }
    // The outcomes of the next loads of `format`, in order (true: filled); after them the fill
    // rate decides again.
    void ScriptLoads(AdFormat format, std::vector<bool> outcomes);

    // Moves the clock to `realtime` seconds and delivers what has come due. The services pump
    // calls it every frame.
    void Tick(double realtime);
    // A tap at a pixel position: on a card's close button it closes the card, on the consent
    // dialog's buttons it answers it. True when the stand-in took the tap (an overlay is up).
    bool Tap(Vector2 positionPixels);

    const Overlay& CurrentOverlay() const { return _overlay; }
    bool OverlayIsUp() const { return _overlay.kind != Overlay::Kind::None; }
    // Where the banner is drawn, when it is showing.
    std::optional<PixelRect> BannerRect() const;
    Color BannerBackground() const { return _bannerBackground; }

    // AdMediationSdk
    void SetDataProcessingOptions(std::vector<std::string> options) override;
    void SetSdkKey(const std::string& sdkKey) override;
    void SetVerboseLogging(bool verbose) override;
    void InitializeSdk(std::function<void(const MediationConfiguration&)> onInitialized) override;
    bool IsInitialized() const override;
    void ShowConsentDialog(std::function<void()> onDismissed) override;
    void SetTestDeviceAdvertisingIds(std::vector<std::string> advertisingIds) override;
    void ShowMediationDebugger() override;
    int Subscribe(AdFormat format, AdCallbacks callbacks) override;
    int SubscribeToAdRevenue(
        std::function<void(AdFormat, const std::string&, const AdInfo&)> onPaid) override;
    void Unsubscribe(int handle) override;
    void LoadAd(AdFormat format, const std::string& adUnitId) override;
    bool IsAdReady(AdFormat format, const std::string& adUnitId) const override;
    void ShowAd(AdFormat format, const std::string& adUnitId) override;
    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    float GetAdaptiveBannerHeight(float widthPoints) const override;
    float ScreenDensity() const override;

private:
    friend class ServicesPump;

    enum class AdState { Empty, Loading, Ready };
    struct Subscriber {
        int handle = 0;
        AdFormat format = AdFormat::Interstitial;
        AdCallbacks callbacks;
    };
    struct RevenueSubscriber {
        int handle = 0;
        std::function<void(AdFormat, const std::string&, const AdInfo&)> onPaid;
    };
    struct ShownAd {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnitId;
        double shownAt = 0.0;
    };
    struct Banner {
        std::string adUnitId;
        BannerPosition position = BannerPosition::BottomCenter;
        bool shown = false;
        bool loaded = false;
        std::optional<bool> lastFilled;  // the last load's outcome, for the event log
    };

    // Follows the engine's real time and makes sure the engine's pump runs.
    void Wake();
    bool DrawFill(AdFormat format);
    // Every subscriber of `format`, as they stand when the call comes.
    void ForEachSubscriber(AdFormat format, const std::function<void(const AdCallbacks&)>& call);
    void PayRevenue(AdFormat format, const std::string& adUnitId, const AdInfo& info);
    void LoadBannerAfter(double seconds);
    void PutUp(Overlay::Kind kind);
    void TakeDown();
    void LayOutOverlay();
    void AnswerConsent(bool granted);
    bool ConsentStored() const;
    // The engine is going with an overlay up: the overlay goes with it, no callbacks.
    void EngineGoing();

    // While an overlay is up the running engine's time scale and volume are held at 0; this
    // gives them back. Process-wide, so no engine is left held.
    static void HoldGame();
    static void ReleaseGame();
    static bool GameHeld();

    Settings _settings;
    Overlay _overlay;
    Color _bannerBackground = Color::White();

    RealtimeQueue _queue;
    std::mt19937 _random;
    std::map<AdFormat, std::deque<bool>> _scripts;
    std::vector<Subscriber> _subscribers;
    std::vector<RevenueSubscriber> _revenueSubscribers;
    int _lastHandle = 0;
    std::map<std::pair<AdFormat, std::string>, AdState> _ads;
    std::optional<ShownAd> _shown;
    std::optional<Banner> _banner;
    enum class Start { NotStarted, Starting, Done } _start = Start::NotStarted;
    std::function<void()> _onConsentDismissed;
    bool _consentWanted = false;  // asked for while a card was up
    std::optional<bool> _consentInMemory;
    std::string _sdkKey;  // never logged
    std::vector<std::string> _dataProcessingOptions;
    bool _verboseLogging = false;
    std::size_t _testDeviceCount = 0;
};

}  // namespace engine
