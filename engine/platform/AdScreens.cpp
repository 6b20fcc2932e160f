#include "engine/platform/AdScreens.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "engine/render/gl/Layer2D.h"

namespace engine {

namespace {

using Kind = AdMediationStandIn::Overlay::Kind;

// The cards' colours: a sunny drinks advert, nothing like the motel's own panels.
const Color kSkyTop(0.99f, 0.62f, 0.36f, 1.0f);
const Color kSkyBottom(0.98f, 0.86f, 0.55f, 1.0f);
const Color kBerry(0.80f, 0.20f, 0.32f, 1.0f);
const Color kBerryDark(0.52f, 0.10f, 0.20f, 1.0f);
const Color kCream(1.0f, 0.97f, 0.90f, 1.0f);
const Color kInk(0.16f, 0.10f, 0.14f, 1.0f);
// Partly see-through, so the card still shows behind the tag and the countdown disc.
const Color kTag(0.10f, 0.10f, 0.12f, 0.78f);
const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// A rectangle with a zero or negative side counts as absent; the banner and the buttons are
// skipped on this test.
bool HasArea(const PixelRect& rect) {
    return rect.width > 0.0f && rect.height > 0.0f;
}

Vector2 Centre(const PixelRect& rect) {
    return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
}

// Breaks `text` into lines no wider than `width` at this style, at the spaces.
std::string Wrap(Layer2D& layer, std::string_view text, const TextStyle& style, float width) {
    std::string out;
    std::string line;
    std::size_t start = 0;
    // Runs once more when the text ends in a space, as start then equals the size and the last
    // word is empty. After a normal last word start is size + 1 and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        std::string tried = line.empty() ? std::string(word) : line + " " + std::string(word);
        // A line is closed only if it already holds something, so a single word wider than the
        // width gets a line of its own and overflows instead of looping or leaving an empty line.
        // With room for eight letters of equal width, "one two three" becomes "one two" and
        // "three".
        if (!line.empty() && layer.MeasureAdvance(tried, style) > width) {
            out += line + "\n";
            line = std::string(word);
        } else {
            line = std::move(tried);
        }
        start = end + 1;
    }
    // The last line is still pending here, and goes out without a newline after it.
    return out + line;
}

// A rectangle filled top to bottom from one colour to another.
void FillGradient(Layer2D& layer, const PixelRect& rect, const Color& top, const Color& bottom) {
    const Color32 t = ToColor32(top);
    const Color32 b = ToColor32(bottom);
    const Vector2 p0(rect.x, rect.y), p1(rect.x + rect.width, rect.y);
    const Vector2 p2(rect.x + rect.width, rect.y + rect.height), p3(rect.x, rect.y + rect.height);
    // Two triangles share the diagonal p0 to p2. The lower corners p0 and p1 carry the bottom
    // colour and the upper corners p2 and p3 the top one, so the blend runs straight up.
    const std::array<Vertex2D, 6> vertices = {
        Vertex2D{p0, {0, 0}, b}, Vertex2D{p1, {1, 0}, b}, Vertex2D{p2, {1, 1}, t},
        Vertex2D{p0, {0, 0}, b}, Vertex2D{p2, {1, 1}, t}, Vertex2D{p3, {0, 1}, t},
    };
    layer.DrawTriangles(vertices);
}

// A bar `thickness` thick from `a` to `b`.
void FillBar(Layer2D& layer, Vector2 a, Vector2 b, float thickness, const Color& color) {
    const Vector2 along = b - a;
    const float length = std::sqrt(along.x * along.x + along.y * along.y);
    // The next step divides by the length, so a bar without one is dropped.
    if (length <= 0.0f) return;
    // A quarter turn of the direction, scaled to half the thickness. From (0, 0) to (10, 0) at
    // thickness 2 it is (0, 1), giving the corners (0, -1), (10, -1), (10, 1) and (0, 1).
    const Vector2 side = Vector2(-along.y, along.x) * (thickness * 0.5f / length);
    const std::array<Vector2, 4> points = {a - side, b - side, b + side, a + side};
    layer.FillPolygon(points, color);
}

// The "Advertisement" tag every card and the banner carry, so nobody takes them for the game.
PixelRect DrawTag(Layer2D& layer, std::string_view text, Vector2 topLeft, float size) {
    TextStyle style;
    style.size = size;
    style.bold = true;
    style.color = kWhite;
    const float width = layer.MeasureAdvance(text, style) + size * 1.2f;
    // Hangs down from topLeft, since y grows upwards. The width comes from the measured text plus
    // 0.6 of the text size at either side.
    const PixelRect rect{topLeft.x, topLeft.y - size * 1.7f, width, size * 1.7f};
    layer.FillRoundedRect(rect, size * 0.5f, kTag);
    layer.DrawTextInRect(text, rect, style, {0.5f, 0.5f});
    return rect;
}

// The made-up product: a bottle of berry soda in front of a sun.
void DrawBottle(Layer2D& layer, Vector2 foot, float height) {
    // The picture is laid out in hundredths of the height, from the foot's centre upwards: at
    // height 200 one unit is 2 pixels and the body is 68 by 124. Painting runs back to front, the
    // sun first.
    const float u = height / 100.0f;
    layer.FillCircle({foot.x, foot.y + 62.0f * u}, 42.0f * u, Color(1.0f, 0.93f, 0.55f, 1.0f));
    const PixelRect body{foot.x - 17.0f * u, foot.y, 34.0f * u, 62.0f * u};
    layer.FillRoundedRect(body, 10.0f * u, kBerry);
    // The neck starts at 56, below the body's top at 62, and the cap at 84, below the neck's end
    // at 86; the overlaps leave no gap at the rounded corners.
    layer.FillRect({foot.x - 8.0f * u, foot.y + 56.0f * u, 16.0f * u, 30.0f * u}, kBerry);
    layer.FillRoundedRect({foot.x - 10.0f * u, foot.y + 84.0f * u, 20.0f * u, 9.0f * u}, 3.0f * u,
                          kBerryDark);
    layer.FillRect({body.x, foot.y + 18.0f * u, body.width, 24.0f * u}, kCream);
    layer.FillCircle({foot.x, foot.y + 30.0f * u}, 7.0f * u, kBerry);
    // Bubbles.
    layer.FillCircle({foot.x + 26.0f * u, foot.y + 70.0f * u}, 3.5f * u, kWhite);
    layer.FillCircle({foot.x + 33.0f * u, foot.y + 82.0f * u}, 2.5f * u, kWhite);
    layer.FillCircle({foot.x - 28.0f * u, foot.y + 76.0f * u}, 3.0f * u, kWhite);
}

void DrawCard(Layer2D& layer, const AdMediationStandIn::Overlay& overlay, float w, float h,
              const PixelRect& safe) {
    // One unit is a pixel of the 400-wide phone; a landscape window is as tall as it needs.
    const float u = std::min(w / 400.0f, h / 600.0f);
    // The background fills the whole window, while the text and the bottle are placed by the safe
    // area.
    FillGradient(layer, {0.0f, 0.0f, w, h}, kSkyTop, kSkyBottom);
    const float margin = 14.0f * u;
    const float top = safe.y + safe.height - margin;
    DrawTag(layer, "Advertisement", {safe.x + margin, top}, 14.0f * u);

    // The product, centred in the safe area.
    const float mid = safe.x + safe.width * 0.5f;
    // The second limit shrinks the bottle when the safe area is short, so that it stays in the
    // upper half above the foot.
    const float bottle = std::min(200.0f * u, safe.height * 0.34f);
    const float foot = safe.y + safe.height * 0.5f + 10.0f * u;
    DrawBottle(layer, {mid, foot}, bottle);

    TextStyle title;
    title.size = 38.0f * u;
    title.bold = true;
    title.color = kBerryDark;
    const float textWidth = std::min(safe.width - 2.0f * margin, 360.0f * u);
    // Only x and width of this rectangle are used; each text below sets its own height, measured
    // down from the bottle's foot.
    const PixelRect text{mid - textWidth * 0.5f, 0.0f, textWidth, 0.0f};
    layer.DrawTextInRect("Cloudberry Fizz", {text.x, foot - 56.0f * u, text.width, 48.0f * u}, title,
                         {0.5f, 0.5f});
    TextStyle line;
    line.size = 19.0f * u;
    line.color = kInk;
    layer.DrawTextInRect(
        Wrap(layer, "Sparkling berry soda. Tastes like the first day of the holidays.", line, textWidth),
        {text.x, foot - 120.0f * u, text.width, 60.0f * u}, line, {0.5f, 0.5f});
    // The call to action is part of the picture: taps on it do nothing.
    TextStyle cta;
    cta.size = 20.0f * u;
    cta.bold = true;
    cta.color = kWhite;
    const PixelRect pill{mid - 105.0f * u, foot - 186.0f * u, 210.0f * u, 46.0f * u};
    layer.FillRoundedRect(pill, 23.0f * u, kBerry);
    layer.DrawTextInRect("Find it in shops", pill, cta, {0.5f, 0.5f});
    TextStyle small;
    small.size = 12.0f * u;
    small.color = Color(0.3f, 0.22f, 0.2f, 0.9f);
    layer.DrawTextInRect("Sponsored. Not part of the game. Cloudberry Fizz is made up.",
                         {safe.x, safe.y + margin, safe.width, 20.0f * u}, small, {0.5f, 0.0f});

    // The countdown, then the close button, top right.
    if (overlay.secondsUntilClose > 0.0f) {
        const float r = 20.0f * u;
        const Vector2 c(safe.x + safe.width - margin - r, top - r);
        layer.FillCircle(c, r, kTag);
        TextStyle count;
        count.size = 20.0f * u;
        count.bold = true;
        count.color = kWhite;
        // Rounded up, so 4.2 seconds reads 5 and the last fraction still reads 1; a 0 is never
        // shown.
        const int seconds = static_cast<int>(std::ceil(overlay.secondsUntilClose));
        layer.DrawTextInRect(std::to_string(seconds), {c.x - r, c.y - r, 2.0f * r, 2.0f * r}, count,
                             {0.5f, 0.5f});
        TextStyle note = small;
        note.size = 14.0f * u;
        note.bold = true;
        note.color = kInk;
        const char* what = overlay.kind == Kind::Rewarded ? "Reward in" : "Close in";
        // The box ends 10 units left of the disc and the text is set against that end, so both
        // captions sit beside the number.
        layer.DrawTextInRect(what, {c.x - r - 150.0f * u, c.y - r, 140.0f * u, 2.0f * r}, note, {1.0f, 0.5f});
    } else if (HasArea(overlay.closeButton)) {
        const PixelRect& button = overlay.closeButton;
        const Vector2 c = Centre(button);
        // The circle fits the shorter side of the reported rectangle. For a 40 by 40 button the
        // radius is 20, the dark disc inside is 17.6, which leaves a white rim, and the cross
        // reaches 7.2 from the centre on each axis.
        const float r = std::min(button.width, button.height) * 0.5f;
        layer.FillCircle(c, r, kWhite);
        layer.FillCircle(c, r * 0.88f, kInk);
        const float arm = r * 0.36f;
        const float thick = std::max(2.0f, r * 0.16f);
        FillBar(layer, {c.x - arm, c.y - arm}, {c.x + arm, c.y + arm}, thick, kWhite);
        FillBar(layer, {c.x - arm, c.y + arm}, {c.x + arm, c.y - arm}, thick, kWhite);
    }
    // This strip begins 24 units above the margin, clear of the small print, which takes the 20
    // units from the margin up. Its wording turns on the same test as the countdown, so the two
    // change together.
    if (overlay.kind == Kind::Rewarded) {
        TextStyle reward = title;
        reward.size = 18.0f * u;
        reward.color = kInk;
        const char* text = overlay.secondsUntilClose > 0.0f ? "Watch to the end for your reward"
                                                            : "Reward earned: close the ad to collect it";
        layer.DrawTextInRect(Wrap(layer, text, reward, safe.width - 2.0f * margin),
                             {safe.x, safe.y + margin + 24.0f * u, safe.width, 44.0f * u}, reward,
                             {0.5f, 0.5f});
    }
}

void DrawButton(Layer2D& layer, const PixelRect& rect, std::string_view text, bool primary, float u) {
    if (!HasArea(rect)) return;
    // Never more than half the height, so a low button becomes a pill with fully round ends.
    const float radius = std::min(rect.height * 0.5f, 12.0f * u);
    if (primary) {
        layer.FillRoundedRect(rect, radius, Color(0.16f, 0.42f, 0.86f, 1.0f));
    } else {
        // The border is a grey shape with a lighter one inset on top. At u = 1 and a height of 44,
        // the radius is 12, the edge 2 and the inner radius 10, which keeps the rim even around
        // the corners; it is held at 0 when the edge is wider than the radius.
        layer.FillRoundedRect(rect, radius, Color(0.55f, 0.58f, 0.64f, 1.0f));
        const float edge = std::max(1.0f, 2.0f * u);
        layer.FillRoundedRect({rect.x + edge, rect.y + edge, rect.width - 2 * edge, rect.height - 2 * edge},
                              std::max(0.0f, radius - edge), Color(0.96f, 0.96f, 0.97f, 1.0f));
    }
    TextStyle style;
    style.size = std::min(20.0f * u, rect.height * 0.45f);
    style.bold = true;
    style.color = primary ? kWhite : Color(0.2f, 0.22f, 0.26f, 1.0f);
    layer.DrawTextInRect(text, rect, style, {0.5f, 0.5f});
}

void DrawConsent(Layer2D& layer, const AdMediationStandIn::Overlay& overlay, float w, float h) {
    const float u = std::min(w / 400.0f, h / 600.0f);
    // The game stays in sight, dimmed: the question is the ad service's, asked over it.
    layer.FillRect({0.0f, 0.0f, w, h}, Color(0.0f, 0.0f, 0.0f, 0.62f));
    const PixelRect& a = overlay.acceptButton;
    const PixelRect& d = overlay.declineButton;
    // The panel is built around the two reported buttons, whichever way they are arranged: first
    // their common bounds, then the width, then the height once the question has been wrapped and
    // measured.
    float left = std::min(a.x, d.x);
    float right = std::max(a.x + a.width, d.x + d.width);
    const float buttonsBottom = std::min(a.y, d.y);
    const float buttonsTop = std::max(a.y + a.height, d.y + d.height);
    const float pad = 18.0f * u;
    // Wide enough for the buttons with padding and at least 340 units, but leaving 8 units at each
    // side of the window. In a 400-wide window at u = 1, buttons from 40 to 360 ask for 356, which
    // fits within 384.
    const float panelWidth = std::min(w - 2.0f * 8.0f * u, std::max(right - left + 2.0f * pad, 340.0f * u));
    const float mid = (left + right) * 0.5f;
    // Centred on the buttons, then pushed back inside the window. The inner max keeps the upper
    // bound from falling below 0, as std::clamp needs ordered bounds.
    left = std::clamp(mid - panelWidth * 0.5f, 0.0f, std::max(0.0f, w - panelWidth));
    TextStyle body;
    body.size = 16.0f * u;
    body.color = Color(0.2f, 0.22f, 0.26f, 1.0f);
    const std::string question =
        Wrap(layer,
             "The game is free thanks to ads. May our ad partners use data from this "
             "device to show you ads picked for you? If you decline you still see ads, "
             "only less personal ones.",
             body, panelWidth - 2.0f * pad);
    // Measured after wrapping, because the number of lines decides how far the panel reaches above
    // the buttons.
    const TextMetrics measured = layer.MeasureText(question, body);
    const float titleHeight = 34.0f * u;
    // The line where the question ends and the title begins. With buttons from 100 to 144, a
    // question 80 high and u = 1 it is 252, so the panel runs from 82 to 304.
    const float textTop = buttonsTop + pad + measured.height + 10.0f * u;
    const PixelRect panel{left, buttonsBottom - pad, panelWidth,
                          textTop + titleHeight + pad - (buttonsBottom - pad)};
    layer.FillRoundedRect(
        {panel.x - 2.0f * u, panel.y - 2.0f * u, panel.width + 4.0f * u, panel.height + 4.0f * u}, 16.0f * u,
        Color(0.0f, 0.0f, 0.0f, 0.25f));
    layer.FillRoundedRect(panel, 14.0f * u, kWhite);
    TextStyle title;
    title.size = 22.0f * u;
    title.bold = true;
    title.color = Color(0.1f, 0.11f, 0.14f, 1.0f);
    layer.DrawTextInRect("Ads picked for you?",
                         {panel.x + pad, textTop, panel.width - 2.0f * pad, titleHeight}, title,
                         {0.0f, 0.5f});
    layer.DrawTextInRect(
        question, {panel.x + pad, buttonsTop + pad, panel.width - 2.0f * pad, measured.height + 10.0f * u},
        body, {0.0f, 1.0f});
    // Drawn last, since the panel would otherwise cover them.
    DrawButton(layer, a, "Accept", true, u);
    DrawButton(layer, d, "Decline", false, u);
}

void DrawBanner(Layer2D& layer, const PixelRect& banner, const Color& background) {
    // All sizes in the banner are fractions of its height, so it scales as one piece.
    const float bh = banner.height;
    layer.FillRect(banner, background);
    // A hairline along the top edge, at least one pixel so that it survives on a low banner.
    layer.FillRect(
        {banner.x, banner.y + bh - std::max(1.0f, bh * 0.02f), banner.width, std::max(1.0f, bh * 0.02f)},
        Color(0.6f, 0.6f, 0.62f, 1.0f));
    layer.PushClip(banner);
    // The advert keeps a phone banner's proportions, centred on a wide screen.
    const float contentWidth = std::min(banner.width, bh * 8.0f);
    const PixelRect content{banner.x + (banner.width - contentWidth) * 0.5f, banner.y, contentWidth, bh};
    const float pad = bh * 0.16f;
    // The little "Ad" mark, then the product and its button.
    TextStyle mark;
    mark.size = bh * 0.22f;
    mark.bold = true;
    mark.color = kInk;
    const PixelRect markRect{content.x + pad * 0.5f, banner.y + bh - pad * 0.4f - bh * 0.3f, bh * 0.44f,
                             bh * 0.3f};
    layer.FillRoundedRect(markRect, bh * 0.06f, Color(1.0f, 0.8f, 0.2f, 1.0f));
    layer.DrawTextInRect("Ad", markRect, mark, {0.5f, 0.5f});
    const float icon = bh - 2.0f * pad;
    const PixelRect iconRect{markRect.x + markRect.width + pad, banner.y + pad, icon, icon};
    layer.FillRoundedRect(iconRect, icon * 0.22f, kBerry);
    layer.FillCircle(Centre(iconRect), icon * 0.22f, kCream);
    // The share of the width keeps the button from crowding out the text on a narrow banner: at
    // 320 by 50 it is 70.4 wide instead of 85.
    const float buttonWidth = std::min(bh * 1.7f, content.width * 0.22f);
    const PixelRect button{content.x + content.width - pad - buttonWidth, banner.y + bh * 0.22f, buttonWidth,
                           bh * 0.56f};
    layer.FillRoundedRect(button, button.height * 0.5f, kBerry);
    TextStyle open;
    open.size = bh * 0.28f;
    open.bold = true;
    open.color = kWhite;
    layer.DrawTextInRect("Open", button, open, {0.5f, 0.5f});
    const float textX = iconRect.x + iconRect.width + pad;
    // The text takes what is left between icon and button. At 320 by 50 it runs from 76 to 233.6;
    // when nothing is left the width stops at 0 instead of going negative.
    const PixelRect text{textX, banner.y, std::max(0.0f, button.x - pad - textX), bh};
    TextStyle name;
    name.size = bh * 0.3f;
    name.bold = true;
    name.color = kInk;
    TextStyle line = name;
    line.bold = false;
    line.size = bh * 0.24f;
    line.color = Color(0.35f, 0.33f, 0.35f, 1.0f);
    // Keeps a long name from running over the button.
    layer.PushClip(text);
    layer.DrawTextInRect("Cloudberry Fizz", {text.x, banner.y + bh * 0.5f, text.width, bh * 0.42f}, name,
                         {0.0f, 0.5f});
    layer.DrawTextInRect("Sparkling berry soda", {text.x, banner.y + bh * 0.1f, text.width, bh * 0.4f}, line,
                         {0.0f, 0.5f});
    // One pop for the text and one for the banner; without both, whatever is painted next would
    // stay clipped.
    layer.PopClip();
    layer.PopClip();
}

}  // namespace

