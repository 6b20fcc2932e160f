/*
 * Checks the geometry and texture coordinates that images leave in the recorded 2D draw list.
 * Placement cases compare a quad with the screen pixels its anchors, pivot and canvas scale should
 * give; later tests cover sprites, kept proportions, partial fills and nine-slice borders. Images
 * are told apart by tint, which survives on the vertices even when a sprite is set, and are then
 * measured by bounding box, area or UV range. Quads are read as consecutive pairs of triangles, so
 * the slicing tests rely on the order in which the pieces are emitted.
 */
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/ui/draw/DrawTest.h"

namespace {

using engine::Color32;
using engine::PixelRect;
using engine::Vector2;
using test::DrawTest;
using test::RectNear;
using namespace test::colors;

// --- where an image lands ------------------------------------------------------------------------

struct PlacementCase {
    std::string name;
    // Screen pixels per canvas unit.
    float scaleFactor;
    // All in canvas units or fractions of the parent. A side is the parent's side times the anchor
    // span, plus sizeDelta, so a negative sizeDelta shrinks a stretched image.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    bool underPanel;  // inside a 400 x 400 panel whose lower left is at canvas (100, 100)
    // In pixels, as x, y, width and height, with y counted upwards from the bottom of the screen.
    PixelRect screen;
};

// Lets GoogleTest print the case by name; it is looked up in the namespace of the case type.
void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

class ImagePlacement : public DrawTest, public ::testing::WithParamInterface<PlacementCase> {};

// The screen is 1000 x 800; a canvas scaled by s is 1000/s x 800/s canvas units.
TEST_P(ImagePlacement, QuadCoversTheRectanglesScreenPixels) {
    const PlacementCase& c = GetParam();
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    canvas->SetScaleFactor(c.scaleFactor);
    engine::Component* parent = canvas;
    if (c.underPanel) parent = Place("panel", canvas, 100, 100, 400, 400);
    auto* object = engine::GameObject::Create("image");
    // The rectangle is set up by hand, because the anchors and pivot are the very things being
    // varied.
    object->GetTransform()->SetParent(parent->GetTransform(), false);
    auto* rect = engine::RectTransform::Ensure(*object);
    rect->SetAnchors(c.anchorMin, c.anchorMax);
    rect->SetPivot(c.pivot);
    rect->SetSizeDelta(c.sizeDelta);
    rect->SetAnchoredPosition(c.anchoredPosition);
    object->AddComponent<engine::Image>()->color = kRed;

    const auto& list = Draw();
    const auto drawn = OfColor(list, kRed32);
    // The count must be exact: BoundsOf alone would not notice a quad that was drawn twice.
    ASSERT_EQ(drawn.size(), 2u) << "one quad";
    EXPECT_TRUE(RectNear(test::BoundsOf(drawn), c.screen));
    EXPECT_EQ(drawn[0].batch->world, -1);
}

// Two cases traced. With scale 2 the canvas is 500 x 400 units: upper_right puts its pivot at
// (490, 390), spans 440 to 490 and 365 to 390, and doubles to (880, 730, 100, 50). The stretched
// panel case takes 400 - 100 = 300 by 400 - 300 = 100 units at (100, 100), which doubles to (200,
// 200, 600, 200).
INSTANTIATE_TEST_SUITE_P(
    Cases, ImagePlacement,
    ::testing::Values(
        PlacementCase{
            "lower_left_anchor", 1, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, false, {10, 20, 100, 50}},
        PlacementCase{"centred",
                      1,
                      {0.5f, 0.5f},
                      {0.5f, 0.5f},
                      {0.5f, 0.5f},
                      {0, 0},
                      {200, 100},
                      false,
                      {400, 350, 200, 100}},
        PlacementCase{"upper_right_at_scale_2",
                      2,
                      {1, 1},
                      {1, 1},
                      {1, 1},
                      {-10, -10},
                      {50, 25},
                      false,
                      {880, 730, 100, 50}},
        PlacementCase{"stretched_at_scale_2",
                      2,
                      {0, 0},
                      {1, 0.5f},
                      {0.5f, 0.5f},
                      {0, 0},
                      {-20, 0},
                      false,
                      {20, 0, 960, 400}},
        PlacementCase{"bottom_centre_at_scale_half",
                      0.5f,
                      {0.5f, 0},
                      {0.5f, 0},
                      {0.5f, 0},
                      {0, 30},
                      {100, 100},
                      false,
                      {475, 15, 50, 50}},
        PlacementCase{"centred_in_a_panel",
                      1,
                      {0.5f, 0.5f},
                      {0.5f, 0.5f},
                      {0.5f, 0.5f},
                      {0, 0},
                      {100, 100},
                      true,
                      {250, 250, 100, 100}},
        PlacementCase{"stretched_in_a_panel_at_scale_2",
                      2,
                      {0, 0},
                      {1, 1},
                      {0, 0},
                      {0, 0},
                      {-100, -300},
                      true,
                      {200, 200, 600, 200}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

class ImageDrawTest : public DrawTest {};

TEST_F(ImageDrawTest, RotationAndScaleOfTheElementReachTheQuad) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    auto* turned = engine::GameObject::Create("turned");
    turned->GetTransform()->SetParent(canvas->GetTransform(), false);
    auto* rect = engine::RectTransform::Ensure(*turned);
    // No anchors or position are given; the expected box shows the image centred on the screen at
    // (500, 400).
    rect->SetSizeDelta({100, 50});
    turned->AddComponent<engine::Image>()->color = kRed;
    turned->GetTransform()->SetLocalEulerAngles({0, 0, 90});

    auto* grown = Block("grown", canvas, 100, 100, 100, 50, kBlue);
    // The anchored position stays (100, 100), so moving the pivot to the middle shifts the image
    // to 50..150 by 75..125 before it is scaled.
    grown->GetRectTransform()->SetPivot({0.5f, 0.5f});
    grown->GetTransform()->SetLocalScale({2, 1, 1});

    const auto& list = Draw();
    // A quarter turn swaps the sides to 50 x 100 around the centre: 500 - 25 = 475 and 400 - 50 =
    // 350. The explicit tolerance absorbs rounding in the rotation.
    EXPECT_TRUE(RectNear(test::BoundsOf(OfColor(list, kRed32)), {475, 350, 50, 100}, 1e-2f));
    // Scaled about its pivot, which sits at (100, 100).
    EXPECT_TRUE(RectNear(test::BoundsOf(OfColor(list, kBlue32)), {0, 75, 200, 50}, 1e-2f));
}

TEST_F(ImageDrawTest, SpriteIsSampledFromItsPartOfTheTextureAndAnImageWithoutOneIsPlainWhite) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    auto texture = std::make_shared<engine::Texture>("icons", 64, 32);
    // The sprite takes pixels 16 to 48 of a 64-pixel-wide texture, so u runs from 16/64 = 0.25 to
    // 48/64 = 0.75, and v covers the full height.
    auto sprite =
        std::make_shared<engine::Sprite>("coin", texture, engine::Rect{16, 0, 32, 32}, Vector2(0.5f));
    Block("pictured", canvas, 0, 0, 100, 100, kRed)->sprite = sprite;
    Block("plain", canvas, 200, 0, 100, 100, kBlue);

    const auto& list = Draw();
    const auto pictured = OfColor(list, kRed32);
    ASSERT_FALSE(pictured.empty());
    EXPECT_EQ(pictured[0].batch->texture, texture);
    // Low starts at the top of the range and high at the bottom, so the first vertex replaces
    // both.
    Vector2 uvLow{1.0f}, uvHigh{0.0f};
    for (const auto& t : pictured) {
        for (const auto& v : t.v) {
            uvLow = glm::min(uvLow, v.uv);
            uvHigh = glm::max(uvHigh, v.uv);
        }
    }
    EXPECT_FLOAT_EQ(uvLow.x, 0.25f);
    EXPECT_FLOAT_EQ(uvHigh.x, 0.75f);
    EXPECT_FLOAT_EQ(uvLow.y, 0.0f);
    EXPECT_FLOAT_EQ(uvHigh.y, 1.0f);

    const auto plain = OfColor(list, kBlue32);
    ASSERT_FALSE(plain.empty());
    // A plain image still has a texture, the layer's white one, so that its colour comes out
    // unchanged.
    EXPECT_EQ(plain[0].batch->texture, Layer().WhiteSprite()->texture);
}

TEST_F(ImageDrawTest, PreservedAspectDrawsTheSpritesProportionsAboutThePivot) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    auto* image = Block("wide", canvas, 100, 100, 100, 100, kRed);
    // Twice as wide as high, so in the 100 x 100 box the width limits it and the height drops to
    // 50.
    image->sprite = MakeSprite("banner", 200, 100);
    image->preserveAspect = true;

    // The pivot is at the lower left here, so the spare 50 pixels are left above the picture.
    EXPECT_TRUE(RectNear(test::BoundsOf(OfColor(Draw(), kRed32)), {100, 100, 100, 50}));
    image->GetRectTransform()->SetPivot({0.5f, 0.5f});
    // Puts the rectangle back where it was after the pivot change. With a centred pivot the spare
    // height is split, 25 below and 25 above.
    image->GetRectTransform()->SetAnchoredPosition({150, 150});
    EXPECT_TRUE(RectNear(test::BoundsOf(OfColor(Draw(), kRed32)), {100, 125, 100, 50}));
}

// --- fills ----------------------------------------------------------------------------------------

struct FillCase {
    std::string name;
    engine::FillMethod method;
    // Its meaning depends on the method: for Horizontal 0 is left and 1 is right, for Vertical 0
    // is the bottom.
    int origin;
    float amount;
    // Share of the full rectangle's area that must be covered, stated apart from amount because a
    // radial amount measures a sweep and not an area.
    float areaFraction;
    // Left empty for the radial cases, where the area alone is compared, and for the empty fill,
    // which has no box.
    std::optional<PixelRect> bounds;  // of the 200 x 100 image at (100, 100), where the fill is a box
};

void PrintTo(const FillCase& c, std::ostream* out) {
    *out << c.name;
}

class ImageFill : public DrawTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, CoversTheFilledPartOfTheRectangle) {
    const FillCase& c = GetParam();
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    auto* image = Block("gauge", canvas, 100, 100, 200, 100, kRed);
    image->type = engine::ImageType::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->SetFillAmount(c.amount);

