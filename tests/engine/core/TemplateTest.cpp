// Templates: named factories of object trees, and what their copies look like.

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Template;
using engine::Vector3;
using test::Events;
using test::Journal;
using test::Recorder;

// A bed: a root with a component that points at its own "Sheets" child.
class BedLike : public engine::Component {
public:
    // Set by the builder and not owned here. It stays null if Awake runs before the wiring, and
    // Awake then records false.
    engine::Transform* sheets = nullptr;
    bool sheetsFoundInAwake = false;

protected:
    void Awake() override { sheetsFoundInAwake = sheets && sheets->GetGameObject()->Name() == "Sheets"; }
};

// The builder makes a new Sheets child for the root it is given, so copies share nothing. The
// component is added before the child exists, which works only because Awake is held back until
// the builder has returned. The root's scale of 2 is what the placement cases look for.
Template BedTemplate() {
    return Template("Bed", [](GameObject& root) {
        auto* bed = root.AddComponent<BedLike>();
        GameObject* sheets = GameObject::Create("Sheets");
        sheets->GetTransform()->SetParent(root.GetTransform(), false);
        sheets->GetTransform()->SetLocalPosition({0.0f, 0.5f, 0.0f});
        bed->sheets = sheets->GetTransform();
        root.GetTransform()->SetLocalScale(Vector3(2.0f));
    });
}

class TemplateTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // Keeps the per-frame hooks out of the journal, so the tests can compare its whole content
        // exactly.
        journal.SetOnly({"Awake", "OnEnable", "Start"});
    }
};

TEST_F(TemplateTest, ACopyIsNamedAfterItsTemplateAndPointsIntoItself) {
    Template bed = BedTemplate();
    GameObject* first = engine::Instantiate(bed);
    GameObject* second = engine::Instantiate(bed);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Bed(Clone)");
    auto* firstBed = first->GetComponent<BedLike>();
    auto* secondBed = second->GetComponent<BedLike>();
    // Compares addresses: the pointer must lead to the child found under the same root. Matching
    // names would not prove this, since both copies have a child called Sheets.
    EXPECT_EQ(firstBed->sheets, first->GetTransform()->Find("Sheets"));
    EXPECT_EQ(secondBed->sheets, second->GetTransform()->Find("Sheets"));
    EXPECT_NE(firstBed->sheets, secondBed->sheets);
    EXPECT_TRUE(firstBed->sheetsFoundInAwake) << "the builder's wiring is done before Awake";
}

