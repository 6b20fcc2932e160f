// Placeholder stand-ins until the desktop's own land: no ad is ever filled and the desktop
// cannot tell an advertising identifier.
#include "engine/services/AdMediation.h"
#include "engine/services/AdvertisingId.h"

namespace engine {
namespace {

class NoAds final : public AdMediationSdk {
public:
    void SetDataProcessingOptions(std::vector<std::string>) override {}
    void SetSdkKey(const std::string&) override {}
    void SetVerboseLogging(bool) override {}
    void InitializeSdk(std::function<void(const MediationConfiguration&)> onInitialized) override {
        _initialized = true;
        if (onInitialized) onInitialized(MediationConfiguration{});
    }
    bool IsInitialized() const override { return _initialized; }
    void ShowConsentDialog(std::function<void()> onDismissed) override {
        if (onDismissed) onDismissed();
    }
    void SetTestDeviceAdvertisingIds(std::vector<std::string>) override {}
    void ShowMediationDebugger() override {}
    int Subscribe(AdFormat, AdCallbacks) override { return ++_handles; }
    int SubscribeToAdRevenue(std::function<void(AdFormat, const std::string&, const AdInfo&)>) override {
        return ++_handles;
    }
    void Unsubscribe(int) override {}
    void LoadAd(AdFormat, const std::string&) override {}
    bool IsAdReady(AdFormat, const std::string&) const override { return false; }
    void ShowAd(AdFormat, const std::string&) override {}
    void CreateBanner(const std::string&, BannerPosition) override {}
    void SetBannerBackgroundColor(const std::string&, Color) override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    float GetAdaptiveBannerHeight(float) const override { return 50.0f; }
    float ScreenDensity() const override { return 1.0f; }

private:
    bool _initialized = false;
    int _handles = 0;
};

class NoAdvertisingId final : public AdvertisingIdSource {
public:
    bool RequestAsync(std::function<void(const AdvertisingIdAnswer&)>) override { return false; }
};

}  // namespace

std::unique_ptr<AdMediationSdk> MakeAdMediationStandIn() {
    return std::make_unique<NoAds>();
}

std::unique_ptr<AdvertisingIdSource> MakeAdvertisingIdStandIn() {
    return std::make_unique<NoAdvertisingId>();
}

}  // namespace engine