AdScreens::View AdScreens::Current() {
    View view;
    if (const AdMediationStandIn* ads = AdMediationStandIn::Installed()) {
        view.overlay = ads->CurrentOverlay();
        view.banner = ads->BannerRect();
        view.bannerBackground = ads->BannerBackground();
    }
    return view;
}

// Works from the View and sizes it is given and asks no globals, so a caller can paint any state
// at any size.
void AdScreens::Draw(Layer2D& layer, const View& view, int width, int height, const PixelRect& safe) {
    const float w = float(width);
    const float h = float(height);
    // The banner sits under a card: on a phone the card is a screen of its own.
    if (view.banner && HasArea(*view.banner)) DrawBanner(layer, *view.banner, view.bannerBackground);
    switch (view.overlay.kind) {
        case Kind::None:
            break;
        case Kind::Consent:
            DrawConsent(layer, view.overlay, w, h);
            break;
        case Kind::Interstitial:
        case Kind::Rewarded:
            DrawCard(layer, view.overlay, w, h, safe);
            break;
    }
}

int AdScreens::AddOverlay(Layer2D& layer) {
    // Over the game and its interface; the phone's cut-outs (the top order) stay over the ads,
    // as the glass of a phone would, and a fatal error's message over everything of the game.
    return layer.AddPainter(std::numeric_limits<int>::max() - 2, [](Layer2D& l) {
        // State, window size and safe area are read at each paint, so a resize or a new ad shows
        // without registering again. The painter captures nothing and draws on the layer it is
        // handed.
        Draw(l, Current(), Screen::Width(), Screen::Height(), Screen::SafeArea());
    });
}

}  // namespace engine