    const auto drawn = OfColor(Draw(), kRed32);
    // With an amount of 0 the list may hold no red triangle at all; AreaOf then gives 0, so there
    // is no check for emptiness before this.
    EXPECT_NEAR(test::AreaOf(drawn), c.areaFraction * 200 * 100, 1.0f);
    if (c.bounds) {
        EXPECT_TRUE(RectNear(test::BoundsOf(drawn), *c.bounds));
    }
}

using engine::FillMethod;
// A quarter from the right is 0.25 * 200 = 50 wide and starts at 300 - 50 = 250. Half of Radial90
// has to cut along the rectangle's diagonal: a true 45 degree line from a corner of a 200 x 100
// box would split it into a quarter and three quarters, not into halves.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFill,
    ::testing::Values(
        FillCase{"horizontal_half_from_left", FillMethod::Horizontal, 0, 0.5f, 0.5f,
                 PixelRect{100, 100, 100, 100}},
        FillCase{"horizontal_quarter_from_right", FillMethod::Horizontal, 1, 0.25f, 0.25f,
                 PixelRect{250, 100, 50, 100}},
        FillCase{"vertical_half_from_bottom", FillMethod::Vertical, 0, 0.5f, 0.5f,
                 PixelRect{100, 100, 200, 50}},
        FillCase{"vertical_full", FillMethod::Vertical, 1, 1.0f, 1.0f, PixelRect{100, 100, 200, 100}},
        FillCase{"radial360_quarter", FillMethod::Radial360, 0, 0.25f, 0.25f, std::nullopt},
        FillCase{"radial360_three_quarters", FillMethod::Radial360, 2, 0.75f, 0.75f, std::nullopt},
        FillCase{"radial180_half", FillMethod::Radial180, 0, 0.5f, 0.5f, std::nullopt},
        FillCase{"radial90_half", FillMethod::Radial90, 0, 0.5f, 0.5f, std::nullopt},
        FillCase{"empty", FillMethod::Horizontal, 0, 0.0f, 0.0f, std::nullopt}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return info.param.name; });

