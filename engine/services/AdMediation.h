#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

// The ad-mediation service the game shows its ads through: interstitials (a full-screen ad
// between moments of play), a banner along the bottom edge and rewarded ads (watched to the end
// for a reward). The game reaches it only through the publishing facade.
//
// The installed service is AdMediation::Sdk(). On the desktop and in tests that is the local
// stand-in (AdMediationStandIn.h); the phone port installs one that calls the real SDK. Every
// callback comes on the main thread, from the engine's frame, never from inside the call that
// caused it: a load's answer, a shown ad's "displayed" and "hidden", the consent dialog's
// dismissal.
enum class AdFormat { Interstitial, Banner, Rewarded };
const char* AdFormatName(AdFormat format);  // "interstitial", "banner", "rewarded"

enum class BannerPosition { TopCenter, BottomCenter };

// What the service tells about one ad (the network that filled it and what it earned).
struct AdInfo {
    std::string networkName;
    double revenue = 0.0;  // in the account's currency; negative when unknown
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// The service's answer at start-up.
struct MediationConfiguration {
    // The player has not answered the consent question yet and the law where they are asks for
    // it: the game shows the service's consent dialog before it starts anything else.
    bool consentDialogApplies = false;
};

// The callbacks of one ad format; any member may be empty. The first argument is the ad unit id.
struct AdCallbacks {
    std::function<void(const std::string&, const AdInfo&)> onLoaded;
    std::function<void(const std::string&, const AdError&)> onLoadFailed;
    std::function<void(const std::string&, const AdInfo&)> onDisplayed;
    std::function<void(const std::string&, const AdInfo&)> onClicked;
    std::function<void(const std::string&, const AdInfo&)> onHidden;
    std::function<void(const std::string&, const AdError&, const AdInfo&)> onDisplayFailed;
    std::function<void(const std::string&, const AdReward&, const AdInfo&)> onReceivedReward;
    std::function<void(const std::string&, const AdInfo&)> onRevenuePaid;
    std::function<void(const std::string&, const AdInfo&)> onExpanded;   // banners only
    std::function<void(const std::string&, const AdInfo&)> onCollapsed;  // banners only
};

class AdMediationSdk {
public:
    virtual ~AdMediationSdk() = default;

    // Start-up, in the order the facade calls them.
    virtual void SetDataProcessingOptions(std::vector<std::string> options) = 0;
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void SetVerboseLogging(bool verbose) = 0;
    // Starts the service; `onInitialized` comes once it is ready. Calling it again changes nothing.
    virtual void InitializeSdk(std::function<void(const MediationConfiguration&)> onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
    // Shows the consent dialog; `onDismissed` comes when the player has answered it.
    virtual void ShowConsentDialog(std::function<void()> onDismissed) = 0;
    // Devices whose advertising identifier is listed get test ads.
    virtual void SetTestDeviceAdvertisingIds(std::vector<std::string> advertisingIds) = 0;
    virtual void ShowMediationDebugger() = 0;

    // Callbacks. Subscribe returns a handle for Unsubscribe (never 0).
    virtual int Subscribe(AdFormat format, AdCallbacks callbacks) = 0;
    // Every paid impression of any format (what the analytics service counts as ad revenue).
    virtual int SubscribeToAdRevenue(
        std::function<void(AdFormat, const std::string&, const AdInfo&)> onPaid) = 0;
    virtual void Unsubscribe(int handle) = 0;

    // Interstitials and rewarded ads (`format` is one of the two).
    virtual void LoadAd(AdFormat format, const std::string& adUnitId) = 0;
    virtual bool IsAdReady(AdFormat format, const std::string& adUnitId) const = 0;
    virtual void ShowAd(AdFormat format, const std::string& adUnitId) = 0;

    // The banner: created once, loaded (and reloaded) by the service itself.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    // The height, in density-independent points, of an adaptive banner `widthPoints` wide.
    virtual float GetAdaptiveBannerHeight(float widthPoints) const = 0;
    // Pixels per density-independent point on this screen.
    virtual float ScreenDensity() const = 0;
};

// The one installed ad-mediation service.
class AdMediation {
public:
    // The installed service; the local stand-in until another is installed.
    static AdMediationSdk& Sdk();
    // Installs `sdk` (the phone port's); nullptr goes back to a fresh stand-in.
    static void Install(std::unique_ptr<AdMediationSdk> sdk);
};

}  // namespace engine
