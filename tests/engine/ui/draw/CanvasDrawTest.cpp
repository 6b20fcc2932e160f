/*
 * Builds interface scenes and checks the 2D draw list recorded from them: what is left out when
 * hidden, how alpha fades, in which order canvases and siblings are painted, which plane a
 * world-space canvas lies on and how a few controls look. A test places elements through the
 * fixture's helpers, runs a frame and records with Draw(), then finds its pieces by their red,
 * green and blue. An element needs its own colour within its scene, and alpha plays no part in the
 * search. Some tests change the scene after a first Draw() to see the second follow.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/Ui.h"
#include "tests/engine/ui/draw/DrawTest.h"

namespace {

using engine::Color32;
using engine::PixelRect;
using engine::Vector2;
using test::DrawTest;
using test::RectNear;
using namespace test::colors;

// --- what is not drawn ----------------------------------------------------------------------------

struct HiddenScene {
    // Holds panel and target but not the marker, so switching it off must leave the marker
    // showing.
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* panel = nullptr;
    engine::Image* target = nullptr;
};

struct HiddenCase {
    std::string name;
    // Runs after the scene has been drawn once, so the drawer has to react to a change and not
    // just to a starting state.
    std::function<void(HiddenScene&)> hide;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HiddenCase; failures then print the name instead of raw bytes.
void PrintTo(const HiddenCase& c, std::ostream* out) {
    *out << c.name;
}

class HiddenElement : public DrawTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenElement, DrawsNothingWhileTheRestStillShows) {
    HiddenScene scene;
    scene.canvas = MakeCanvas(1000, 800);
    scene.panel = Place("panel", scene.canvas, 100, 100, 400, 400);
    scene.target = Block("target", scene.panel, 10, 10, 100, 100, kRed);
    // The marker gets a canvas of its own because two of the cases switch off the whole first
    // canvas.
    auto* other = engine::GameObject::Create("other canvas")->AddComponent<engine::Canvas>();
    Block("marker", other, 600, 100, 100, 100, kBlue);

    // Without this check a scene that never drew the target would pass the test below.
    ASSERT_FALSE(OfColor(Draw(), kRed32).empty());
    GetParam().hide(scene);
    const auto& list = Draw();
    // OfColor ignores alpha, so a red quad with alpha 0 would still be found here: a hidden
    // element must add no triangles, not merely invisible ones.
    EXPECT_TRUE(OfColor(list, kRed32).empty());
    EXPECT_FALSE(OfColor(list, kBlue32).empty());
}

// The cases hide the target through itself, its parent or its canvas. Their names become part of
// the test names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenElement,
    ::testing::Values(
        HiddenCase{"object_inactive", [](HiddenScene& s) { s.target->GetGameObject()->SetActive(false); }},
        HiddenCase{"parent_inactive", [](HiddenScene& s) { s.panel->GetGameObject()->SetActive(false); }},
        HiddenCase{"image_disabled", [](HiddenScene& s) { s.target->SetEnabled(false); }},
        HiddenCase{
            "canvas_group_alpha_0",
            [](HiddenScene& s) { s.panel->GetGameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0; }},
        HiddenCase{"colour_alpha_0", [](HiddenScene& s) { s.target->color.a = 0; }},
        HiddenCase{"transition_alpha_0", [](HiddenScene& s) { s.target->CrossFadeAlpha(0); }},
        HiddenCase{"no_size",
                   [](HiddenScene& s) {
                       // Only the width becomes 0; the height of 100 stays, so one empty side must
                       // be enough to drop the quad.
                       s.target->GetRectTransform()->SetSizeDelta({0, 100});
                   }},
        HiddenCase{"canvas_disabled", [](HiddenScene& s) { s.canvas->SetEnabled(false); }},
        HiddenCase{"canvas_inactive", [](HiddenScene& s) { s.canvas->GetGameObject()->SetActive(false); }},
        HiddenCase{"destroyed", [](HiddenScene& s) { engine::Destroy(s.target->GetGameObject()); }}),
    [](const ::testing::TestParamInfo<HiddenCase>& info) { return info.param.name; });

// --- fading ---------------------------------------------------------------------------------------

struct FadeCase {
    std::string name;
    // Called once the hierarchy is complete and before the first frame.
    std::function<void(engine::GameObject& holder, engine::GameObject& panel, engine::Image& target)> setUp;
    // Expected opacity from 0 to 1, compared with the 8-bit vertex alpha after scaling by 255.
    float alpha;
};

void PrintTo(const FadeCase& c, std::ostream* out) {
    *out << c.name;
}

class FadedElement : public DrawTest, public ::testing::WithParamInterface<FadeCase> {};

// The canvas hangs under a plain object ("holder"), as a world-space balloon hangs under its
// place; groups there count too.
TEST_P(FadedElement, IsDrawnWithTheGroupsAlphaAsTheModelComputesIt) {
    const FadeCase& c = GetParam();
    auto* holder = engine::GameObject::Create("holder");
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    canvas->GetTransform()->SetParent(holder->GetTransform(), false);
    auto* panel = Place("panel", canvas, 100, 100, 400, 400);
    engine::Image* target = Block("target", panel, 10, 10, 100, 100, kRed);
    c.setUp(*holder, *panel->GetGameObject(), *target);

    // The faded quad is still found by pure red, which also means that fading must leave the
    // colour channels alone.
    const auto drawn = OfColor(Draw(), kRed32);
    ASSERT_FALSE(drawn.empty());
    // Half a step of rounding is allowed, plus a little for float error: 0.5 * 255 = 127.5 may
    // become 127 or 128.
    EXPECT_NEAR(drawn[0].v[0].color.a, c.alpha * 255.0f, 0.51f);
    // Closes the gap left by that tolerance: the drawn byte must be the very one the model's own
    // colour converts to.
    EXPECT_EQ(drawn[0].v[0].color.a, engine::ToColor32(target->DrawColor()).a);
}

// Hands the group back so that a case can go on to disable it or set its flags in the same
// expression.
engine::CanvasGroup* GroupOn(engine::GameObject& object, float alpha) {
    auto* group = object.AddComponent<engine::CanvasGroup>();
    group->alpha = alpha;
    return group;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FadedElement,
    ::testing::Values(
        FadeCase{"nested_groups_multiply",
                 [](auto&, auto& panel, auto& target) {
                     GroupOn(panel, 0.5f);
                     // 0.5 from the panel times 0.5 here gives the expected 0.25.
                     GroupOn(*target.GetGameObject(), 0.5f);
                 },
                 0.25f},
        FadeCase{"ignoring_parent_groups",
                 [](auto&, auto& panel, auto& target) {
                     GroupOn(panel, 0.25f);
                     // If the panel's 0.25 still counted, the result would be 0.125 instead of
                     // 0.5.
                     GroupOn(*target.GetGameObject(), 0.5f)->ignoreParentGroups = true;
                 },
                 0.5f},
        FadeCase{"disabled_group_does_nothing",
                 [](auto&, auto& panel, auto&) { GroupOn(panel, 0.25f)->SetEnabled(false); }, 1.0f},
        FadeCase{"group_above_the_canvas", [](auto& holder, auto&, auto&) { GroupOn(holder, 0.5f); }, 0.5f},
        FadeCase{"colour_and_group",
                 [](auto&, auto& panel, auto& target) {
                     GroupOn(panel, 0.5f);
                     // The colour's own alpha multiplies with the group's in the same way: 0.5 *
                     // 0.5 = 0.25.
                     target.color.a = 0.5f;
                 },
                 0.25f}),
    [](const ::testing::TestParamInfo<FadeCase>& info) { return info.param.name; });

// --- order ------------------------------------------------------------------------------------------

class CanvasDrawTest : public DrawTest {};

// ColorOrder reads the sequence of triangles, not pixels, so the result does not depend on which
// blocks overlap. It folds a run of one colour into one entry.
TEST_F(CanvasDrawTest, ParentsGoUnderChildrenLaterSiblingsOnTopAndCanvasesByTheirOrder) {
    engine::Canvas* front = MakeCanvas(1000, 800, "front");
    front->sortingOrder = 2;
    engine::Image* parent = Block("parent", front, 0, 0, 500, 500, kRed);
    engine::Image* first = Block("first", parent, 0, 0, 100, 100, kGreen);
    Block("grandchild", first, 0, 0, 50, 50, kYellow);
    engine::Image* second = Block("second", parent, 50, 50, 100, 100, kBlue);

    auto* back = engine::GameObject::Create("back")->AddComponent<engine::Canvas>();
    back->sortingOrder = 1;
    Block("back image", back, 0, 0, 100, 100, kCyan);
    // A world-space canvas goes under every screen-space one, whatever its sorting order.
    auto* world = engine::GameObject::Create("world")->AddComponent<engine::Canvas>();
    // Its order of 10 is the highest of the three, so sorting by that number alone would paint it
    // last.
    world->renderMode = engine::RenderMode::WorldSpace;
    world->sortingOrder = 10;
    Block("world image", world, 0, 0, 100, 100, kMagenta);

    // Back (1) comes before front (2). Inside front the walk is depth first: the yellow grandchild
    // follows its green parent and precedes the blue sibling.
    EXPECT_EQ(ColorOrder(Draw()),
              (std::vector<Color32>{kMagenta32, kCyan32, kRed32, kGreen32, kYellow32, kBlue32}));

    // Blue now precedes green and its yellow child, and back moves from 1 to 3, past front's 2, so
    // cyan ends up last.
    second->GetTransform()->SetAsFirstSibling();
    back->sortingOrder = 3;
    EXPECT_EQ(ColorOrder(Draw()),
              (std::vector<Color32>{kMagenta32, kRed32, kBlue32, kGreen32, kYellow32, kCyan32}));
}

TEST_F(CanvasDrawTest, AWorldSpaceCanvasIsDrawnOnItsOwnPlane) {
    auto* object = engine::GameObject::Create("balloon");
    auto* balloon = object->AddComponent<engine::Canvas>();
    balloon->renderMode = engine::RenderMode::WorldSpace;
    auto* rect = balloon->GetRectTransform();
    // Offsets in Block count from the lower-left corner, which this size puts at (-100, -50) from
    // the centre: 140 - 100 = 40 and 40 - 50 = -10.
    rect->SetSizeDelta({200, 100});
    object->GetTransform()->SetPosition({1, 2, 3});
    object->GetTransform()->SetEulerAngles({0, 90, 0});
    object->GetTransform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    // 40 .. 60 across and -10 .. 10 up from the balloon's centre, in canvas units.
    engine::Image* icon = Block("icon", balloon, 140, 40, 20, 20, kRed);
    engine::Canvas* hud = MakeCanvas(1000, 800, "hud");
    Block("hud image", hud, 0, 0, 100, 100, kBlue);

    const auto& list = Draw();
    const auto drawn = OfColor(list, kRed32);
    ASSERT_FALSE(drawn.empty());
    // The index must be checked before it is used: -1 cast to size_t would read far outside the
    // list.
    ASSERT_GE(drawn[0].batch->world, 0);
    const engine::Matrix4x4 plane = list.worlds[static_cast<std::size_t>(drawn[0].batch->world)];
    const engine::Matrix4x4 expected = object->GetTransform()->LocalToWorldMatrix();
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) EXPECT_NEAR(plane[column][row], expected[column][row], 1e-5f);
    }
    // Vertices stay in unscaled canvas units; position, rotation and the 0.01 scale are carried by
    // the batch's matrix alone.
    EXPECT_TRUE(RectNear(test::BoundsOf(drawn), {40, -10, 20, 20}));
    // The plane's lower-left corner of the icon is where the model puts the icon in the world.
    const engine::Vector3 corner = engine::Vector3(plane * engine::Vector4(40, -10, 0, 1));
    const engine::Vector3 modelCorner = icon->GetRectTransform()->WorldCorners()[0];
    EXPECT_NEAR(glm::length(corner - modelCorner), 0.0f, 1e-4f);

    const auto hudDrawn = OfColor(list, kBlue32);
    ASSERT_FALSE(hudDrawn.empty());
    // -1 marks a batch that lies on the screen and has no matrix in the list.
    EXPECT_EQ(hudDrawn[0].batch->world, -1);
}

TEST_F(CanvasDrawTest, ABalloonTurnedToFaceTheCameraIsDrawnFacingIt) {
    auto* object = engine::GameObject::Create("balloon");
    auto* balloon = object->AddComponent<engine::Canvas>();
    balloon->renderMode = engine::RenderMode::WorldSpace;
    Block("body", balloon, 0, 0, 100, 100, kRed);

    // Draws the canvas unturned first, so a matrix kept from this frame would fail the check
    // below.
    Draw();
    object->GetTransform()->SetRotation(engine::Euler(30, 45, 0));
    const auto& list = Draw();
    const auto drawn = OfColor(list, kRed32);
    ASSERT_FALSE(drawn.empty());
    const engine::Matrix4x4 plane = list.worlds[static_cast<std::size_t>(drawn[0].batch->world)];
    // The plane's normal (its z axis) is the balloon's forward.
    const engine::Vector3 normal = glm::normalize(engine::Vector3(plane[2]));
    // The dot product of two unit vectors is 1 only when they point the same way; a plane seen
    // from behind would give -1.
    EXPECT_NEAR(glm::dot(normal, object->GetTransform()->Forward()), 1.0f, 1e-5f);
}

// --- controls --------------------------------------------------------------------------------------

TEST_F(CanvasDrawTest, ADisabledButtonShowsItsDisabledTint) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    engine::Button* button = MakeButton("buy", canvas, 100, 100, 200, 80);
    button->GetImage()->color = kRed;
    button->SetInteractable(false);

    // Takes the triangles unfiltered, since the tint turns red 255 into 200 and a search for pure
    // red would find nothing.
    const auto drawn = test::Triangles(Draw());
    ASSERT_FALSE(drawn.empty());
    // Red times the disabled grey (0.784, alpha 0.5).
    EXPECT_EQ(drawn[0].v[0].color, Color32(200, 0, 0, 128));
}

TEST_F(CanvasDrawTest, ASlidersFillIsDrawnUpToItsValue) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    auto* track = Place("slider", canvas, 0, 100, 1000, 40);
    auto* slider = track->GetGameObject()->AddComponent<engine::Slider>();
    auto* fill = Fill("Fill", track);
    fill->GetGameObject()->AddComponent<engine::Image>()->color = kGreen;
    slider->fillRect = fill;
    slider->SetValue(0.25f);

    // A quarter of the 1000-wide track is 250; the height and the left edge are the track's.
    EXPECT_TRUE(RectNear(test::BoundsOf(OfColor(Draw(), kGreen32)), {0, 100, 250, 40}));
}

TEST_F(CanvasDrawTest, AnOpenDropdownListIsDrawnOverTheRestAndItsBlockerIsNot) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    auto* rect = Place("stage", canvas, 100, 500, 400, 80);
    rect->GetGameObject()->AddComponent<engine::Image>()->color = kYellow;
    auto* dropdown = rect->GetGameObject()->AddComponent<engine::Dropdown>();
    dropdown->AddOptions({"Stage 1", "Stage 2", "Stage 3"});
    dropdown->listColor = kBlue;
    dropdown->itemColor = kGreen;
    // Being a later sibling, this panel is painted over the dropdown's own yellow box, which makes
    // it the thing the list has to come after.
    Block("later panel", canvas, 0, 0, 1000, 100, kCyan);
    RunFrames(1);

    dropdown->Show();
    const auto& list = Draw();
    // Three rows of the dropdown's height, 3 * 80 = 240, hang from its lower edge at 500, so the
    // list starts at 260.
    EXPECT_TRUE(RectNear(test::BoundsOf(OfColor(list, kBlue32)), {100, 260, 400, 240}));
    EXPECT_EQ(QuadBoxes(OfColor(list, kGreen32)).size(), 3u);
    const auto order = ColorOrder(list);
    // Two entries for the ordinary elements and at least one for the list, which can only follow
    // them.
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], kYellow32);
    EXPECT_EQ(order[1], kCyan32);
    // The full-screen blocker catches clicks, it is never seen.
    for (const auto& t : test::Triangles(list)) EXPECT_GT(t.v[0].color.a, 0);
}

TEST_F(CanvasDrawTest, InstallingTwiceGivesOneDrawerThatPaintsOnce) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    Block("image", canvas, 0, 0, 100, 100, kRed);
    // SetUp has already called Get() once, so this is the second installation.
    EXPECT_EQ(&engine::InterfaceDrawer::Get(), drawer);
    EXPECT_EQ(engine::InterfaceDrawer::Find(), drawer);
    // One quad is two triangles; a drawer registered twice would leave four.
    EXPECT_EQ(OfColor(Draw(), kRed32).size(), 2u);
}

TEST_F(CanvasDrawTest, AScreenOfAnotherSizeReachesTheDrawingWithoutAFrame) {
    engine::Canvas* canvas = MakeCanvas(1000, 800);
    auto* corner = Block("corner", canvas, 0, 0, 100, 100, kRed)->GetRectTransform();
    // Anchored and pivoted at the upper right, the block moves whenever the screen's size changes.
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({0, 0});
    Draw();

    engine::Screen::SetSize(600, 400);
    // Record() is called directly because Draw() would run a frame first. The corner lands at 600
    // - 100 = 500 and 400 - 100 = 300.
    EXPECT_TRUE(RectNear(test::BoundsOf(OfColor(Layer().Record(), kRed32)), {500, 300, 100, 100}));
}

}  // namespace