TEST_F(ImageDrawTest, FillCutsThePictureInsteadOfSqueezingIt) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    auto* image = Block("gauge", canvas, 100, 100, 200, 100, kRed);
    image->sprite = MakeSprite("bar", 64, 16);
    image->type = engine::ImageType::Filled;
    image->fillMethod = engine::FillMethod::Horizontal;
    image->SetFillAmount(0.5f);

    // Starts at 0 so that a missing cut edge fails the test as well.
    float rightmostU = 0.0f;
    for (const auto& t : OfColor(Draw(), kRed32)) {
        for (const auto& v : t.v) {
            // Only vertices on the cut edge count, at 100 + 0.5 * 200 = 200.
            if (std::abs(v.position.x - 200.0f) < 1e-3f) rightmostU = std::max(rightmostU, v.uv.x);
        }
    }
    // A picture squeezed into the filled half would reach u = 1 at this edge.
    EXPECT_FLOAT_EQ(rightmostU, 0.5f);
}

TEST_F(ImageDrawTest, AGaugeFollowsItsFillFromFrameToFrame) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    auto* image = Block("stock time", canvas, 100, 100, 100, 100, kRed);
    image->type = engine::ImageType::Filled;
    image->fillMethod = engine::FillMethod::Radial360;
    image->SetFillAmount(0.25f);
    EXPECT_NEAR(test::AreaOf(OfColor(Draw(), kRed32)), 2500.0f, 1.0f);
    // Drawn again with nothing changed: the gauge must neither vanish nor pile up a second copy.
    EXPECT_NEAR(test::AreaOf(OfColor(Draw(), kRed32)), 2500.0f, 1.0f);

    image->SetFillAmount(0.75f);
    EXPECT_NEAR(test::AreaOf(OfColor(Draw(), kRed32)), 7500.0f, 1.0f);
    image->fillMethod = engine::FillMethod::Horizontal;
    // The field is a plain int shared by the fill methods, hence the cast from the enum of this
    // one.
    image->fillOrigin = int(engine::OriginHorizontal::Right);
    // The amount of 0.75 carries over to the new method: 75 pixels wide, ending at 200 and so
    // starting at 125.
    EXPECT_TRUE(RectNear(test::BoundsOf(OfColor(Draw(), kRed32)), {125, 100, 75, 100}));
}

