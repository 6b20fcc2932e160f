#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

// Fits its rectangle to the screen's safe area (clear of notches and the home bar) and keeps
// the content above the bottom banner advert, following the banner as it shows, changes height
// or hides.
class UISafeArea : public engine::Component {
public:
    // The banner's current height in pixels: the publishing facade's, unless a test installs
    // a source of its own.
    using BannerHeightSource = std::function<float()>;
    static void SetBannerHeightSource(BannerHeightSource source);
    static float BannerHeight();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void ApplyBannerOffset();

    engine::RectTransform* _rectTransform = nullptr;
};
