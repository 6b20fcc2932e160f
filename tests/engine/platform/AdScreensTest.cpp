#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AdScreens.h"
#include "engine/render/gl/Layer2D.h"
#include "engine/services/AdMediation.h"
#include "tests/support/EngineTest.h"

namespace test {
namespace {

using engine::AdScreens;
using engine::Color;
using engine::Layer2D;
using engine::PixelRect;
using engine::Vector2;
using Kind = engine::AdMediationStandIn::Overlay::Kind;

struct ScreenShape {
    const char* name;
    int width, height;
    PixelRect safe;
};
// The desktop window and the phone (its notch and home bar cut off the safe area).
const ScreenShape kShapes[] = {
    {"window", 1280, 720, {0, 0, 1280, 720}},
    {"phone", 400, 866, {0, 26, 400, 788}},
};

bool Inside(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    auto cross = [](Vector2 o, Vector2 u, Vector2 v) {
        return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
    };
    const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

class AdScreensTest : public EngineTest {
protected:
    // Records one frame of `view` drawn on `shape`.
    const engine::DrawList2D& Draw(const AdScreens::View& view, const ScreenShape& shape) {
        Layer2D& layer = Layer2D::Get();
        if (_painter) layer.RemovePainter(_painter);
        _painter = layer.AddPainter(0, [view, shape](Layer2D& l) {
            AdScreens::Draw(l, view, shape.width, shape.height, shape.safe);
        });
        return layer.Record();
    }
    // How many drawn triangles cover `point`, leaving out the first `skip` (a backdrop).
    static int Covering(const engine::DrawList2D& list, Vector2 point, std::size_t skip = 0) {
        int count = 0;
        for (std::size_t i = skip * 3; i + 2 < list.indices.size(); i += 3) {
            const auto& v = list.vertices;
            if (Inside(point, v[list.indices[i]].position, v[list.indices[i + 1]].position,
                       v[list.indices[i + 2]].position)) {
                ++count;
            }
        }
        return count;
    }
    // The first two triangles, as one rectangle: its box and its colours' lowest alpha.
    static std::pair<PixelRect, int> FirstQuad(const engine::DrawList2D& list) {
        Vector2 lo(1e9f), hi(-1e9f);
        int alpha = 255;
        for (std::size_t i = 0; i < 6 && i < list.indices.size(); ++i) {
            const auto& v = list.vertices[list.indices[i]];
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            alpha = std::min<int>(alpha, v.color.a);
        }
        return {{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, alpha};
    }
    static Vector2 Centre(const PixelRect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

    int _painter = 0;
};

TEST_F(AdScreensTest, NothingUpDrawsNothing) {
    for (const ScreenShape& shape : kShapes) {
        EXPECT_TRUE(Draw(AdScreens::View{}, shape).Empty()) << shape.name;
    }
    // The painter the desktop adds, with the service the game starts with (no ads asked for).
    engine::AdMediation::Install(nullptr);
    Layer2D& layer = Layer2D::Get();
    const int painter = AdScreens::AddOverlay(layer);
    EXPECT_TRUE(layer.Record().Empty());
    layer.RemovePainter(painter);
}

TEST_F(AdScreensTest, CardHidesTheGameAndItsCloseButtonComesAfterTheCountdown) {
    for (const Kind kind : {Kind::Interstitial, Kind::Rewarded}) {
        for (const ScreenShape& shape : kShapes) {
            SCOPED_TRACE(std::string(shape.name) + (kind == Kind::Rewarded ? " rewarded" : " interstitial"));
            // A close button put where the card draws nothing else, low on the left.
            const PixelRect close{shape.safe.x + 4, shape.safe.y + shape.safe.height * 0.3f, 44, 44};
            AdScreens::View view;
            view.overlay.kind = kind;
            view.overlay.secondsUntilClose = 3.5f;
            view.overlay.closeButton = close;
            const auto& counting = Draw(view, shape);
            // Opaque, over the whole screen.
            const auto [backdrop, alpha] = FirstQuad(counting);
            EXPECT_EQ(backdrop, (PixelRect{0, 0, float(shape.width), float(shape.height)}));
            EXPECT_EQ(alpha, 255);
            EXPECT_EQ(Covering(counting, Centre(close), 2), 0) << "no close button during the countdown";

            view.overlay.secondsUntilClose = 0.0f;
            const auto& closable = Draw(view, shape);
            EXPECT_GE(Covering(closable, Centre(close), 2), 2) << "the button and its cross";
            // Moved, the button follows the place the stand-in takes the tap at.
            view.overlay.closeButton.x += 200;
            const auto& moved = Draw(view, shape);
            EXPECT_EQ(Covering(moved, Centre(close), 2), 0);
            EXPECT_GE(Covering(moved, Centre(view.overlay.closeButton), 2), 2);
        }
    }
}

TEST_F(AdScreensTest, ConsentDialogDrawsBothButtonsWhereTheyAreTaken) {
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        AdScreens::View view;
        view.overlay.kind = Kind::Consent;
        const float y = shape.height * 0.3f;
        view.overlay.declineButton = {shape.width * 0.5f - 150, y, 140, 48};
        view.overlay.acceptButton = {shape.width * 0.5f + 10, y, 140, 48};
        const auto& list = Draw(view, shape);
        // The game stays in sight, dimmed.
        const auto [backdrop, alpha] = FirstQuad(list);
        EXPECT_EQ(backdrop, (PixelRect{0, 0, float(shape.width), float(shape.height)}));
        EXPECT_GT(alpha, 0);
        EXPECT_LT(alpha, 255);
        // Each button is drawn where it is; the panel around them, not beyond the screen.
        for (const PixelRect& button : {view.overlay.acceptButton, view.overlay.declineButton}) {
            EXPECT_GE(Covering(list, {button.x + 3, button.y + 3}, 2), 2);
        }
        EXPECT_EQ(Covering(list, {shape.width * 0.5f, y - 60}, 2), 0) << "the panel ends below the buttons";
        EXPECT_GE(Covering(list, {shape.width * 0.5f, y + 100}, 2), 1) << "the question above them";
    }
}

TEST_F(AdScreensTest, BannerFillsItsRectOnlyAndGoesUnderACard) {
    for (const ScreenShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        AdScreens::View view;
        view.banner = PixelRect{0, shape.safe.y, float(shape.width), 50};
        view.bannerBackground = Color(1, 1, 1, 1);
        const auto& list = Draw(view, shape);
        const auto [strip, alpha] = FirstQuad(list);
        EXPECT_EQ(strip, *view.banner);
        EXPECT_EQ(alpha, 255);
        EXPECT_EQ(list.vertices[list.indices[0]].color, engine::Color32(255, 255, 255, 255));
        // Everything drawn stays in the strip (text is clipped to it).
        for (const auto& batch : list.batches) {
            if (batch.clipped) {
                EXPECT_GE(batch.clip.y, view.banner->y);
                EXPECT_LE(batch.clip.y + batch.clip.height, view.banner->y + view.banner->height);
                continue;
            }
            for (std::uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i) {
                const Vector2 p = list.vertices[list.indices[i]].position;
                EXPECT_GE(p.y, view.banner->y - 0.5f);
                EXPECT_LE(p.y, view.banner->y + view.banner->height + 0.5f);
            }
        }
        EXPECT_EQ(Covering(list, {shape.width * 0.5f, shape.safe.y + 80}), 0);
        // An interstitial covers it: drawn after it, over the whole screen.
        view.overlay.kind = Kind::Interstitial;
        view.overlay.secondsUntilClose = 2.0f;
        const auto& card = Draw(view, shape);
        EXPECT_EQ(FirstQuad(card).first, *view.banner);
        EXPECT_GE(Covering(card, {shape.width * 0.5f, shape.height * 0.9f}), 1);
    }
}

}  // namespace
}  // namespace test
