/*
 * Checks which part of its rectangle an Image shows and how large it draws its sprite. A table of
 * fill settings runs through one parameterised test, which compares the returned polygon vertex by
 * vertex with corners given as fractions of the rectangle. Separate tests cover an image that is
 * not filled, a sprite fitted with its aspect kept, and the size taken from a sprite or its
 * override. Nothing is rendered: only the geometry the Image reports is compared.
 */
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "tests/engine/ui/UiTest.h"

namespace {

using engine::FillMethod;
using engine::Image;
using engine::Vector2;

struct FillCase {
    // Doubles as the test's name suffix, so it must be unique in the table and hold only letters,
    // digits and underscores.
    std::string name;
    FillMethod method;
    // Where the fill starts, read according to the method: 0 is the left for Horizontal but the
    // bottom for Vertical and Radial360, and 2 is the top for Radial360.
    int origin;
    bool clockwise;
    float amount;
    // Order matters, since vertices are compared by index; empty when nothing shows.
    std::vector<Vector2> polygon;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in FillCase's namespace, or
// failures would print the case as raw bytes.
void PrintTo(const FillCase& c, std::ostream* out) {
    *out << c.name;
}

class ImageFill : public test::UiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, ShowsThePartOfTheRectangleTheFillReaches) {
    const FillCase& c = GetParam();
    auto* image = engine::GameObject::Create("gauge")->AddComponent<Image>();
    image->type = engine::ImageType::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->SetFillAmount(c.amount);
    const std::vector<Vector2> polygon = image->FillPolygon();
    // Fatal on purpose: the loop indexes both lists with one counter and would run past a shorter
    // expected list.
    ASSERT_EQ(polygon.size(), c.polygon.size());
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(polygon[i].x, c.polygon[i].x, 1e-5f);
        EXPECT_NEAR(polygon[i].y, c.polygon[i].y, 1e-5f);
    }
}

const Vector2 kMiddle{0.5f, 0.5f};

// The radial cases can be checked by walking the outline from the start point. A clockwise quarter
// of Radial360 from the bottom leaves (0.5, 0) leftwards, turns the corner at (0, 0) and stops at
// (0, 0.5). The full ring passes the four corners and repeats (0.5, 0) to close. Radial90 at half
// turns 45 degrees from the left edge and so ends exactly on the corner (1, 1).
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFill,
    ::testing::Values(FillCase{"horizontal_from_the_left",
                               FillMethod::Horizontal,
                               0,
                               true,
                               0.25f,
                               {{0, 0}, {0.25f, 0}, {0.25f, 1}, {0, 1}}},
                      FillCase{"horizontal_from_the_right",
                               FillMethod::Horizontal,
                               1,
                               true,
                               0.25f,
                               {{0.75f, 0}, {1, 0}, {1, 1}, {0.75f, 1}}},
                      FillCase{"vertical_from_the_bottom",
                               FillMethod::Vertical,
                               0,
                               true,
                               0.3f,
                               {{0, 0}, {1, 0}, {1, 0.3f}, {0, 0.3f}}},
                      FillCase{"vertical_from_the_top",
                               FillMethod::Vertical,
                               1,
                               true,
                               0.5f,
                               {{0, 0.5f}, {1, 0.5f}, {1, 1}, {0, 1}}},
                      FillCase{"ring_from_the_bottom_clockwise_quarter",
                               FillMethod::Radial360,
                               0,
                               true,
                               0.25f,
                               {kMiddle, {0.5f, 0}, {0, 0}, {0, 0.5f}}},
                      FillCase{"ring_from_the_top_clockwise_half",
                               FillMethod::Radial360,
                               2,
                               true,
                               0.5f,
                               {kMiddle, {0.5f, 1}, {1, 1}, {1, 0}, {0.5f, 0}}},
                      FillCase{"ring_from_the_bottom_anticlockwise_eighth",
                               FillMethod::Radial360,
                               0,
                               false,
                               0.125f,
                               {kMiddle, {0.5f, 0}, {1, 0}}},
                      FillCase{"full_ring",
                               FillMethod::Radial360,
                               0,
                               true,
                               1.0f,
                               {kMiddle, {0.5f, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0}, {0.5f, 0}}},
                      FillCase{"quarter_from_the_lower_left_corner_half",
                               FillMethod::Radial90,
                               0,
                               true,
                               0.5f,
                               {{0, 0}, {0, 1}, {1, 1}}},
                      FillCase{"half_from_the_bottom_edge_half",
                               FillMethod::Radial180,
                               0,
                               true,
                               0.5f,
                               {{0.5f, 0}, {0, 0}, {0, 1}, {0.5f, 1}}},
                      FillCase{"half_from_the_bottom_edge_anticlockwise_half",
                               FillMethod::Radial180,
                               0,
                               false,
                               0.5f,
                               {{0.5f, 0}, {1, 0}, {1, 1}, {0.5f, 1}}},
                      FillCase{"nothing_at_zero", FillMethod::Radial360, 0, true, 0.0f, {}},
                      FillCase{"fill_amount_is_clamped",
                               FillMethod::Horizontal,
                               0,
                               true,
                               1.5f,
                               {{0, 0}, {1, 0}, {1, 1}, {0, 1}}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return info.param.name; });