// One row for each mix of with or without a parent and with or without a position.
struct PlacementCase {
    const char* name;
    bool withParent;
    bool withPosition;
    Vector3 expectedWorldPosition;
    Vector3 expectedLocalScale;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class TemplatePlacementTest : public TemplateTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(TemplatePlacementTest, PlacesTheCopy) {
    const PlacementCase& c = GetParam();
    // Made in every case, even when it is not passed on, so a copy that wrongly attached itself
    // would show.
    GameObject* parent = GameObject::Create("CustomerPool");
    parent->GetTransform()->SetPosition({10.0f, 0.0f, 0.0f});
    // The parent's scale of 0.5 separates world from local values. To stand at world (1, 2, 3)
    // under a parent at (10, 0, 0), the copy needs the local position (-18, 4, 6).
    parent->GetTransform()->SetLocalScale(Vector3(0.5f));
    const Vector3 at{1.0f, 2.0f, 3.0f};
    const engine::Quaternion turned = engine::Euler(0.0f, 90.0f, 0.0f);
    engine::Transform* under = c.withParent ? parent->GetTransform() : nullptr;
    GameObject* copy = c.withPosition ? engine::Instantiate(BedTemplate(), at, turned, under)
                                      : engine::Instantiate(BedTemplate(), under);
    EXPECT_EQ(copy->GetTransform()->Parent(), under);
    const Vector3 position = copy->GetTransform()->Position();
    EXPECT_NEAR(glm::distance(position, c.expectedWorldPosition), 0.0f, 1e-5f);
    // The local scale stays 2 under the half-size parent: it is not raised to 4 to keep the world
    // size.
    EXPECT_EQ(copy->GetTransform()->LocalScale(), c.expectedLocalScale) << "the template's own scale is kept";
    if (c.withPosition) {
        // A quarter turn about Y carries Forward onto the right axis. The small tolerance allows
        // for rounding in the rotation.
        EXPECT_NEAR(glm::distance(copy->GetTransform()->Forward(), engine::Vec3::right), 0.0f, 1e-5f);
    }
}

// Without a position, the copy under the parent lands at (10, 0, 0), the parent's own place,
// because its local position is zero. With one, the given point is a world position whether there
// is a parent or not.
INSTANTIATE_TEST_SUITE_P(
    Templates, TemplatePlacementTest,
    ::testing::Values(PlacementCase{"AtTheOrigin", false, false, {0, 0, 0}, Vector3(2.0f)},
                      PlacementCase{"UnderAParentAtItsOwnPlacement", true, false, {10, 0, 0}, Vector3(2.0f)},
                      PlacementCase{"AtAWorldPosition", false, true, {1, 2, 3}, Vector3(2.0f)},
                      PlacementCase{"AtAWorldPositionUnderAParent", true, true, {1, 2, 3}, Vector3(2.0f)}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST_F(TemplateTest, AnInactiveTemplateGivesInactiveCopiesThatWakeWhenSwitchedOn) {
    Template effect("ActivatedParticle", [this](GameObject& root) {
        root.AddComponent<Recorder>(journal, "effect");
        // Switching the root off inside the builder comes before the wake-up, so the copy is
        // handed over without Awake or OnEnable having run.
        root.SetActive(false);
    });
    GameObject* copy = engine::Instantiate(effect);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_TRUE(journal.Take().empty());
    copy->SetActive(true);
    // Awake and OnEnable come with the activation, but Start waits for a frame.
    RunFrames(1);
    EXPECT_EQ(journal.Take(), (Events{"effect.Awake", "effect.OnEnable", "effect.Start"}));
}

TEST_F(TemplateTest, NestedTemplatesWakeTogetherAfterTheOuterBuild) {
    Template sheet("Sheet", [this](GameObject& root) { root.AddComponent<Recorder>(journal, "sheet"); });
    // Holds the inner template by value, so the builder does not depend on the local variable.
    Template bed("Bed", [this, sheet](GameObject& root) {
        root.AddComponent<Recorder>(journal, "bed");
        // Runs while the outer builder is still busy. Waking is put off until the outermost build
        // ends, otherwise sheet.Awake would come before "bed built". The parent then gets Awake
        // and OnEnable before the child gets either.
        engine::Instantiate(sheet, root.GetTransform());
        journal.Mark("bed built");
    });
    GameObject* copy = engine::Instantiate(bed);
    EXPECT_EQ(journal.Take(),
              (Events{"bed built", "bed.Awake", "bed.OnEnable", "sheet.Awake", "sheet.OnEnable"}));
    ASSERT_NE(copy->GetTransform()->Find("Sheet(Clone)"), nullptr);
}

TEST_F(TemplateTest, CopiesMadeInsideAnAwakeWakeAtOnce) {
    // The stage set-up fills its pools from its own Awake, then deactivates the copies.
    Template item("FieldItem1", [this](GameObject& root) { root.AddComponent<Recorder>(journal, "item"); });
    auto* game = MakeRecorded("game", journal);
    // Take also empties the journal, so the entries from making "game" do not mix with the copy's.
    journal.Take();
    GameObject* made = engine::Instantiate(item);
    EXPECT_EQ(journal.Take(), (Events{"item.Awake", "item.OnEnable"}));
    // Switched off before any frame has run, so the copy never reaches Start and the next frame
    // logs only game.Start.
    made->SetActive(false);
    RunFrames(1);
    EXPECT_EQ(journal.Take(), (Events{"game.Start"}));
    (void)game;
}

// The two failures end differently. An empty template gives null, while a builder that throws
// still gives a named copy holding whatever was built up to then. Callers therefore cannot take a
// non-null result as proof of a complete tree.
TEST_F(TemplateTest, AnEmptyTemplateGivesNoneAndABrokenBuilderIsLogged) {
    engine::LogCapture log;
    EXPECT_EQ(engine::Instantiate(Template()), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "empty template"));
    GameObject* copy = engine::Instantiate(
        Template("Guest", [](GameObject&) { throw std::runtime_error("pattern 0 has no model"); }));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Guest(Clone)");
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "template 'Guest' stopped building: pattern 0 has no model"));
}

}  // namespace