// --- nine slices ----------------------------------------------------------------------------------

TEST_F(ImageDrawTest, SlicedImageKeepsItsCornersAndStretchesItsMiddle) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    auto sprite = MakeSprite("panel", 60, 60);
    // The border is registered with the drawer for the sprite, not for an image, so both images
    // below use it.
    drawer->SetSliceBorder(sprite, {20, 20, 20, 20});
    auto* wide = Block("wide", canvas, 100, 100, 300, 100, kRed);
    wide->sprite = sprite;
    wide->type = engine::ImageType::Sliced;
    // 30 wide, less than the 20 + 20 its side borders ask for.
    auto* narrow = Block("narrow", canvas, 500, 100, 30, 100, kBlue);
    narrow->sprite = sprite;
    narrow->type = engine::ImageType::Sliced;

    const auto& list = Draw();
    const auto wideQuads = QuadBoxes(OfColor(list, kRed32));
    // Nine pieces, row by row from the lower left, so piece n is in column n % 3 and row n / 3.
    ASSERT_EQ(wideQuads.size(), 9u);
    EXPECT_TRUE(RectNear(wideQuads[0], {100, 100, 20, 20}));   // lower-left corner
    // The middle takes what the borders leave: 300 - 40 = 260 by 100 - 40 = 60.
    EXPECT_TRUE(RectNear(wideQuads[4], {120, 120, 260, 60}));  // the middle
    EXPECT_TRUE(RectNear(wideQuads[8], {380, 180, 20, 20}));   // upper-right corner
    EXPECT_TRUE(RectNear(test::BoundsOf(OfColor(list, kRed32)), {100, 100, 300, 100}));
    // Each piece samples its third of the 60-pixel picture, the 20-pixel border.
    const auto wideTriangles = OfColor(list, kRed32);
    // These three lie on the diagonal, so together they visit each column and each row once.
    for (int piece : {0, 4, 8}) {
        Vector2 low{1.0f}, high{0.0f};
        for (int k = 0; k < 2; ++k) {
            // A piece is two consecutive triangles, so piece 4 is at indices 8 and 9.
            for (const auto& v : wideTriangles[static_cast<std::size_t>(2 * piece + k)].v) {
                low = glm::min(low, v.uv);
                high = glm::max(high, v.uv);
            }
        }
        const float third = 1.0f / 3.0f;
        // Piece 4 is in column 1 and row 1: its u starts at 1/3 and its v ends at 2/3.
        EXPECT_NEAR(low.x, third * static_cast<float>(piece % 3), 1e-5f) << "piece " << piece;
        EXPECT_NEAR(high.y, third * static_cast<float>(piece / 3 + 1), 1e-5f) << "piece " << piece;
    }
    // The corners of a rectangle narrower than both borders share its width.
    const auto narrowQuads = QuadBoxes(OfColor(list, kBlue32));
    // The number of pieces is left open, because the middle column has no width here.
    ASSERT_FALSE(narrowQuads.empty());
    // Each side border gets 30 / 2 = 15; the height of 100 has room for both, so the corner keeps
    // its 20 upwards.
    EXPECT_TRUE(RectNear(narrowQuads[0], {500, 100, 15, 20}));
    EXPECT_TRUE(RectNear(test::BoundsOf(OfColor(list, kBlue32)), {500, 100, 30, 100}));
}