class ImageTest : public test::UiTest {};

std::shared_ptr<engine::Sprite> MakeSprite(float width, float height) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "icon";
    sprite->rect = {0, 0, width, height};
    return sprite;
}

TEST_F(ImageTest, OnlyAFilledImageIsCut) {
    auto* image = engine::GameObject::Create("icon")->AddComponent<Image>();
    // The type is left at its default. A radial fill at zero gives an empty polygon in the table
    // above, so four vertices here show that the amount is ignored.
    image->SetFillAmount(-0.5f);
    EXPECT_EQ(image->FillAmount(), 0.0f);
    EXPECT_EQ(image->FillPolygon().size(), 4u);  // a simple image shows whole
}

TEST_F(ImageTest, PreservedAspectFitsTheSpriteInsideTheRectangleByThePivot) {
    engine::Canvas* canvas = MakeCanvas();
    auto* rect = Place("icon", canvas, 0, 0, 200, 200);
    auto* image = rect->GetGameObject()->AddComponent<Image>();
    image->sprite = MakeSprite(100, 50);
    EXPECT_TRUE(test::RectNear(image->DrawingRect(), {0, 0, 200, 200}));
    image->preserveAspect = true;
    // The sprite is enlarged by the smaller of 200 / 100 and 200 / 50, so by 2, giving 200 x 100;
    // with the pivot at the bottom the spare height is left above.
    EXPECT_TRUE(test::RectNear(image->DrawingRect(), {0, 0, 200, 100}));
    rect->SetPivot({0.5f, 0.5f});
    // The result is measured from the pivot, so a centred 200 x 100 picture starts at (-100, -50).
    EXPECT_TRUE(test::RectNear(image->DrawingRect(), {-100, -50, 200, 100}));
    image->sprite = MakeSprite(50, 100);
    EXPECT_TRUE(test::RectNear(image->DrawingRect(), {-50, -100, 100, 200}));
}

TEST_F(ImageTest, NativeSizeIsTheSpritesPixelSizeAndTheOverrideWins) {
    engine::Canvas* canvas = MakeCanvas();
    auto* rect = Fill("icon", canvas);
    auto* image = rect->GetGameObject()->AddComponent<Image>();
    image->SetNativeSize();  // no sprite: nothing changes
    EXPECT_FLOAT_EQ(rect->Size().x, 1080.0f);
    image->sprite = MakeSprite(64, 32);
    image->overrideSprite = MakeSprite(48, 48);
    image->SetNativeSize();
    EXPECT_FLOAT_EQ(rect->Size().x, 48.0f);
    EXPECT_FLOAT_EQ(rect->Size().y, 48.0f);
    // The override only hides the sprite, so dropping it brings the 64 x 32 size back.
    image->overrideSprite.reset();
    image->SetNativeSize();
    EXPECT_FLOAT_EQ(rect->Size().x, 64.0f);
    EXPECT_FLOAT_EQ(rect->Size().y, 32.0f);
}

}  // namespace
