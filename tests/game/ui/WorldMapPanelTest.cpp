// The world map: which states it shows and how, the curved arrow with its blinking dashes, the
// fit to the panel's width, and the ordered list of states behind it.

#include "game/ui/WorldMapPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Errors.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UnitedStates.h"
#include "game/ui/WorldMapArrow.h"
#include "tests/engine/ui/UiTest.h"

namespace {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// Matches the length of the UnitedStates list, which the last tests pin at 20. BuildMap calls
// Get(i) for each index below it, so a larger value would throw while the map is being built.
constexpr int kStates = 20;
constexpr int kDashes = 10;

// Its own object under `parent`, with a rectangle.
RectTransform* AddRect(const std::string& name, engine::Transform* parent, const Vector2& position,
                       const Vector2& size) {
    GameObject* object = GameObject::Create(name);
    object->GetTransform()->SetParent(parent, false);
    RectTransform* rect = RectTransform::Ensure(*object);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// Images start 60 x 60 at their parent's origin. The stamp and the dashes stay there until the
// code under test moves them, so a position checked later comes from that code and not from this
// setup.
Image* AddImage(const std::string& name, engine::Transform* parent, const engine::Color& color) {
    Image* image =
        AddRect(name, parent, Vector2(0.0f), Vector2(60.0f))->GetGameObject()->AddComponent<Image>();
    image->color = color;
    return image;
}

// A map of 20 states in a row of rows on a 1000 x 1600 screen. Each state has the two images
// the panel knows and a "Lock" image it does not; the arrow has ten dashes.
class WorldMapPanelTest : public test::UiTest {
protected:
    // The default map is exactly as wide as the screen, so it needs no scaling. Tests that loop
    // over cases start the engine again and call BuildMap themselves, which points the members
    // below at the new objects.
    void SetUp() override {
        test::UiTest::SetUp();
        BuildMap(1000.0f);
    }

    void BuildMap(float mapWidth) {
        // Opened before the first object and closed on return, so the panel and the arrow receive
        // their fields while the scope still lasts, although their components are added first.
        engine::ConstructionScope scope;
        engine::Canvas* canvas = MakeCanvas(1000, 1600);
        RectTransform* panelRect = Fill("WorldMapPanel", canvas);
        panel = panelRect->GetGameObject()->AddComponent<WorldMapPanel>();
        map = AddRect("Map", panelRect->GetTransform(), Vector2(0.0f), Vector2(mapWidth, 1000.0f));
        panel->fitWidthContainer = map;
        for (int i = 0; i < kStates; ++i) {
            // Five columns and four rows, 200 apart. State 7 is column 2 of row 1, at (0, 100).
            // State 4 at (400, 300) is followed by state 5 at (-400, 100), so the arrow between
            // them has to run back across the map.
            const Vector2 at(-400.0f + 200.0f * static_cast<float>(i % 5),
                             300.0f - 200.0f * static_cast<float>(i / 5));
            RectTransform* state =
                AddRect(UnitedStates::Get(i).name, map->GetTransform(), at, Vector2(120.0f));
            // Nothing here switches the three images off, and Shown() expects Lock to be off after
            // opening. The panel therefore has to hide the images under a state without relying on
            // knowing each by name.
            AddImage("Lock", state->GetTransform(), engine::Color(0.5f, 0.5f, 0.5f));
            AddImage("Clear", state->GetTransform(), engine::Color(0.2f, 0.6f, 0.3f, 1.0f));
            AddImage("Next", state->GetTransform(), engine::Color(1.0f, 0.8f, 0.2f));
            // The position in this list is the state's index: StateObject, PositionOf and the
            // expected names all rely on it matching UnitedStates::Get(i).
            panel->states.push_back(state);
        }
        RectTransform* arrowRect = AddRect("Arrow", map->GetTransform(), Vector2(0.0f), Vector2(10.0f));
        arrow = arrowRect->GetGameObject()->AddComponent<WorldMapArrow>();
        for (int i = 0; i < kDashes; ++i) {
            // Order matters: the front of the list is the dash nearest the cleared state and the
            // back is the arrow's head.
            arrow->arrowImages.push_back(AddImage("Dash", arrowRect->GetTransform(), engine::Color::White()));
        }
        // The arrow starts hidden, so finding it active later proves that opening the panel
        // switched it on.
        arrowRect->GetGameObject()->SetActive(false);
        panel->arrow = arrow;
        panel->stampImage = AddImage("Stamp", map->GetTransform(), engine::Color(0.9f, 0.2f, 0.2f));
        panel->nextStateNameText = AddRect("NextStateName", panelRect->GetTransform(), Vector2(0.0f, -600.0f),
                                           Vector2(800.0f, 100.0f))
                                       ->GetGameObject()
                                       ->AddComponent<engine::Text>();
        // The panel starts closed. Open has to activate it, and a refused Open has to leave it
        // like this.
        panelRect->GetGameObject()->SetActive(false);
    }

    GameObject* StateObject(int i) const {
        return panel->states[static_cast<std::size_t>(i)]->GetGameObject();
    }
    // The name must be that of an image directly under the state, since the results of the lookups
    // are used without a check.
    Image* ImageOf(int i, const char* name) const {
        return StateObject(i)->GetTransform()->Find(name)->GetGameObject()->GetComponent<Image>();
    }
    // The names of the state's images that show.
    std::vector<std::string> Shown(int i) const {
        std::vector<std::string> names;
        // The names are gathered in this fixed order, so comparing with Names{"Clear"} demands
        // that Clear shows and that the other two do not. ActiveSelf reads the image's own switch
        // and not its parent's, which is why the tests check the state object separately.
        for (const char* name : {"Lock", "Clear", "Next"}) {
            if (ImageOf(i, name)->GetGameObject()->ActiveSelf()) names.push_back(name);
        }
        return names;
    }
    // A world position, so it already includes any scale the panel has put on the map.
    Vector3 PositionOf(int i) const {
        return panel->states[static_cast<std::size_t>(i)]->GetTransform()->Position();
    }

    WorldMapPanel* panel = nullptr;
    WorldMapArrow* arrow = nullptr;
    RectTransform* map = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(WorldMapPanelTest, ShowsTheClearedStatesTheNextOneTheArrowAndTheNextName) {
    struct Case {
        int cleared;
        const char* nextName;
    };
    // The text is the next state's name in capitals: after state 0 comes index 1, Illinois. After
    // 19 there is no next state and the last one's own name stays, so Florida appears twice.
    const Case cases[] = {{0, "ILLINOIS"}, {4, "KANSAS"}, {8, "NEW YORK"}, {18, "FLORIDA"}, {19, "FLORIDA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cleared up to " << c.cleared);
        StartEngine({});
        BuildMap(1000.0f);
        int clicks = 0;
        // The count starts before Open, so a callback run by Open itself would make the later
        // check see 2 instead of 1.
        panel->Open(c.cleared, [&] { ++clicks; });
        RunFrames(1);
        EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
        for (int i = 0; i < kStates; ++i) {
            SCOPED_TRACE(testing::Message() << "state " << i);
            if (i <= c.cleared) {
                EXPECT_TRUE(StateObject(i)->ActiveSelf());
                EXPECT_EQ(Shown(i), Names{"Clear"});
                // Only the state cleared last is see-through. With 4 cleared, states 0 to 3 have
                // alpha 1, state 4 has 0.7, state 5 shows Next and states 6 to 19 are off.
                EXPECT_FLOAT_EQ(ImageOf(i, "Clear")->color.a, i == c.cleared ? 0.7f : 1.0f);
                EXPECT_FLOAT_EQ(ImageOf(i, "Clear")->color.g, 0.6f) << "only the alpha changes";
            } else if (i == c.cleared + 1) {
                EXPECT_TRUE(StateObject(i)->ActiveSelf());
                EXPECT_EQ(Shown(i), Names{"Next"});
            } else {
                EXPECT_FALSE(StateObject(i)->ActiveSelf()) << "states beyond the next are not on the map";
            }
        }
        // 18 still has a next state, because 19 < 20. With 19 the sum is 20, so the arrow must be
        // off and PositionOf must not be asked for index 20.
        const bool hasNext = c.cleared + 1 < kStates;
        EXPECT_EQ(arrow->GetGameObject()->ActiveSelf(), hasNext);
        if (hasNext) {
            // The first dash leaves near the cleared state, the head stops short of the next.
            const Vector3 from = PositionOf(c.cleared);
            const Vector3 to = PositionOf(c.cleared + 1);
            const float chord = glm::length(to - from);
            const Vector3 first = arrow->arrowImages.front()->GetTransform()->Position();
            const Vector3 head = arrow->arrowImages.back()->GetTransform()->Position();
            // The limits are shares of the chord, because neighbouring states are not equally far
            // apart. For a chord of 200 the first dash must lie within 60 of the cleared state,
            // and the head between 10 and 60 from the next one.
            EXPECT_LT(glm::length(first - from), 0.3f * chord);
            EXPECT_LT(glm::length(head - to), 0.3f * chord);
            EXPECT_GT(glm::length(head - to), 0.05f * chord);
        }
        EXPECT_EQ(panel->nextStateNameText->GetText(), c.nextName);
        const Vector3 stamp = panel->stampImage->GetTransform()->Position();
        EXPECT_NEAR(glm::length(stamp - PositionOf(c.cleared)), 0.0f, 1e-3f)
            << "the stamp on the cleared state";
        panel->OnClickNextStageButton();
        EXPECT_EQ(clicks, 1);
    }
}

TEST_F(WorldMapPanelTest, OpeningAgainFurtherOnShowsTheNewMapAsAFirstOpeningWould) {
    panel->Open(3, {});
    RunFrames(1);
    // Makes sure state 4 really was shown as next; otherwise the checks after the second opening
    // would prove nothing about clearing the old look.
    ASSERT_EQ(Shown(4), Names{"Next"});

    // The same panel is used again on purpose, so whatever the earlier opening left on the states
    // is still there when Open runs.
    panel->GetGameObject()->SetActive(false);
    panel->Open(4, {});
    RunFrames(1);
    EXPECT_EQ(Shown(4), Names{"Clear"}) << "the state shown as next before is cleared now";
    EXPECT_FLOAT_EQ(ImageOf(4, "Clear")->color.a, 0.7f);
    // State 3 was faded to 0.7 by the first opening, so Open has to write the full alpha back and
    // not just fade the new state.
    EXPECT_FLOAT_EQ(ImageOf(3, "Clear")->color.a, 1.0f) << "the earlier state is solid again";
    EXPECT_EQ(Shown(5), Names{"Next"});
    EXPECT_EQ(panel->nextStateNameText->GetText(), "KANSAS");

    panel->GetGameObject()->SetActive(false);
    // The arrow was on after the opening before this one, so Open has to switch it off explicitly
    // when no state follows.
    panel->Open(19, {});
    RunFrames(1);
    EXPECT_FALSE(arrow->GetGameObject()->ActiveSelf()) << "no arrow past the last state";
    EXPECT_EQ(Shown(19), Names{"Clear"});
}

TEST_F(WorldMapPanelTest, AClearedIndexOffTheMapIsRefusedBeforeAnythingChanges) {
    // One below the first index, one past the last, and one far outside. All three run on the same
    // unopened panel, so each refusal must leave it fit for the next check.
    for (const int cleared : {-1, kStates, 57}) {
        SCOPED_TRACE(cleared);
        try {
            panel->Open(cleared, {});
            ADD_FAILURE() << "no error";
        } catch (const engine::ArgumentOutOfRangeException& error) {
            EXPECT_EQ(error.ParamName(), "clearedStateIndex");
        }
        EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
        EXPECT_TRUE(StateObject(0)->ActiveSelf()) << "the map is left as it was";
    }
}

TEST_F(WorldMapPanelTest, AMapWiderThanThePanelIsScaledDownToItsWidthAndNeverUp) {
    struct Case {
        float mapWidth;
        float scale;
    };
    // The panel is the screen, 1000 wide.
    const Case cases[] = {{600.0f, 1.0f}, {1000.0f, 1.0f}, {1250.0f, 0.8f}, {2000.0f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "map " << c.mapWidth << " wide");
        StartEngine({});
        BuildMap(c.mapWidth);
        panel->Open(2, {});
        RunFrames(1);
        EXPECT_NEAR(map->GetTransform()->LocalScale().x, c.scale, 1e-5f);
        EXPECT_NEAR(map->GetTransform()->LocalScale().y, c.scale, 1e-5f);
        // The stamp and the arrow are on the map and shrink with it, so they stay on their states.
        EXPECT_NEAR(glm::length(panel->stampImage->GetTransform()->Position() - PositionOf(2)), 0.0f, 1e-3f);

        panel->GetGameObject()->SetActive(false);
        panel->Open(3, {});
        RunFrames(1);
        // Guards against fitting an already fitted map. At 1250 wide, applying 0.8 again would
        // give 0.64, and measuring the shrunken width of 1000 would bring the scale back to 1.
        EXPECT_NEAR(map->GetTransform()->LocalScale().x, c.scale, 1e-5f) << "opening again fits again, once";
    }
}

// The arrow on its own: a rightward chord of 400 on the screen.
class WorldMapArrowTest : public test::UiTest {
protected:
    void MakeArrow(int dashes) {
        engine::ConstructionScope scope;
        engine::Canvas* canvas = MakeCanvas(1000, 1000);
        RectTransform* rect = Fill("Arrow", canvas);
        arrow = rect->GetGameObject()->AddComponent<WorldMapArrow>();
        for (int i = 0; i < dashes; ++i) {
            arrow->arrowImages.push_back(
                AddImage("Dash" + std::to_string(i), rect->GetTransform(), engine::Color::White()));
        }
        // Hidden at first, so Show has to activate the object as well as place the dashes.
        rect->GetGameObject()->SetActive(false);
    }
    // Reads each dash's own switch, so the pattern can still be read while the arrow object itself
    // is inactive.
    std::vector<bool> Lit() const {
        std::vector<bool> lit;
        for (Image* image : arrow->arrowImages) lit.push_back(image->GetGameObject()->ActiveSelf());
        return lit;
    }

    WorldMapArrow* arrow = nullptr;
};

TEST_F(WorldMapArrowTest, DashesRunOnAQuarterCircleFromStartToJustShortOfTheTargetAlongTheArc) {
    const int k = 8;
    MakeArrow(k);
    const Vector3 from(300.0f, 500.0f, 0.0f);
    const Vector3 to(700.0f, 500.0f, 0.0f);
    arrow->Show(from, to);
    EXPECT_TRUE(arrow->GetGameObject()->ActiveSelf());

    // The centre stands 200 above the chord's middle; the arc sweeps 90 degrees from the start
    // (down-left of the centre) through the bottom towards the target (down-right of it).
    const Vector3 centre(500.0f, 700.0f, 0.0f);
    // Half the chord is 200 and the centre is 200 above it, so both ends lie 200 x sqrt(2), about
    // 282.8, from the centre.
    const float radius = 200.0f * std::numbers::sqrt2_v<float>;
    for (int i = 0; i < k; ++i) {
        SCOPED_TRACE(testing::Message() << "dash " << i);
        // The divisor is larger than the number of dashes, which leaves the gap before the target.
        // With 8 dashes the first has t = 1 / 9.5, about 234.5 degrees, and the last 8 / 9.5,
        // about 300.8 degrees, some 14 short of the end at 315.
        const float t = static_cast<float>(i + 1) / (k + 1.5f);
        const float angle = (225.0f + 90.0f * t) * std::numbers::pi_v<float> / 180.0f;
        const Vector3 expected = centre + radius * Vector3(std::cos(angle), std::sin(angle), 0.0f);
        const engine::Transform* dash = arrow->arrowImages[static_cast<std::size_t>(i)]->GetTransform();
        EXPECT_NEAR(dash->Position().x, expected.x, 0.05f);
        EXPECT_NEAR(dash->Position().y, expected.y, 0.05f);
        // Each dash points along the way the arrow goes: the arc's tangent, turning left.
        const Vector3 tangent(-std::sin(angle), std::cos(angle), 0.0f);
        EXPECT_NEAR(dash->Up().x, tangent.x, 1e-4f);
        EXPECT_NEAR(dash->Up().y, tangent.y, 1e-4f);
        // The tangent alone would also fit a dash turned over to face away; this rules that out.
        EXPECT_NEAR(dash->Forward().z, 1.0f, 1e-4f) << "still facing the screen";
    }
}

TEST_F(WorldMapArrowTest, AnArrowWithoutDashesStillShows) {
    MakeArrow(0);
    // With an empty list there is no first or last dash to place and nothing to light, so both
    // Show and the blinking have to cope with zero dashes.
    arrow->Show(Vector3(0.0f), Vector3(100.0f, 0.0f, 0.0f));
    RunFrames(90);
    EXPECT_TRUE(arrow->GetGameObject()->ActiveSelf());
}

TEST_F(WorldMapArrowTest, BlinksDashByDashFromStartToHeadEveryIntervalForEverUntilSwitchedOff) {
    const int k = 4;
    MakeArrow(k);
    arrow->Show(Vector3(300.0f, 500.0f, 0.0f), Vector3(700.0f, 500.0f, 0.0f));
    // One cycle is (k + 1) x 0.2 s: all dark, then dash 0, 1, 2, 3 lit in turn 0.2 s apart.
    struct Sample {
        double at;
        std::vector<bool> lit;
    };
    // The samples lie halfway between switches, which come at multiples of 0.2 s, so a frame of
    // timing slack cannot change a result. The second cycle begins at 1.0 s and the third at 2.0
    // s, hence all dark at 1.10 and 2.10.
    const Sample samples[] = {
        {0.10, {false, false, false, false}}, {0.30, {true, false, false, false}},
        {0.50, {true, true, false, false}},   {0.70, {true, true, true, false}},
        {0.90, {true, true, true, true}},     {1.10, {false, false, false, false}},
        {1.30, {true, false, false, false}},  {1.90, {true, true, true, true}},
        {2.10, {false, false, false, false}}, {2.50, {true, true, false, false}},
    };
    constexpr double kStep = 0.01;
    double now = 0.0;
    for (const Sample& sample : samples) {
        // Runs only the time since the previous sample: from 0.10 to 0.30 is 20 frames. Rounding
        // keeps a quotient just under 20 from losing a frame.
        RunFrames(static_cast<int>(std::lround((sample.at - now) / kStep)), kStep);
        now = sample.at;
        SCOPED_TRACE(testing::Message() << "at " << sample.at << " s");
        EXPECT_EQ(Lit(), sample.lit);
    }

    arrow->GetGameObject()->SetActive(false);
    const std::vector<bool> frozen = Lit();
    // 1.5 s is one and a half cycles. Hidden with two dashes lit, a timer still running would by
    // now have reached the turn of a cycle, where all are lit or all dark, so it would show up as
    // a difference.
    RunFrames(150, kStep);
    EXPECT_EQ(Lit(), frozen) << "a hidden arrow's timers are gone";

    arrow->GetGameObject()->SetActive(true);
    // No frame runs between switching on and this check, so the dashes must go dark as part of the
    // activation itself. The 0.25 s that follow then pass the first switch at 0.2 s.
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false, false})) << "a fresh cycle starts dark";
    RunFrames(25, kStep);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false, false}));
}

