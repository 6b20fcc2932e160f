#include "scene/MoneyCounterFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/gl/FontCache.h"
#include "engine/render/gl/Layer2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace scene {
namespace {

using engine::Vector2;

// The pill's parts in heights of the digits: the pill's own height, the coin's, the room left
// of the coin, between the coin and the digits, and right of the digits.
constexpr float kPillHeight = 1.7f;
constexpr float kCoin = 1.05f;
constexpr float kLeftPad = 0.2f;
constexpr float kGap = 0.22f;
constexpr float kRightPad = 0.26f;
// The digits' dark rim, in font sizes; it lies over the room around the digits.
constexpr float kRim = 0.08f;
// Between the counter and the bar under it, in heights of the digits.
constexpr float kBelowGap = 0.3f;

}  // namespace

float MoneyCounterFit::DigitRatio() {
    if (_digitRatio > 0.0f) return _digitRatio;
    constexpr float kProbe = 200.0f;
    engine::TextStyle style;
    if (money) style.font = money->font;
    style.size = kProbe;
    style.bold = true;
    std::vector<engine::FontCache::PlacedGlyph> glyphs;
    engine::Layer2D::Get().Fonts().LayoutLine("0", style, glyphs);
    // Without fonts nothing is drawn; DejaVu's digits are 0.73 of the font size.
    _digitRatio = glyphs.empty() ? 0.73f : (glyphs[0].max.y - glyphs[0].min.y) / kProbe;
    return _digitRatio;
}

void MoneyCounterFit::LateUpdate() {
    auto* rect = GetGameObject()->GetComponent<engine::RectTransform>();
    if (!rect || !money) return;
    const engine::Canvas* canvas = rect->GetCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const engine::RectTransform* parent = rect->ParentRect();
    const float parentWidth = parent ? parent->Size().x : 0.0f;
    if (engine::Screen::Width() == _width && engine::Screen::Height() == _height && scale == _scale &&
        money->Version() == _version && parentWidth == _parentWidth) {
        return;
    }
    Fit();
}

void MoneyCounterFit::Fit() {
    auto* rect = GetGameObject()->GetComponent<engine::RectTransform>();
    if (!rect || !money) return;
    const engine::Canvas* canvas = rect->GetCanvas();
    const float scale = std::max(canvas ? canvas->ScaleFactor() : 1.0f, 1e-3f);
    const engine::RectTransform* parent = rect->ParentRect();
    const float parentWidth = parent ? parent->Size().x : 0.0f;
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    _width = width;
    _height = height;
    _scale = canvas ? canvas->ScaleFactor() : 1.0f;
    _version = money->Version();
    _parentWidth = parentWidth;

    // The digits' height in screen pixels, and the whole font size that draws them at least
    // that high.
    const float share = height >= width ? portraitDigitHeight : landscapeDigitHeight;
    const float digits = share * static_cast<float>(height);
    const float ratio = DigitRatio();
    const float digitsUnits = digits / scale;
    const float fixedUnits = digitsUnits * (kLeftPad + kCoin + kGap + kRightPad);
    float right = parentWidth;
    if (keepLeftOf && parent && keepLeftOf->GetGameObject()->ActiveInHierarchy()) {
        right = keepLeftOf->RectInParent().x - parent->Rect().x;
    }
    // On a wide screen the counter stands in the middle of the top edge, clear of the item
    // shelves along the left of the view; upright, the top left keeps the most room for the sum.
    const bool centred = width > height;
    const float room = parentWidth <= 0.0f ? 1e9f
                       : centred           ? 2.0f * (right - parentWidth * 0.5f - clearance)
                                           : right - margin - clearance;

    engine::TextStyle style;
    style.font = money->font;
    style.bold = true;
    const std::string shown = money->PlainText();
    engine::Layer2D& layer = engine::Layer2D::Get();
    int pixels = std::max(1, static_cast<int>(std::ceil(digits / ratio)));
    float textUnits = 0.0f;
    // Too wide for the room: smaller digits, a pixel size at a time, until the sum fits.
    for (;;) {
        style.size = static_cast<float>(pixels);
        textUnits = layer.MeasureAdvance(shown, style) / scale + 1.0f;
        if (fixedUnits + textUnits <= room || pixels <= 8) break;
        pixels = std::max(
            8, std::min(pixels - 1,
                        static_cast<int>(std::floor(float(pixels) * (room - fixedUnits) / textUnits))));
    }

    money->fontStyle = engine::FontStyle::Bold;
    money->resizeTextForBestFit = false;
    money->alignment = engine::TextAnchor::MiddleCenter;
    money->fontSize = static_cast<float>(pixels) / scale;
    money->outlineWidth = money->fontSize * kRim;

    const float pillWidth = fixedUnits + textUnits;
    const float pillHeight = digitsUnits * kPillHeight;
    const float anchorX = centred ? 0.5f : 0.0f;
    rect->SetAnchors(Vector2(anchorX, 1.0f), Vector2(anchorX, 1.0f));
    rect->SetPivot(Vector2(0.5f));
    rect->SetSizeDelta(Vector2(pillWidth, pillHeight));
    rect->SetAnchoredPosition(
        Vector2(centred ? 0.0f : margin + pillWidth * 0.5f, -(margin + pillHeight * 0.5f)));
    if (coin) {
        const float side = digitsUnits * kCoin;
        coin->SetAnchors(Vector2(0.0f, 0.5f), Vector2(0.0f, 0.5f));
        coin->SetPivot(Vector2(0.5f));
        coin->SetSizeDelta(Vector2(side));
        coin->SetAnchoredPosition(Vector2(digitsUnits * kLeftPad + side * 0.5f, 0.0f));
    }
    if (auto* label = money->GetGameObject()->GetComponent<engine::RectTransform>()) {
        label->SetAnchors(Vector2(0.0f, 0.0f), Vector2(0.0f, 1.0f));
        label->SetPivot(Vector2(0.0f, 0.5f));
        label->SetSizeDelta(Vector2(textUnits, 0.0f));
        label->SetAnchoredPosition(Vector2(digitsUnits * (kLeftPad + kCoin + kGap), 0.0f));
    }
    if (below) {
        const Vector2 size = below->SizeDelta();
        below->SetAnchors(Vector2(anchorX, 1.0f), Vector2(anchorX, 1.0f));
        below->SetPivot(Vector2(0.5f));
        below->SetAnchoredPosition(Vector2(centred ? 0.0f : margin + size.x * 0.5f,
                                           -(margin + pillHeight + digitsUnits * kBelowGap + size.y * 0.5f)));
    }
}

}  // namespace scene
