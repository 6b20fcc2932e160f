/*
 * Checks how anchors, pivot, anchored position and size delta turn into a place on the screen, and
 * how that place follows later changes. Two tables drive parameterised tests: one builds a chain
 * of nested rectangles under a canvas and checks the last, the other applies one setter and checks
 * the values that depend on it. The remaining tests cover safe areas, screen changes, reparenting,
 * and moves, scales and turns made through the Transform. Rectangle getters are often read
 * straight after a change, while Transforms that depend on a new layout are read only after a
 * frame has run.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/ui/UiTest.h"

namespace {

using engine::PixelRect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// The size is the anchors' span of the parent plus sizeDelta, and the pivot lies anchoredPosition
// away from the point at the pivot's fraction between the anchors. For example, anchors (0, 0) to
// (1, 1) on 1080 x 1920 with a sizeDelta of (-40, -80) give 1040 x 1840, and a centred pivot
// leaves margins of 20 and 40.
struct Layout {
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 anchoredPosition;
    Vector2 sizeDelta;
};

// Writes each of the five values, so nothing of the rectangle's earlier layout remains, such as
// the stretch Fill gave it. The position goes last and so stands as given, whatever the setters
// before it do.
void Apply(RectTransform& rect, const Layout& layout) {
    rect.SetAnchors(layout.anchorMin, layout.anchorMax);
    rect.SetPivot(layout.pivot);
    rect.SetSizeDelta(layout.sizeDelta);
    rect.SetAnchoredPosition(layout.anchoredPosition);
}

struct LayoutCase {
    std::string name;
    // Pixels per canvas unit: at 2 the 1080 x 1920 screen is only 540 x 960 units for the layouts
    // below.
    float scaleFactor;
    std::vector<Layout> chain;  // from the canvas's child down; the last one is checked
    PixelRect screen;           // expected, in pixels on a 1080 x 1920 screen
    Vector2 size;               // expected, in canvas units
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

// The fixture supplies the engine and the helpers; the parameter supplies the layout chain.
class RectTransformLayout : public test::UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectTransformLayout, PlacesTheRectangleOnTheScreen) {
    const LayoutCase& c = GetParam();
    engine::Canvas* canvas = MakeCanvas(1080, 1920);
    canvas->SetScaleFactor(c.scaleFactor);
    // Typed as the common base, because the first parent is the canvas and later ones are
    // rectangles.
    engine::Component* parent = canvas;
    RectTransform* rect = nullptr;
    for (std::size_t i = 0; i < c.chain.size(); ++i) {
        auto* object = engine::GameObject::Create("level " + std::to_string(i));
        // False keeps the local values instead of the world place; the layout is written only once
        // the parent is known.
        object->GetTransform()->SetParent(parent->GetTransform(), false);
        rect = RectTransform::Ensure(*object);
        Apply(*rect, c.chain[i]);
        // The next level hangs under this one, and rect ends as the innermost. The chain needs at
        // least one entry, or rect would still be null at the checks below.
        parent = rect;
    }
    // Read before any frame has run, so the getters must work out the layout of the whole chain on
    // demand.
    EXPECT_TRUE(test::RectNear(rect->ScreenRect(), c.screen));
    // The size stays in canvas units while ScreenRect is in pixels, so the two differ by the scale
    // factor: 200 x 100 units at a factor of 2 cover 400 x 200 pixels.
    EXPECT_NEAR(rect->Size().x, c.size.x, 1e-3f);
    EXPECT_NEAR(rect->Size().y, c.size.y, 1e-3f);
    // The Transform the rest of the game reads agrees after a frame: the pivot's world place.
    RunFrames(1);
    const Vector3 pivotWorld = rect->GetTransform()->Position();
    // World coordinates match screen pixels here. For the centred case the pivot is at 440 + 0.5 x
    // 200 = 540 across and 910 + 0.5 x 100 = 960 up.
    EXPECT_NEAR(pivotWorld.x, c.screen.x + rect->Pivot().x * c.screen.width, 1e-2f);
    EXPECT_NEAR(pivotWorld.y, c.screen.y + rect->Pivot().y * c.screen.height, 1e-2f);
}

// Used for both anchors it pins a rectangle to its parent's middle; used as the pivot it means the
// rectangle's own middle.
const Vector2 kCentre{0.5f, 0.5f};

// The three-deep case shows the steps together. At a factor of 0.5 the canvas is 2160 x 3840
// units, and the first level fills it. The second has its lower right corner at (2060, 100) and
// spans 1760 to 2060 across and 100 to 300 up. The third is 40 smaller each way, 260 x 160, with
// its centre moved 10 right to (1920, 200), so it starts at (1790, 120). Halved into pixels that
// is (895, 60) with a size of 130 x 80.
INSTANTIATE_TEST_SUITE_P(Cases, RectTransformLayout,
                         ::testing::Values(LayoutCase{"centred",
                                                      1.0f,
                                                      {{kCentre, kCentre, kCentre, {0, 0}, {200, 100}}},
                                                      {440, 910, 200, 100},
                                                      {200, 100}},
                                           LayoutCase{"stretched_with_margins",
                                                      1.0f,
                                                      {{{0, 0}, {1, 1}, kCentre, {0, 0}, {-40, -80}}},
                                                      {20, 40, 1040, 1840},
                                                      {1040, 1840}},
                                           LayoutCase{"lower_left_corner",
                                                      1.0f,
                                                      {{{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}},
                                                      {10, 20, 100, 50},
                                                      {100, 50}},
                                           LayoutCase{"upper_right_corner",
                                                      1.0f,
                                                      {{{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}}},
                                                      {970, 1850, 100, 50},
                                                      {100, 50}},
                                           LayoutCase{"top_bar_stretched_across",
                                                      1.0f,
                                                      {{{0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-20, 120}}},
                                                      {10, 1770, 1060, 120},
                                                      {1060, 120}},
                                           LayoutCase{"pivot_at_the_left_edge",
                                                      1.0f,
                                                      {{kCentre, kCentre, {0, 0.5f}, {100, 0}, {200, 100}}},
                                                      {640, 910, 200, 100},
                                                      {200, 100}},
                                           LayoutCase{"scale_factor_two",
                                                      2.0f,
                                                      {{kCentre, kCentre, kCentre, {0, 0}, {200, 100}}},
                                                      {340, 860, 400, 200},
                                                      {200, 100}},
                                           LayoutCase{"stretched_over_a_half_scaled_canvas",
                                                      2.0f,
                                                      {{{0, 0}, {1, 0.5f}, kCentre, {0, 0}, {0, 0}}},
                                                      {0, 0, 1080, 960},
                                                      {540, 480}},
                                           LayoutCase{"nested_left_half_of_a_panel",
                                                      1.0f,
                                                      {{kCentre, kCentre, kCentre, {0, 0}, {400, 400}},
                                                       {{0, 0}, {0.5f, 1}, kCentre, {0, 0}, {0, 0}}},
                                                      {340, 760, 200, 400},
                                                      {200, 400}},
                                           LayoutCase{"nested_in_a_panel_pivoted_at_its_corner",
                                                      1.0f,
                                                      {{kCentre, kCentre, {0, 0}, {0, 0}, {400, 400}},
                                                       {{0, 0}, {1, 1}, kCentre, {0, 0}, {-20, -20}}},
                                                      {550, 970, 380, 380},
                                                      {380, 380}},
                                           LayoutCase{"nested_three_deep_with_scale",
                                                      0.5f,
                                                      {{{0, 0}, {1, 1}, kCentre, {0, 0}, {0, 0}},
                                                       {{1, 0}, {1, 0}, {1, 0}, {-100, 100}, {300, 200}},
                                                       {{0, 0}, {1, 1}, kCentre, {10, 0}, {-40, -40}}},
                                                      {895, 60, 130, 80},
                                                      {260, 160}}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// One setter call and the four linked values expected after it. They obey offsetMin =
// anchoredPosition - pivot x sizeDelta and offsetMax = anchoredPosition + (1 - pivot) x sizeDelta,
// so a new row must satisfy both. With a centred pivot, a position of 5 and a delta of -10 give
// offsets of 10 and 0.
struct OffsetCase {
    std::string name;
    Layout start;
    // Runs after start has been applied; a callable lets each row pick a different setter.
    std::function<void(RectTransform&)> change;
    Vector2 anchoredPosition;
    Vector2 sizeDelta;
    Vector2 offsetMin;
    Vector2 offsetMax;
};

void PrintTo(const OffsetCase& c, std::ostream* out) {
    *out << c.name;
}

class RectTransformOffsets : public test::UiTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(RectTransformOffsets, SettersKeepTheOtherValuesConsistent) {
    const OffsetCase& c = GetParam();
    // The parent is the canvas, whose width of 1080 enters the expected numbers of the last row.
    RectTransform* rect = Fill("panel", MakeCanvas());
    Apply(*rect, c.start);
    c.change(*rect);
    // True only when both axes agree to within a thousandth of a unit.
    auto near = [](Vector2 a, Vector2 b) {
        return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
    };
    EXPECT_TRUE(near(rect->AnchoredPosition(), c.anchoredPosition));
    EXPECT_TRUE(near(rect->SizeDelta(), c.sizeDelta));
    EXPECT_TRUE(near(rect->OffsetMin(), c.offsetMin));
    EXPECT_TRUE(near(rect->OffsetMax(), c.offsetMax));
    // Offsets are the corners' distances from their anchors, whatever the pivot.
    const PixelRect after = rect->RectInParent();
    // The parent's rectangle need not begin at (0, 0), so its Min is added below to bring the
    // anchors into the same space as RectInParent.
    const PixelRect parent = rect->ParentRect()->Rect();
    const Vector2 parentSize{parent.width, parent.height};
    // Rebuilds the offsets from the finished rectangle, independently of the getters checked
    // above, so stored values that agree with each other but not with the geometry still fail.
    // When the anchors coincide, both of these are the same point.
    const Vector2 anchorLow = parent.Min() + rect->AnchorMin() * parentSize;
    const Vector2 anchorHigh = parent.Min() + rect->AnchorMax() * parentSize;
    EXPECT_TRUE(near(after.Min() - anchorLow, c.offsetMin));
    EXPECT_TRUE(near(after.Max() - anchorHigh, c.offsetMax));
}

INSTANTIATE_TEST_SUITE_P(Cases, RectTransformOffsets,
                         ::testing::Values(OffsetCase{"offset_min_of_a_stretched_rect_keeps_its_upper_right",
                                                      {{0, 0}, {1, 1}, kCentre, {0, 0}, {0, 0}},
                                                      [](RectTransform& r) {
                                                          // The upper right corner stays, so the rectangle
                                                          // loses 10 x 20, and its centred pivot moves by half
                                                          // of that, to (5, 10).
                                                          r.SetOffsetMin({10, 20});
                                                      },
                                                      {5, 10},
                                                      {-10, -20},
                                                      {10, 20},
                                                      {0, 0}},
                                           OffsetCase{"offset_max_of_a_stretched_rect_keeps_its_lower_left",
                                                      {{0, 0}, {1, 1}, kCentre, {0, 0}, {0, 0}},
                                                      [](RectTransform& r) {
                                                          // The mirror case: the lower left corner stays, the
                                                          // size drops by 30 x 40 and the pivot moves back by
                                                          // (-15, -20).
                                                          r.SetOffsetMax({-30, -40});
                                                      },
                                                      {-15, -20},
                                                      {-30, -40},
                                                      {0, 0},
                                                      {-30, -40}},
                                           OffsetCase{"offset_min_of_a_fixed_rect_pivoted_at_its_corner",
                                                      {kCentre, kCentre, {0, 0}, {100, 50}, {200, 100}},
                                                      [](RectTransform& r) {
                                                          // The upper right corner starts at (100 + 200, 50 +
                                                          // 100) = (300, 150) from the anchor and must stay
                                                          // there, so the size grows to 300 x 150. The pivot
                                                          // is the corner being moved, so the position becomes
                                                          // (0, 0).
                                                          r.SetOffsetMin({0, 0});
                                                      },
                                                      {0, 0},
                                                      {300, 150},
                                                      {0, 0},
                                                      {300, 150}},
                                           OffsetCase{"new_pivot_keeps_position_and_size_so_the_rect_moves",
                                                      {kCentre, kCentre, kCentre, {0, 0}, {200, 100}},
                                                      [](RectTransform& r) {
                                                          // Before the call the offsets are (-100, -50) and
                                                          // (100, 50). The same position now holds the lower
                                                          // left corner, which shifts the rectangle by half
                                                          // its size, up and to the right.
                                                          r.SetPivot({0, 0});
                                                      },
                                                      {0, 0},
                                                      {200, 100},
                                                      {0, 0},
                                                      {200, 100}},
                                           OffsetCase{"size_with_current_anchors_over_a_stretched_axis",
                                                      {{0, 0}, {1, 0}, kCentre, {0, 0}, {0, 100}},
                                                      [](RectTransform& r) {
                                                          // The anchors already span 1080, so a width of 500
                                                          // needs a delta of -580, which the centred pivot
                                                          // splits into 290 on each side. The vertical values
                                                          // stay as they were.
                                                          r.SetSizeWithCurrentAnchors(
                                                              engine::RectAxis::Horizontal, 500);
                                                      },
                                                      {0, 0},
                                                      {500 - 1080, 100},
                                                      {290, -50},
                                                      {-290, 50}}),
                         [](const ::testing::TestParamInfo<OffsetCase>& info) { return info.param.name; });

class RectTransformTest : public test::UiTest {};

// The safe-area fitter of the HUD: anchors from Screen::SafeArea over the screen size, no size
// delta, so the content sits exactly inside the part no notch or home bar covers, whatever
// the canvas's scale; a banner of h canvas units then lifts the bottom edge by h x scale.
struct Phone {
    std::string name;
    int width;
    int height;
    // In pixels, with y counted upwards from the bottom: the portrait phone loses 102 below and
    // 177 above, which leaves a height of 2277 starting at y = 102.
    PixelRect safeArea;
};

TEST_F(RectTransformTest, SafeAreaFitMatchesTheScreensSafeAreaOnNotchedPhones) {
    const std::vector<Phone> phones = {
        {"portrait, notch at the top and home bar", 1179, 2556, {0, 102, 1179, 2556 - 102 - 177}},
        {"landscape, notch on the left", 2556, 1179, {177, 63, 2556 - 177 - 177, 1179 - 63}},
        {"no cut-outs", 1080, 1920, {0, 0, 1080, 1920}},
    };
    for (const Phone& phone : phones) {
        SCOPED_TRACE(phone.name);
        // Each phone starts the engine again, so the canvas of the previous round takes no part.
        StartEngine({});
        engine::Canvas* canvas = MakeCanvas(phone.width, phone.height);
        engine::Screen::SetSafeArea(phone.safeArea);
        auto* scaler = canvas->GetGameObject()->AddComponent<engine::CanvasScaler>();
        scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1080, 1920};
        scaler->matchWidthOrHeight = 0.5f;

        RectTransform* safe = Fill("SafeArea", canvas);
        const PixelRect area = engine::Screen::SafeArea();
        const Vector2 screen{float(engine::Screen::Width()), float(engine::Screen::Height())};
        // With no delta the rectangle is exactly the span between its anchors, so the anchors
        // alone decide its edges.
        safe->SetSizeDelta({0, 0});
        // Pixels become fractions of the screen, which makes the result independent of the
        // canvas's scale. On the portrait phone the vertical anchors are 102 / 2556, about 0.040,
        // and 2379 / 2556, about 0.931.
        safe->SetAnchors(area.Min() / screen, area.Max() / screen);
        EXPECT_TRUE(test::RectNear(safe->ScreenRect(), area, 1e-2f));

        const float banner = 50.0f;
        // Only the lower edge is given a new value; x is passed back unchanged. The upper right
        // corner stays put, so the height shrinks by as much as the bottom rises.
        safe->SetOffsetMin({safe->OffsetMin().x, banner});
        // Read from the canvas instead of being written out, so the check follows whatever factor
        // the scaler chose for this screen.
        const float scale = canvas->ScaleFactor();
        EXPECT_TRUE(test::RectNear(
            safe->ScreenRect(), {area.x, area.y + banner * scale, area.width, area.height - banner * scale},
            1e-2f));
    }
}

TEST_F(RectTransformTest, ScreenChangeReachesEveryRectangleByTheNextFrame) {
    engine::Canvas* canvas = MakeCanvas(1080, 1920);
    RectTransform* panel = Fill("panel", canvas);
    RectTransform* corner = Place("corner", panel, 0, 0, 100, 100);
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({0, 0});
    // Places the Transforms for the old screen first, so the later check sees a real move and not
    // a first placement.
    RunFrames(1);
    EXPECT_NEAR(corner->GetTransform()->Position().x, 1080.0f, 1e-3f);

    // The phone turns: nobody touches the rectangles, yet their Transforms follow.
    engine::Screen::SetSize(1920, 1080);
    RunFrames(1);
    // The pivot is the upper right corner and sits on its anchor, so the Transform's position is
    // the screen's own upper right corner.
    const Vector3 at = corner->GetTransform()->Position();
    EXPECT_NEAR(at.x, 1920.0f, 1e-3f);
    EXPECT_NEAR(at.y, 1080.0f, 1e-3f);
}

TEST_F(RectTransformTest, MovingTheTransformDirectlyMovesTheRectangle) {
    engine::Canvas* canvas = MakeCanvas(1080, 1920);
    RectTransform* panel = Fill("panel", canvas);
    RectTransform* stamp = Place("stamp", panel, 0, 0, 100, 100);

    // A tween or SetPosition writes the Transform; the rectangle takes it over.
    stamp->GetTransform()->SetPosition({300, 400, 0});
    // The panel starts at the screen's origin and stamp is anchored to its lower left, so the
    // world place and the anchored position are the same numbers. No frame is needed before
    // reading them.
    EXPECT_NEAR(stamp->AnchoredPosition().x, 300.0f, 1e-3f);
    EXPECT_NEAR(stamp->AnchoredPosition().y, 400.0f, 1e-3f);
    EXPECT_TRUE(test::RectNear(stamp->ScreenRect(), {300, 400, 100, 100}));

    // ... and keeps it against its anchor when the parent changes size.
    panel->SetOffsetMin({100, 100});
    // The panel's lower left corner is now at (100, 100). The anchored position of (300, 400) is
    // kept, so the stamp moves by the same amount and its size does not change.
    EXPECT_TRUE(test::RectNear(stamp->ScreenRect(), {400, 500, 100, 100}));
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlaceOrTheLayoutAsAsked) {
    engine::Canvas* canvas = MakeCanvas(1080, 1920);
    RectTransform* left = Place("left", canvas, 0, 0, 500, 500);
    RectTransform* right = Place("right", canvas, 580, 0, 500, 500);
    RectTransform* item = Place("item", left, 10, 10, 50, 50);

    // True keeps the world place: item stays at (10, 10) on the screen, and its anchored position
    // becomes 10 - 580 = -570 because its new parent starts at 580.
    item->GetTransform()->SetParent(right->GetTransform(), true);
    EXPECT_TRUE(test::RectNear(item->ScreenRect(), {10, 10, 50, 50}));
    EXPECT_NEAR(item->AnchoredPosition().x, 10.0f - 580.0f, 1e-3f);

    // False keeps the anchored position instead. Back under left, which starts at 0, the -570
    // still applies, so the item lands off the screen and does not return to its first place.
    item->GetTransform()->SetParent(left->GetTransform(), false);
    EXPECT_TRUE(test::RectNear(item->ScreenRect(), {10 - 580, 10, 50, 50}));
}

// The on-screen joystick: its ring's anchored position is the viewport point's offset from
// the centre of a full-screen rectangle, which must land on the finger at any scale factor.
TEST_F(RectTransformTest, ViewportPointsMapOntoAFullScreenRectangle) {
    // The same viewport point must give the same pixels at each factor, although the canvas
    // measures a different number of units each time.
    for (float scale : {1.0f, 2.0f, 0.75f}) {
        SCOPED_TRACE(scale);
        StartEngine({});
        engine::Canvas* canvas = MakeCanvas(1080, 1920);
        canvas->SetScaleFactor(scale);
        RectTransform* joystick = Fill("Joystick", canvas);
        auto* container = engine::RectTransform::Ensure(*engine::GameObject::Create("container"));
        container->GetTransform()->SetParent(joystick->GetTransform(), false);
        // The anchors are left at their default, the parent's centre, which is what the offset
        // computed below is measured from.
        container->SetSizeDelta({200, 200});

        const Vector2 viewport{0.25f, 0.75f};
        const Vector2 own = joystick->Size();
        // The offset uses the rectangle's size in canvas units, not the screen's pixels. At a
        // factor of 2 the size is 540 x 960, so the offset is (-135, 240) units, or (-270, 480)
        // pixels from the centre at (540, 960).
        container->SetAnchoredPosition({(viewport.x - 0.5f) * own.x, (viewport.y - 0.5f) * own.y});
        const PixelRect ring = container->ScreenRect();
        // A quarter of 1080 across and three quarters of 1920 up, whatever the factor.
        EXPECT_NEAR(ring.x + ring.width / 2, 270.0f, 1e-2f);
        EXPECT_NEAR(ring.y + ring.height / 2, 1440.0f, 1e-2f);
        // Unlike its centre, the ring's size does follow the factor: 150 pixels at 0.75.
        EXPECT_NEAR(ring.width, 200.0f * scale, 1e-2f);
    }
}

TEST_F(RectTransformTest, ScaleAndRotationComeFromTheTransform) {
    engine::Canvas* canvas = MakeCanvas(1080, 1920);
    RectTransform* rect = Place("rect", canvas, 100, 100, 200, 100);
    rect->SetPivot({0.5f, 0.5f});
    // Moving the pivot alone would have shifted the rectangle. This position puts it back over 100
    // to 300 across and 100 to 200 up.
    rect->SetAnchoredPosition({200, 150});  // pivot at (200, 150)
    rect->GetTransform()->SetLocalScale({2, 2, 1});
    // Scaling works around the pivot: 400 x 200 centred on (200, 150) starts at (0, 50).
    EXPECT_TRUE(test::RectNear(rect->ScreenRect(), {0, 50, 400, 200}));

    // The scale is undone first, so the next check sees the rotation alone.
    rect->GetTransform()->SetLocalScale({1, 1, 1});
    rect->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    // A quarter turn swaps width and height around the same pivot: 100 x 200 centred on (200, 150)
    // starts at (150, 50).
    EXPECT_TRUE(test::RectNear(rect->ScreenRect(), {150, 50, 100, 200}));
    // The turned rectangle is hit where it now is, not where it was.
    EXPECT_TRUE(rect->ContainsScreenPoint({200, 240}));
    // This point was inside before the turn, when the rectangle reached x = 300; now it ends at
    // 250.
    EXPECT_FALSE(rect->ContainsScreenPoint({290, 150}));
}

}  // namespace