TEST_F(ImageDrawTest, SlicedImageWithoutABorderIsStretchedAndSaysSoOnce) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    auto* image = Block("panel", canvas, 100, 100, 300, 100, kRed);
    image->sprite = MakeSprite("unsliced", 60, 60);
    image->type = engine::ImageType::Sliced;

    // Created before the first Draw(), so that a warning from that frame is counted.
    engine::LogCapture log;
    // Two frames are drawn with the same unsliced sprite, and the warning must not come again with
    // the second.
    Draw();
    const auto& list = Draw();
    EXPECT_EQ(QuadBoxes(OfColor(list, kRed32)).size(), 1u);
    EXPECT_TRUE(RectNear(test::BoundsOf(OfColor(list, kRed32)), {100, 100, 300, 100}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    // The message has to name the sprite, so that the one lacking a border can be found.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "unsliced"));
}

TEST_F(ImageDrawTest, TheLayersRoundedRectangleSlicesWithoutBeingTold) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    auto* image = Block("button", canvas, 100, 100, 300, 100, kRed);
    // This sprite comes from the layer and no SetSliceBorder call is made for it.
    image->sprite = Layer().RoundedRectSprite();
    image->type = engine::ImageType::Sliced;

    engine::LogCapture log;
    // Nine quads show that a border was found; without one the image would be a single stretched
    // quad and a warning would be logged.
    EXPECT_EQ(QuadBoxes(OfColor(Draw(), kRed32)).size(), 9u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

}  // namespace
