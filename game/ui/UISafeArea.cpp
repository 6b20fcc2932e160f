/*
 * Anchors the rectangle to the safe area on enable, then keeps its bottom offset at the banner's
 * height every frame. The height comes from one process-wide source if installed, otherwise from
 * the publishing facade.
 */
#include "game/ui/UISafeArea.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/publishing/VantorPublishing.h"

namespace {

UISafeArea::BannerHeightSource& InstalledSource() {
    static UISafeArea::BannerHeightSource source;
    return source;
}

// Kept only for the registration its initialiser performs: the first callback returns text while a
// source is installed, the second removes it.
[[maybe_unused]] const bool kRegistered = engine::ProcessState::Register(
    {"UISafeArea", engine::ProcessState::Kind::State,
     [] {
         return InstalledSource() ? std::string("UISafeArea banner height source left installed")
                                  : std::string();
     },
     [] { InstalledSource() = {}; }});

}  // namespace

void UISafeArea::SetBannerHeightSource(BannerHeightSource source) {
    InstalledSource() = std::move(source);
}

float UISafeArea::BannerHeight() {
    const BannerHeightSource& source = InstalledSource();
    return source ? source() : VantorPublishing::GetBannerAdHeight();
}

void UISafeArea::OnEnable() {
    _rectTransform = engine::RectTransform::Ensure(*GetGameObject());
    const engine::PixelRect safe = engine::Screen::SafeArea();
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    // With no size delta the edges sit exactly on the anchors. This also clears the bottom offset,
    // so the banner is applied last.
    _rectTransform->SetSizeDelta(engine::Vector2(0.0f, 0.0f));
    if (width > 0.0f && height > 0.0f) {
        const engine::Vector2 min = safe.Min();
        const engine::Vector2 max = safe.Max();
        // Anchors are fractions of the screen: a safe area starting 120 pixels up a 2400 pixel
        // screen gives 0.05.
        _rectTransform->SetAnchors(engine::Vector2(min.x / width, min.y / height),
                                   engine::Vector2(max.x / width, max.y / height));
    }
    ApplyBannerOffset();
}

void UISafeArea::Update() {
    ApplyBannerOffset();
}

void UISafeArea::ApplyBannerOffset() {
    if (!_rectTransform) return;
    // The banner's height is in pixels; the offset is in the canvas's units, which a scaled
    // canvas (the HUD's follows the screen) makes larger or smaller than pixels.
    float scale = 1.0f;
    if (engine::Canvas* canvas = _rectTransform->GetCanvas()) {
        if (engine::Canvas* root = canvas->RootCanvas(); root && root->ScaleFactor() > 0.0f)
            scale = root->ScaleFactor();
    }
    // A 150 pixel banner on a root canvas scaled by 1.5 needs 100 units.
    const float banner = BannerHeight() / scale;
    const engine::Vector2 offset = _rectTransform->OffsetMin();
    // Written only on a real change, so a steady banner does not touch the layout each frame.
    if (!engine::Approximately(offset.y, banner))
        _rectTransform->SetOffsetMin(engine::Vector2(offset.x, banner));
}
