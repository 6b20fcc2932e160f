/*
 * Checks the 2D layer on two levels: the recorded draw list of batches, indices and vertices, and
 * the pixels of a rendered frame. A test either registers painters, which Record or Draw then
 * runs, or calls the drawing methods directly and reads List(). Both routes go through the one
 * shared object behind Layer2D::Get(), so painters, clips and draws left in it can reach later
 * steps. Tests that need glyphs skip themselves when the fonts are not available.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/gl/FontCache.h"
#include "engine/render/gl/Layer2D.h"
#include "tests/engine/render/gl/GlSceneFixture.h"

namespace test {

using engine::Color;
using engine::Color32;
using engine::Layer2D;
using engine::PixelRect;
using engine::TextStyle;
using engine::Vector2;

// The layer alone: plain data, no window.
class Layer2DTest : public EngineTest {
protected:
    Layer2D& layer() { return Layer2D::Get(); }
    // The box around the vertices of one batch.
    static PixelRect Extent(const engine::DrawList2D& list, const engine::Batch2D& batch) {
        // The start values are inverted, so the first vertex replaces both. A batch without
        // indices would keep them and give a box of negative size.
        Vector2 lo(1e9f), hi(-1e9f);
        // A batch knows its range of indices, not of vertices, so each position is looked up
        // through the index array.
        for (std::uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i) {
            lo = glm::min(lo, list.vertices[list.indices[i]].position);
            hi = glm::max(hi, list.vertices[list.indices[i]].position);
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
};

// Five batches are expected: the three plain shapes together, the picture, the first clip, the
// nested clip, and the last rectangle once both clips are gone.
TEST_F(Layer2DTest, DrawsMergeIntoBatchesUntilTextureOrClipChanges) {
    auto picture = std::make_shared<engine::Texture>("picture", 4, 4);
    picture->Fill(Color32(255, 255, 255));
    layer().AddPainter(0, [&](Layer2D& l) {
        l.FillRect({0, 0, 10, 10}, Color(1, 0, 0));
        l.FillRoundedRect({20, 0, 40, 20}, 6, Color(0, 1, 0));  // the shapes share one picture
        l.FillCircle({80, 10}, 8, Color(0, 0, 1));
        l.DrawTexture({0, 30, 10, 10}, picture);  // another picture: a new batch
        l.PushClip({0, 0, 50, 50});
        l.FillRect({0, 0, 100, 100}, Color(1, 1, 1));  // clipped: a new batch
        // This clip spans 25 to 125 and the outer one 0 to 50 on both axes, so 25 to 50 is left:
        // the {25, 25, 25, 25} expected below.
        l.PushClip({25, 25, 100, 100});
        l.FillRect({0, 0, 100, 100}, Color(1, 1, 1));  // clipped to the intersection
        l.PopClip();
        l.PopClip();
        l.FillRect({0, 0, 5, 5}, Color(1, 1, 1));
    });
    const auto& list = layer().Record();
    // An assertion and not an expectation, because the lines below index into the batches.
    ASSERT_EQ(list.batches.size(), 5u);
    // Six indices for each quad: one quad for the rectangle, nine for the sliced rounded rectangle
    // and one for the circle, 66 in all.
    EXPECT_EQ(list.batches[0].indexCount, 6u + 9 * 6 + 6);
    EXPECT_EQ(list.batches[1].texture, picture);
    EXPECT_FALSE(list.batches[1].clipped);
    EXPECT_TRUE(list.batches[2].clipped);
    EXPECT_EQ(list.batches[2].clip, (PixelRect{0, 0, 50, 50}));
    EXPECT_EQ(list.batches[3].clip, (PixelRect{25, 25, 25, 25}));
    EXPECT_FALSE(list.batches[4].clipped);
}

// Painters run by ascending order number, and those with equal numbers in the order they were
// added, which is why "five" comes before "five again".
TEST_F(Layer2DTest, PaintersRunInOrderAndOneThatThrowsDoesNotStopTheOthers) {
    std::vector<std::string> order;
    layer().AddPainter(5, [&](Layer2D&) { order.push_back("five"); });
    const int removed = layer().AddPainter(1, [&](Layer2D&) { order.push_back("gone"); });
    layer().AddPainter(-3, [&](Layer2D&) {
        order.push_back("minus three");
        throw std::runtime_error("no paint left");
    });
    layer().AddPainter(5, [&](Layer2D& l) {
        order.push_back("five again");
        l.PushClip({0, 0, 1, 1});  // left open
    });
    layer().RemovePainter(removed);
    // The capture has to exist before Record, since both messages are logged while the painters
    // run.
    engine::LogCapture log;
    layer().Record();
    EXPECT_EQ(order, (std::vector<std::string>{"minus three", "five", "five again"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no paint left"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "left a clip"));
    // The open clip was closed for the painter: the next frame's first draw is not clipped.
    layer().FillRect({0, 0, 1, 1}, Color(1, 1, 1));
    EXPECT_FALSE(layer().List().batches.back().clipped);
}

// A sliced sprite is a grid of three by three cells with corners of fixed size. When two corners
// do not fit in the width of 40, each gets 20 and the middle column has no width left, so 2
// columns by 3 rows give 6 quads.
TEST_F(Layer2DTest, SlicedCornersKeepTheirSizeAndShrinkToFit) {
    const auto& sprite = *layer().RoundedRectSprite();
    const float border = layer().RoundedRectBorder();
    struct Case {
        PixelRect rect;
        float scale;
        float cornerWidth;  // the lower-left cell's width on screen
        std::size_t quads;
    };
    const Case cases[] = {
        {{0, 0, 300, 100}, 1.0f, border, 9},
        {{0, 0, 300, 100}, 0.5f, border * 0.5f, 9},
        // Two borders wider than the rectangle share it, and the middle column is gone.
        {{0, 0, 40, 100}, 1.0f, 20.0f, 6},
    };
    for (const Case& c : cases) {
        // Without this the indices of the previous case would still be in the list and the count
        // below would add up.
        layer().Clear();
        layer().DrawSliced(c.rect, sprite, engine::Vector4(border), Color(1, 1, 1), c.scale);
        const auto& list = layer().List();
        ASSERT_EQ(list.indices.size(), 6 * c.quads);
        // The first two vertices are the two ends of the first cell's lower edge, so their
        // distance is the corner's width.
        EXPECT_FLOAT_EQ(list.vertices[1].position.x - list.vertices[0].position.x, c.cornerWidth);
        // However the corners shrink, the outer box has to stay exactly the rectangle asked for.
        EXPECT_EQ(Extent(list, list.batches[0]), c.rect);
    }
}

// The clip is pushed outside the world block on purpose: the plane's batch must come out unclipped
// although a clip is open around it.
TEST_F(Layer2DTest, WorldPlanesCarryTheirMatrixAndIgnoreClips) {
    layer().PushClip({0, 0, 10, 10});
    layer().BeginWorld(Layer2D::FacingCamera({1, 2, 3}, 0.01f), false);
    layer().FillRect({-5, -5, 10, 10}, Color(1, 1, 1));
    layer().EndWorld();
    layer().PopClip();
    const auto& list = layer().List();
    ASSERT_EQ(list.batches.size(), 1u);
    // The batch holds an index into the list's matrices, not the matrix itself.
    EXPECT_EQ(list.batches[0].world, 0);
    EXPECT_FALSE(list.batches[0].clipped);
    EXPECT_FALSE(list.batches[0].depthTest);
    // Without a camera the plane faces -Z, its pixel (0, 0) at the position.
    const engine::Vector4 origin = list.worlds[0] * engine::Vector4(0, 0, 0, 1);
    // At 0.01 units a pixel, 100 pixels to the right are 1 unit, so x goes from 1 to 2.
    const engine::Vector4 right = list.worlds[0] * engine::Vector4(100, 0, 0, 1);
    EXPECT_FLOAT_EQ(origin.x, 1.0f);
    EXPECT_FLOAT_EQ(origin.z, 3.0f);
    EXPECT_FLOAT_EQ(right.x, 2.0f);
}

TEST_F(Layer2DTest, TextMeasures) {
    if (!layer().Fonts().Available()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    TextStyle style;
    style.size = 20;
    const auto one = layer().MeasureText("Motel", style);
    const auto two = layer().MeasureText("Motel\nMotel 2", style);
    EXPECT_GT(one.width, 40.0f);
    EXPECT_EQ(one.lines, 1);
    // One line is ascent plus descent high, and a further line adds one line height.
    EXPECT_FLOAT_EQ(one.height, one.ascent + one.descent);
    EXPECT_EQ(two.lines, 2);
    EXPECT_FLOAT_EQ(two.height, one.height + one.lineHeight);
    // The width of a text is that of its widest line, here the second.
    EXPECT_FLOAT_EQ(two.width, layer().MeasureAdvance("Motel 2", style));
    EXPECT_FLOAT_EQ(layer().MeasureText("", style).width, 0.0f);
    // Twice the size, about twice as wide; bold wider still.
    TextStyle big = style;
    big.size = 40;
    // The tolerance is a tenth of the single width, so the doubled width may be off by 5 percent.
    EXPECT_NEAR(layer().MeasureText("Motel", big).width, 2.0f * one.width, 0.1f * one.width);
    TextStyle bold = style;
    bold.bold = true;
    EXPECT_GT(layer().MeasureText("Motel", bold).width, one.width);
    // Text that is not valid UTF-8 still measures (as replacement marks), one per bad byte.
    EXPECT_GT(layer().MeasureText("\xff\xfe", style).width, 0.0f);
}

TEST_F(Layer2DTest, UnknownFontFallsBackWithOneWarning) {
    if (!layer().Fonts().Available()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    engine::LogCapture log;
    TextStyle style;
    style.size = 20;
    // Measured with the default font first, as the width the unknown font has to fall back to.
    const float expected = layer().MeasureText("Bed", style).width;
    style.font = "NoSuchFont";
    EXPECT_FLOAT_EQ(layer().MeasureText("Bed", style).width, expected);
    layer().MeasureText("Bed again", style);
    // Two different texts were measured with the unknown name, so the warning is tied to the font
    // and not to the call.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NoSuchFont"));
}

TEST_F(Layer2DTest, GlyphsAreRasterisedOnce) {
    if (!layer().Fonts().Available()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    TextStyle style;
    style.size = 18;
    layer().DrawText("money 1,250", {0, 0}, style);
    const std::size_t glyphs = layer().Fonts().GlyphCount();
    const auto version = layer().Fonts().Pages().at(0)->Version();
    // The same characters in another order: neither the glyph count nor the page's version may
    // move, or a glyph was drawn into the page again.
    layer().DrawText("1,250 money", {0, 40}, style);
    EXPECT_EQ(layer().Fonts().GlyphCount(), glyphs);
    EXPECT_EQ(layer().Fonts().Pages().at(0)->Version(), version);
    style.size = 19;  // another size is another set of pictures
    layer().DrawText("m", {0, 80}, style);
    EXPECT_EQ(layer().Fonts().GlyphCount(), glyphs + 1);
}

// On screen: what the layer draws lands on the pixels it says.
class Layer2DOnScreenTest : public GlSceneTest {};

TEST_F(Layer2DOnScreenTest, QuadsCoverExactlyTheirPixels) {
    struct Case {
        PixelRect rect;
        std::optional<PixelRect> clip;
        int covered;
    };
    // The third rectangle fills the screen, so its clip of 20 by 5 decides. The last one spans -50
    // to 10 on both axes and leaves 10 by 10 visible.
    const std::vector<Case> cases = {
        {{0, 0, kWidth / 2.0f, kHeight},
         std::nullopt,
         kWidth / 2 * kHeight},  // half the width, half the screen
        {{10, 20, 30, 40}, std::nullopt, 30 * 40},
        {{0, 0, kWidth, kHeight}, PixelRect{10, 10, 20, 5}, 20 * 5},
        {{-50, -50, 60, 60}, std::nullopt, 10 * 10},  // partly off screen
    };
    for (const Case& c : cases) {
        // Each case gets a new engine and runs the fixture's setup by hand, so that the previous
        // case's painter adds no pixels to this count.
        StartEngine({});
        SetUp();
        Layer2D::Get().AddPainter(0, [&](Layer2D& l) {
            if (c.clip) l.PushClip(*c.clip);
            l.FillRect(c.rect, Color(1, 0, 1));
            if (c.clip) l.PopClip();
        });
        Draw();
        EXPECT_EQ(Count(0, 0, width, height, [](Color32 px) { return Near(px, Color32(255, 0, 255)); }),
                  c.covered);
    }
}

TEST_F(Layer2DOnScreenTest, TextLandsInsideItsMeasuredBox) {
    Layer2D& layer = Layer2D::Get();
    if (!layer.Fonts().Available()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    TextStyle style;
    style.size = 24;
    style.color = Color(0, 0, 0);
    const std::string text = "Motel 42";
    const Vector2 baseline(20, 50);
    const auto metrics = layer.MeasureText(text, style);
    layer.AddPainter(0, [&](Layer2D& l) { l.DrawText(text, baseline, style); });
    Draw();
    const int x0 = int(baseline.x), x1 = int(baseline.x + metrics.width);
    // Y grows upwards: the descent lies below the baseline and the ascent above it.
    const int y0 = int(baseline.y - metrics.descent), y1 = int(baseline.y + metrics.ascent);
    // Pixels within 30 of the background count as blank, which leaves out the faintest edges of
    // the glyphs.
    const auto inked = [&](Color32 c) { return !Near(c, Background(), 30); };
    // The upper bounds of Count are exclusive, and the casts above cut off fractions, so one more
    // column and row take in the partly covered edge.
    const int inside = Count(x0, y0, x1 + 1, y1 + 1, inked);
    EXPECT_GT(inside, 120);
    // Equal counts for the whole screen and for the box mean that no ink fell outside it.
    EXPECT_EQ(Count(0, 0, width, height, inked), inside);
    // Glyphs on both ends: the first letter near the start, the last near the end.
    EXPECT_GT(Count(x0, y0, x0 + 8, y1 + 1, inked), 10);
    EXPECT_GT(Count(x1 - 8, y0, x1 + 1, y1 + 1, inked), 10);
}

}  // namespace test