TEST(UnitedStatesTest, TwentyStatesInStageOrderEachKnowingItsPlace) {
    ASSERT_EQ(UnitedStates::Count(), 20);
    for (int i = 0; i < UnitedStates::Count(); ++i) EXPECT_EQ(UnitedStates::Get(i).index, i);
    struct Case {
        const State& state;
        int index;
        const char* name;
    };
    const Case cases[] = {
        {UnitedStates::Maine(), 0, "Maine"},
        {UnitedStates::Illinois(), 1, "Illinois"},
        {UnitedStates::Washington(), 4, "Washington"},
        {UnitedStates::NewYork(), 9, "New York"},
        {UnitedStates::SouthDakota(), 10, "South Dakota"},
        {UnitedStates::Mississippi(), 16, "Mississippi"},
        {UnitedStates::Florida(), 19, "Florida"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.state.index, c.index);
        EXPECT_EQ(c.state.name, c.name);
        // Compares addresses: the named accessor and the lookup by index must give the same
        // object, not equal copies.
        EXPECT_EQ(&UnitedStates::Get(c.index), &c.state) << "one entry per state";
    }
    EXPECT_EQ(&UnitedStates::OrderedStates()[7], &UnitedStates::Texas());
}

TEST(UnitedStatesTest, AnIndexOffTheListIsAnOutOfRangeErrorNamingIndex) {
    // 20 equals the count and is the first index past the end. The error names "index" here, while
    // the panel's own refusal names "clearedStateIndex", so the two checks can be told apart.
    for (const int index : {-1, 20, 1000}) {
        SCOPED_TRACE(index);
        try {
            (void)UnitedStates::Get(index);
            ADD_FAILURE() << "no error";
        } catch (const engine::ArgumentOutOfRangeException& error) {
            EXPECT_EQ(error.ParamName(), "index");
        }
    }
}

}  // namespace
