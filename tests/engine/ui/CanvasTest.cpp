/*
 * Checks how a canvas gets its scale factor from the screen and how canvases are ordered for
 * drawing. A parameterized test asks the scaler for factors with the screen size and density
 * passed in, so no real screen takes part. The tests after it attach a scaler to a live canvas and
 * follow the result into its rectangle, through a screen resize and through settings that cannot
 * give a factor. The last one reads the draw order from the event system.
 */
#include <ostream>
#include <string>

#include "tests/engine/ui/UiTest.h"

namespace {

using engine::CanvasScaler;
using engine::ScaleMode;
using engine::ScreenMatchMode;
using engine::Vector2;

struct ScalerCase {
    // Also becomes the test's name suffix in the suite below, so it has to be unique and may hold
    // only letters, digits and underscores.
    std::string name;
    ScaleMode mode;
    ScreenMatchMode match;
    // Read as a weight: 0 takes the width ratio, 1 the height ratio, and values between blend the
    // two.
    float matchWidthOrHeight;
    Vector2 screen;
    // Only the physical-size case depends on this. The others pass 440, which must leave their
    // result unchanged.
    float dpi;
    float factor;
};

void PrintTo(const ScalerCase& c, std::ostream* out) {
    *out << c.name;
}

class CanvasScalerFactor : public test::UiTest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScalerFactor, FitsTheReferenceLayoutToTheScreen) {
    const ScalerCase& c = GetParam();
    auto* scaler = engine::GameObject::Create("Canvas")->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = c.mode;
    // Set in each case but meant for the constant pixel size alone. That case uses a screen of
    // half the reference size, so a factor of 2 and not 0.5 shows that the screen was ignored.
    scaler->scaleFactor = 2.0f;
    scaler->referenceResolution = {1080, 1920};
    // Expand takes the smaller of the two ratios and Shrink the larger. On a 1080 x 1080 screen
    // they are 1080 / 1080 = 1 and 1080 / 1920 = 0.5625, so the two modes give different answers
    // for the same input.
    scaler->screenMatchMode = c.match;
    // The blend is made on logarithms. Ratios of 2160 / 1080 = 2 and 960 / 1920 = 0.5 at weight
    // 0.5 average to log 1, so the factor is 1, where a plain average would give 1.25.
    scaler->matchWidthOrHeight = c.matchWidthOrHeight;
    // In the physical case the factor is the density over the 160 dots per inch of a
    // density-independent pixel: 480 / 160 = 3.
    EXPECT_NEAR(scaler->ComputeScaleFactor(c.screen, c.dpi), c.factor, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CanvasScalerFactor,
                         ::testing::Values(ScalerCase{"constant_pixel_size",
                                                      ScaleMode::ConstantPixelSize,
                                                      ScreenMatchMode::MatchWidthOrHeight,
                                                      0,
                                                      {540, 960},
                                                      440,
                                                      2},
                                           ScalerCase{"match_width",
                                                      ScaleMode::ScaleWithScreenSize,
                                                      ScreenMatchMode::MatchWidthOrHeight,
                                                      0,
                                                      {540, 1920},
                                                      440,
                                                      0.5f},
                                           ScalerCase{"match_height",
                                                      ScaleMode::ScaleWithScreenSize,
                                                      ScreenMatchMode::MatchWidthOrHeight,
                                                      1,
                                                      {540, 960},
                                                      440,
                                                      0.5f},
                                           ScalerCase{"half_way_in_log_space",
                                                      ScaleMode::ScaleWithScreenSize,
                                                      ScreenMatchMode::MatchWidthOrHeight,
                                                      0.5f,
                                                      {2160, 960},
                                                      440,
                                                      1},
                                           ScalerCase{"expand_fits_the_whole_layout",
                                                      ScaleMode::ScaleWithScreenSize,
                                                      ScreenMatchMode::Expand,
                                                      0,
                                                      {1080, 1080},
                                                      440,
                                                      0.5625f},
                                           ScalerCase{"shrink_fills_the_screen",
                                                      ScaleMode::ScaleWithScreenSize,
                                                      ScreenMatchMode::Shrink,
                                                      0,
                                                      {1080, 1080},
                                                      440,
                                                      1},
                                           ScalerCase{"physical_size_in_density_pixels",
                                                      ScaleMode::ConstantPhysicalSize,
                                                      ScreenMatchMode::MatchWidthOrHeight,
                                                      0,
                                                      {1080, 1920},
                                                      480,
                                                      3}),
                         [](const ::testing::TestParamInfo<ScalerCase>& info) { return info.param.name; });

class CanvasTest : public test::UiTest {};

TEST_F(CanvasTest, TheRootRectangleIsTheScreenOverTheScaleFactorAndFollowsIt) {
    engine::Canvas* canvas = MakeCanvas(1080, 1920);
    auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    // Matching the height pins the canvas at 1920 units high whatever the screen, and the width
    // takes up the difference.
    scaler->matchWidthOrHeight = 1;
    // The rectangle is measured from its centre, hence the negative corner at half the width and
    // half the height.
    EXPECT_TRUE(test::RectNear(canvas->GetRectTransform()->Rect(), {-540, -960, 1080, 1920}));

    engine::Screen::SetSize(1440, 3200);
    // One frame passes between the resize and the checks. The factor becomes 3200 / 1920, about
    // 1.667, so the width is 1440 / 1.667 = 864 units. Matching the width would have given 1440 /
    // 1080, about 1.333.
    RunFrames(1);
    EXPECT_NEAR(canvas->ScaleFactor(), 3200.0f / 1920.0f, 1e-5f);
    EXPECT_NEAR(canvas->GetRectTransform()->Size().x, 1440.0f / (3200.0f / 1920.0f), 1e-2f);
    EXPECT_NEAR(canvas->GetRectTransform()->Size().y, 1920.0f, 1e-2f);
    // Multiplying back by the factor has to cover the new screen exactly, from corner to corner.
    EXPECT_TRUE(test::RectNear(canvas->GetRectTransform()->ScreenRect(), {0, 0, 1440, 3200}, 1e-2f));
}

TEST_F(CanvasTest, UnusableScaleFactorsAreRefusedWithAWarning) {
    // Has to exist before the calls below so that it hears their warnings.
    engine::LogCapture log;
    engine::Canvas* canvas = MakeCanvas();
    // A factor of zero would make the division of the screen size meaningless, so the old factor
    // of 1 stays in force.
    canvas->SetScaleFactor(0);
    EXPECT_EQ(canvas->ScaleFactor(), 1.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "scale factor 0.000000 refused"));

    auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // A reference size of zero leaves no ratio to compute, and the canvas falls back to 1.
    scaler->referenceResolution = {0, 0};
    EXPECT_EQ(canvas->ScaleFactor(), 1.0f);
    // The factor is read a second time on purpose. The total of two warnings is one for the
    // refused call and one for the scaler, so repeated reads do not fill the log.
    EXPECT_EQ(canvas->ScaleFactor(), 1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

TEST_F(CanvasTest, CanvasesAreDrawnWorldSpaceFirstThenBySortingOrder) {
    auto make = [](const std::string& name, int order, engine::RenderMode mode) {
        auto* canvas = engine::GameObject::Create(name)->AddComponent<engine::Canvas>();
        canvas->sortingOrder = order;
        canvas->renderMode = mode;
        return canvas;
    };
    auto* hud = make("hud", 0, engine::RenderMode::ScreenSpaceOverlay);
    // Its order of 5 is higher than that of the hud, yet it is drawn first: being in world space
    // counts before the sorting order.
    auto* balloon = make("balloon", 5, engine::RenderMode::WorldSpace);
    auto* menu = make("debug menu", 10, engine::RenderMode::ScreenSpaceOverlay);
    // Has the same order as the hud and is made later, so it is drawn after it.
    auto* popup = make("popup", 0, engine::RenderMode::ScreenSpaceOverlay);
    auto* nested = make("nested", 99, engine::RenderMode::ScreenSpaceOverlay);
    // Once it has a canvas above it, this one is no longer listed by itself, even with the highest
    // order of the group.
    nested->GetTransform()->SetParent(hud->GetTransform(), false);
    EXPECT_EQ(engine::EventSystem::Get().CanvasesInDrawOrder(),
              (std::vector<engine::Canvas*>{balloon, hud, popup, menu}));
    // An inactive canvas drops out of the list, and the others keep their order.
    menu->GetGameObject()->SetActive(false);
    EXPECT_EQ(engine::EventSystem::Get().CanvasesInDrawOrder(),
              (std::vector<engine::Canvas*>{balloon, hud, popup}));
}

}  // namespace
