// The count balloons over the selling point, the contribution areas and the factories: which
// body, rows, icons and label they show, and how they grow and shrink through the frame loop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/ContributionBalloon.h"
#include "game/economy/ItemCountBalloon.h"
#include "game/economy/ItemCountRow.h"
#include "game/economy/SalesGoalBalloon.h"
#include "game/ui/SmoothScaler.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using enum ItemType;

// The label colour expected for a level past the end of colorsByGrade. It has to match the
// balloon's own fallback, since the colours are compared for equality.
constexpr engine::Color kFallbackRed{248.0f / 255.0f, 96.0f / 255.0f, 96.0f / 255.0f, 1.0f};
// Bodies and rows come in equal number, one body per possible row count, so kRows + 1 is the first
// count a balloon cannot show.
constexpr int kRows = 3;
// Long enough for a scaling to end (SmoothScaler takes 0.2 s).
constexpr int kScalingFrames = 20;

// Reads the switch on the element's own object, which is what the balloons and rows set when they
// show or hide a part.
bool Shown(const engine::Component* element) {
    return element->GetGameObject()->ActiveSelf();
}

// Which entries of a list are switched on, as their indices.
template <class T>
std::vector<int> ShownOf(const std::vector<T*>& elements) {
    // Entries on, off, on give {0, 2}, and a list with nothing on gives an empty result, so one
    // comparison checks both what is shown and what is hidden.
    std::vector<int> shown;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (Shown(elements[i])) shown.push_back(static_cast<int>(i));
    }
    return shown;
}

// Builds rows and balloons by hand with their parts switched on. A part found off after Show was
// therefore switched off by the code under test, not by the setup.
class CountBalloonsTest : public test::EngineTest {
protected:
    GameObject* Child(GameObject& parent, const std::string& name) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetParent(parent.GetTransform(), false);
        return object;
    }
    engine::Image* ImageUnder(GameObject& parent, const std::string& name) {
        return Child(parent, name)->AddComponent<engine::Image>();
    }
    // Numbers the names from zero, so "Mill" with a count of 2 makes Mill0 and Mill1, and the
    // index in the list matches the name.
    std::vector<engine::Image*> ImagesUnder(GameObject& parent, const std::string& name, int count) {
        std::vector<engine::Image*> images;
        for (int i = 0; i < count; ++i) images.push_back(ImageUnder(parent, name + std::to_string(i)));
        return images;
    }
    // A row as the scene builds one: the money icon and the count label below it, all shown.
    ItemCountRow* MakeRow(GameObject& parent) {
        GameObject* object = Child(parent, "Row");
        auto* row = object->AddComponent<ItemCountRow>();
        row->iconMoney = ImageUnder(*object, "IconMoney");
        row->countText = Child(*object, "Count")->AddComponent<engine::Text>();
        return row;
    }
    std::vector<ItemCountRow*> MakeRows(GameObject& parent) {
        std::vector<ItemCountRow*> rows;
        for (int i = 0; i < kRows; ++i) rows.push_back(MakeRow(parent));
        return rows;
    }

    // The balloon's object is built inactive and switched on once its fields are set, as a
    // copied template is.
    template <class BalloonT>
    BalloonT* MakeBalloon(float shrinkRatio) {
        GameObject* object = GameObject::Create("Balloon");
        object->SetActive(false);
        object->AddComponent<SmoothScaler>();
        auto* balloon = object->AddComponent<BalloonT>();
        // The ratio is set while the object is still inactive, so the balloon already has it when
        // it is switched on and takes its starting size from it. The object is returned inactive:
        // the caller fills in the lists and then activates it.
        balloon->SetShrinkRatio(shrinkRatio);
        return balloon;
    }

    // The default ratio of 1 means shrunk and full size are the same, so tests about rows and
    // bodies need not care about scale.
    SalesGoalBalloon* MakeSalesGoalBalloon(float shrinkRatio = 1.0f) {
        auto* balloon = MakeBalloon<SalesGoalBalloon>(shrinkRatio);
        GameObject& object = *balloon->GetGameObject();
        balloon->balloons = ImagesUnder(object, "Body", kRows);
        balloon->itemCountRows = MakeRows(object);
        object.SetActive(true);
        return balloon;
    }

    // Three colours: levels 0, 1 and 2 have their own, level 3 on falls back to red.
    ContributionBalloon* MakeContributionBalloon(float shrinkRatio = 1.0f) {
        auto* balloon = MakeBalloon<ContributionBalloon>(shrinkRatio);
        GameObject& object = *balloon->GetGameObject();
        balloon->iconPlayerGrade2 = ImageUnder(object, "IconPlayerGrade2");
        balloon->iconPlayerGrade3 = ImageUnder(object, "IconPlayerGrade3");
        balloon->iconsMillByGrade = ImagesUnder(object, "Mill", 2);
        balloon->iconsDonutsFactoryByGrade = ImagesUnder(object, "DonutsFactory", 2);
        balloon->iconDonuts = ImagesUnder(object, "Donuts", 1);
        balloon->gradeText = Child(object, "GradeText")->AddComponent<engine::Text>();
        balloon->balloonsPlain = ImagesUnder(object, "Plain", kRows);
        balloon->balloonsForGradeUp = ImagesUnder(object, "GradeUp", kRows);
        balloon->balloonsForFacility = ImagesUnder(object, "Facility", kRows);
        balloon->itemCountRows = MakeRows(object);
        // The level is the index: level 2 takes the third colour, (0, 1, 0), and level 3 is past
        // the end.
        balloon->colorsByGrade = {engine::Color(0, 0, 0), engine::Color(0, 0, 1), engine::Color(0, 1, 0)};
        // One icon per open condition, in order: OpenCondition1 lights index 0 and OpenCondition3
        // index 2.
        balloon->iconRequiredPlayerGrades = ImagesUnder(object, "RequiredGrade", 3);
        object.SetActive(true);
        return balloon;
    }

    // The parent is a bare object without a balloon component, so these tests see the row's
    // behaviour alone.
    ItemCountRow* MakeLooseRow() { return MakeRow(*GameObject::Create("Balloon")); }

    // Reads x alone, taking the scaling to be the same on each axis.
    static float Scale(const engine::Component* balloon) { return balloon->GetTransform()->LocalScale().x; }
};

// --- rows ---

TEST_F(CountBalloonsTest, ARowWritesPlainCountsAndGroupedFractions) {
    struct Case {
        bool fraction;
        int first;
        // Used for fractions; a plain count ignores it.
        int second;
        const char* text;
    };
    const Case cases[] = {
        {false, 12345, 0, "12345"},  // a plain count is never grouped
        {false, -7, 0, "-7"},
        {true, 12345, 100000, "12,345/100,000"},
        {true, 999, 1000, "999/1,000"},
        {true, 0, 50, "0/50"},
        {true, -1500, 1234567, "-1,500/1,234,567"},
    };
    // One row serves all the cases, so each text must replace the one before, also when switching
    // from plain counts to fractions.
    ItemCountRow* row = MakeLooseRow();
    for (const Case& c : cases) {
        if (c.fraction) {
            row->ShowAsFraction(Money, c.first, c.second);
        } else {
            row->Show(Money, c.first);
        }
        EXPECT_EQ(row->countText->GetText(), c.text);
    }
}

TEST_F(CountBalloonsTest, ARowShowsItselfAgainAndOnlyMoneyHasAnIcon) {
    ItemCountRow* row = MakeLooseRow();
    // Hidden first, so the first Show has to switch the row itself back on.
    row->Hide();
    EXPECT_FALSE(Shown(row));

    struct Step {
        ItemType type;
        bool icon;
    };
    // The scene leaves the icon on; the first field item must still switch it off.
    const Step steps[] = {
        {FieldItem1, false}, {Money, true}, {Money, true}, {FieldItem2, false}, {Money, true}};
    // The sequence covers both changes of type and a repeat of money, so an icon that is switched
    // just on a change still has to end up right after each step.
    for (const Step& step : steps) {
        row->Show(step.type, 3);
        EXPECT_TRUE(Shown(row));
        EXPECT_EQ(Shown(row->iconMoney), step.icon) << "type " << static_cast<int>(step.type);
    }
}

// Version serves as the witness that the text was not written again, as the words alone would look
// the same either way. A row that rewrote equal text would make the counter differ.
TEST_F(CountBalloonsTest, ARowLeavesAnUnchangedTextAlone) {
    ItemCountRow* row = MakeLooseRow();
    row->Show(Money, 40);
    const std::uint64_t version = row->countText->Version();

    row->Show(Money, 40);
    row->Show(FieldItem1, 40);  // another type, same words
    row->Hide();
    row->Show(FieldItem1, 40);  // and across a hiding
    EXPECT_EQ(row->countText->Version(), version);

    // The count is still 40 but the words are now "40/50", so the version has to move. This also
    // shows that the counter reacts to a real change.
    row->ShowAsFraction(FieldItem1, 40, 50);
    EXPECT_NE(row->countText->Version(), version);
    EXPECT_EQ(row->countText->GetText(), "40/50");
}

// --- the sales goal balloon ---

TEST_F(CountBalloonsTest, TheSalesGoalBalloonShowsTheBodyForItsRowsWithEveryRowHidden) {
    SalesGoalBalloon* balloon = MakeSalesGoalBalloon();
    // The body is picked by row count, so one row lights index 0 and three rows light index 2,
    // with the other bodies off.
    for (int count = 1; count <= kRows; ++count) {
        // Switches all three rows on, so that the empty list below proves Show hid them; they stay
        // hidden until the next UpdateRequiredCounts.
        balloon->UpdateRequiredCounts({{Money, 1}, {Money, 2}, {Money, 3}});  // rows from before
        balloon->Show(count);
        EXPECT_TRUE(Shown(balloon));
        EXPECT_EQ(ShownOf(balloon->balloons), std::vector<int>{count - 1}) << count << " rows";
        EXPECT_EQ(ShownOf(balloon->itemCountRows), std::vector<int>{}) << count << " rows";
    }
}

TEST_F(CountBalloonsTest, TheSalesGoalBalloonHidesWithoutRowsAndComesBack) {
    SalesGoalBalloon* balloon = MakeSalesGoalBalloon();
    for (const int count : {0, -1}) {
        // Showing one row first makes each pass start from a visible balloon, so the hiding is due
        // to the count of 0 or -1.
        balloon->Show(1);
        balloon->Show(count);
        EXPECT_FALSE(Shown(balloon)) << count;
    }
    balloon->Show(2);
    EXPECT_TRUE(Shown(balloon));
    EXPECT_EQ(ShownOf(balloon->balloons), std::vector<int>{1});

    balloon->Hide();
    EXPECT_FALSE(Shown(balloon));
}

TEST_F(CountBalloonsTest, TheSalesGoalBalloonFillsTheGivenRowsAndLeavesTheOthers) {
    SalesGoalBalloon* balloon = MakeSalesGoalBalloon();
    balloon->Show(2);
    balloon->UpdateRequiredCounts({{Money, 1200}, {FieldItem1, 7}});
    // A shorter list touches just the rows it has entries for: row 0 goes from 1200 to 900, while
    // row 1 keeps its 7 and stays shown. The third row was hidden by Show and never filled.
    balloon->UpdateRequiredCounts({{Money, 900}});

    EXPECT_EQ(ShownOf(balloon->itemCountRows), (std::vector<int>{0, 1}));
    EXPECT_EQ(balloon->itemCountRows[0]->countText->GetText(), "900");
    EXPECT_TRUE(Shown(balloon->itemCountRows[0]->iconMoney));
    EXPECT_EQ(balloon->itemCountRows[1]->countText->GetText(), "7");
    EXPECT_FALSE(Shown(balloon->itemCountRows[1]->iconMoney));
}

// Both ways in refuse four rows when there are three: Show has no body for them, and
// UpdateRequiredCounts runs out of rows. Callers must keep to the number the balloon was built
// with.
TEST_F(CountBalloonsTest, MoreRowsThanTheBalloonHasIsAnError) {
    SalesGoalBalloon* balloon = MakeSalesGoalBalloon();
    EXPECT_THROW(balloon->Show(kRows + 1), std::out_of_range);
    EXPECT_THROW(balloon->UpdateRequiredCounts(ItemCountList(kRows + 1, {Money, 1})), std::out_of_range);
}

// --- growing and shrinking ---

TEST_F(CountBalloonsTest, ABalloonStartsShrunkAtOnceThenGrowsAndShrinksSmoothly) {
    SalesGoalBalloon* balloon = MakeSalesGoalBalloon(0.6f);
    // Read before a frame has run, so the shrunk size must be set directly on activation and not
    // reached by a tween.
    EXPECT_FLOAT_EQ(Scale(balloon), 0.6f);
    EXPECT_FALSE(engine::Tweens::IsTweening(balloon->GetTransform()));

    balloon->Expand();
    // After a single frame the scale must lie strictly between 0.6 and 1, which a jump to the full
    // size would fail.
    RunFrames(1);
    EXPECT_GT(Scale(balloon), 0.6f);
    EXPECT_LT(Scale(balloon), 1.0f);
    RunFrames(kScalingFrames);
    EXPECT_FLOAT_EQ(Scale(balloon), 1.0f);

    balloon->Shrink();
    RunFrames(kScalingFrames);
    EXPECT_FLOAT_EQ(Scale(balloon), 0.6f);

    // Switched off full size, it comes back shrunk, without a tween.
    balloon->Expand();
    RunFrames(kScalingFrames);
    // Show(0) switches the balloon off and Show(1) switches it on again. No frame runs in between,
    // so the return to 0.6 happens on activation.
    balloon->Show(0);
    balloon->Show(1);
    EXPECT_FLOAT_EQ(Scale(balloon), 0.6f);
    EXPECT_FALSE(engine::Tweens::IsTweening(balloon->GetTransform()));
}

TEST_F(CountBalloonsTest, TheFactoryBalloonStartsAtItsDefaultSizeAndPassesTheFractionOn) {
    GameObject* object = GameObject::Create("Balloon");
    object->SetActive(false);
    object->AddComponent<SmoothScaler>();
    auto* balloon = object->AddComponent<ItemCountBalloon>();
    balloon->itemCountRow = MakeRow(*object);
    object->SetActive(true);
    // No ratio was set here, so 0.55 is the balloon's own default.
    EXPECT_FLOAT_EQ(Scale(balloon), 0.55f);

    // The balloon hands type and both numbers to its row, so grouping and the missing money icon
    // follow the row's rules.
    balloon->ShowAsFraction(FieldItem2, 1200, 5000);
    EXPECT_EQ(balloon->itemCountRow->countText->GetText(), "1,200/5,000");
    EXPECT_FALSE(Shown(balloon->itemCountRow->iconMoney));

    balloon->Expand();
    RunFrames(kScalingFrames);
    EXPECT_FLOAT_EQ(Scale(balloon), 1.0f);
    balloon->Shrink();
    RunFrames(kScalingFrames);
    EXPECT_FLOAT_EQ(Scale(balloon), 0.55f);
}

TEST_F(CountBalloonsTest, AShownContributionBalloonStaysFullSize) {
    ContributionBalloon* balloon = MakeContributionBalloon(0.6f);
    EXPECT_FLOAT_EQ(Scale(balloon), 0.6f);

    // Hiding it is no showing: the ratio stays.
    balloon->Show(GradeUpTarget::None, 1, {});
    EXPECT_FLOAT_EQ(balloon->ShrinkRatio(), 0.6f);

    // Showing something sets the ratio to 1, and from then on Shrink aims at full size. That is
    // why the scale stays at 1 after the Shrink below.
    balloon->Show(GradeUpTarget::SelfGrade, 1, {{Money, 500}});
    EXPECT_FLOAT_EQ(balloon->ShrinkRatio(), 1.0f);
    balloon->Expand();
    RunFrames(kScalingFrames);
    balloon->Shrink();
    RunFrames(kScalingFrames);
    EXPECT_FLOAT_EQ(Scale(balloon), 1.0f);
}

// --- the contribution balloon ---

enum class Bodies { None, Plain, GradeUp, Facility };

// One call of Show and what must be visible after it. When shown is false the fields after it are
// not looked at, because the test ends once the balloon is found hidden.
struct ContributionCase {
    const char* name;
    GradeUpTarget target;
    int grade;
    // Its length decides which body is lit and how many rows are on, and each entry's type decides
    // that row's money icon.
    ItemCountList remains;
    bool shown;
    Bodies bodies;              // which list shows its body for the rows
    std::vector<int> required;  // the required-grade icons on
    const char* gradeText;      // nullptr: no level label
    // Compared just when gradeText is set.
    engine::Color gradeColor;
    std::vector<const char*> rows;
};

// Joins the balloon-building fixture to the case table, so each case runs as a test of its own
// with a newly built balloon.
class ContributionBalloonShowTest : public CountBalloonsTest,
                                    public ::testing::WithParamInterface<ContributionCase> {};

TEST_P(ContributionBalloonShowTest, ShowsWhatTheNextStepAsks) {
    const ContributionCase& c = GetParam();
    ContributionBalloon* balloon = MakeContributionBalloon();  // everything on, as the scene leaves it
    balloon->Show(c.target, c.grade, c.remains);

    // A wrong visibility ends the test here, as the checks of single parts would only add noise.
    ASSERT_EQ(Shown(balloon), c.shown);
    if (!c.shown) return;

    // Two rows expect index 1 and three rows index 2. With nothing left to pay no body is
    // expected, and subtracting one from a size of zero is avoided.
    const std::vector<int> body =
        c.remains.empty() ? std::vector<int>{} : std::vector<int>{static_cast<int>(c.remains.size()) - 1};
    // The body index is expected in the list the case names and the other two must be empty, so a
    // leftover body from another list fails too.
    EXPECT_EQ(ShownOf(balloon->balloonsPlain), c.bodies == Bodies::Plain ? body : std::vector<int>{});
    EXPECT_EQ(ShownOf(balloon->balloonsForGradeUp), c.bodies == Bodies::GradeUp ? body : std::vector<int>{});
    EXPECT_EQ(ShownOf(balloon->balloonsForFacility),
              c.bodies == Bodies::Facility ? body : std::vector<int>{});
    EXPECT_EQ(ShownOf(balloon->iconRequiredPlayerGrades), c.required);

    // The facility icons are only ever hidden.
    EXPECT_FALSE(Shown(balloon->iconPlayerGrade2));
    EXPECT_FALSE(Shown(balloon->iconPlayerGrade3));
    EXPECT_EQ(ShownOf(balloon->iconsMillByGrade), std::vector<int>{});
    EXPECT_EQ(ShownOf(balloon->iconsDonutsFactoryByGrade), std::vector<int>{});
    EXPECT_EQ(ShownOf(balloon->iconDonuts), std::vector<int>{});

    // The label is compared in both directions: it must be off when the case has no text, not just
    // right when it has one.
    EXPECT_EQ(Shown(balloon->gradeText), c.gradeText != nullptr);
    if (c.gradeText) {
        EXPECT_EQ(balloon->gradeText->GetText(), c.gradeText);
        EXPECT_EQ(balloon->gradeText->color, c.gradeColor);
    }

    // Rows fill from the top without gaps, so the expected indices run from 0 to the number of
    // texts less one.
    std::vector<int> rowsOn;
    for (std::size_t i = 0; i < c.rows.size(); ++i) rowsOn.push_back(static_cast<int>(i));
    // Must hold before the loop below, which indexes the balloon's rows by the case's row number.
    ASSERT_EQ(ShownOf(balloon->itemCountRows), rowsOn);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        EXPECT_EQ(balloon->itemCountRows[i]->countText->GetText(), c.rows[i]) << "row " << i;
        EXPECT_EQ(Shown(balloon->itemCountRows[i]->iconMoney), c.remains[i].first == Money) << "row " << i;
    }
}

using GT = GradeUpTarget;
// Fills the colour field in cases without a level label, where it is not read.
const engine::Color kNoColor{};

// The table fixes how a body list is chosen. SelfGrade and the first two open conditions take the
// plain bodies at level 1 and the grade-up bodies above it, while OpenCondition3 and None take the
// facility bodies. The level label belongs to SelfGrade from level 2 on. With nothing left to pay
// the balloon hides, except that OpenCondition2 still shows its grade icon. The last argument
// names each test after its case, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Targets, ContributionBalloonShowTest,
    ::testing::Values(
        ContributionCase{"GradeIconAloneWhenNothingIsLeftToPay",
                         GT::OpenCondition2,
                         1,
                         {},
                         true,
                         Bodies::None,
                         {1},
                         nullptr,
                         kNoColor,
                         {}},
        ContributionCase{"FirstLevelOneMoneyRow",
                         GT::SelfGrade,
                         1,
                         {{Money, 500}},
                         true,
                         Bodies::Plain,
                         {},
                         nullptr,
                         kNoColor,
                         {"500"}},
        ContributionCase{"LevelTwoInItsColour",
                         GT::SelfGrade,
                         2,
                         {{Money, 500}},
                         true,
                         Bodies::GradeUp,
                         {},
                         "LEVEL<size=140%>2</size>",
                         engine::Color(0, 1, 0),
                         {"500"}},
        ContributionCase{"LevelBeyondTheColoursInRed",
                         GT::SelfGrade,
                         3,
                         {{Money, 800}, {FieldItem1, 2}},
                         true,
                         Bodies::GradeUp,
                         {},
                         "LEVEL<size=140%>3</size>",
                         kFallbackRed,
                         {"800", "2"}},
        ContributionCase{"FirstOpenCondition",
                         GT::OpenCondition1,
                         1,
                         {{Money, 300}},
                         true,
                         Bodies::Plain,
                         {0},
                         nullptr,
                         kNoColor,
                         {"300"}},
        ContributionCase{"SecondOpenConditionHigherLevel",
                         GT::OpenCondition2,
                         2,
                         {{Money, 1}, {Money, 2}},
                         true,
                         Bodies::GradeUp,
                         {1},
                         nullptr,
                         kNoColor,
                         {"1", "2"}},
        // The third open condition takes the facility bodies, unlike the first two.
        ContributionCase{"ThirdOpenCondition",
                         GT::OpenCondition3,
                         1,
                         {{Money, 5}},
                         true,
                         Bodies::Facility,
                         {2},
                         nullptr,
                         kNoColor,
                         {"5"}},
        ContributionCase{"NoTargetWithRows",
                         GT::None,
                         1,
                         {{Money, 5}, {Money, 6}, {Money, 12345}},
                         true,
                         Bodies::Facility,
                         {},
                         nullptr,
                         kNoColor,
                         {"5", "6", "12345"}},
        ContributionCase{
            "NoTargetNothingLeftHides", GT::None, 1, {}, false, Bodies::None, {}, nullptr, kNoColor, {}},
        ContributionCase{
            "LevelNothingLeftHides", GT::SelfGrade, 2, {}, false, Bodies::None, {}, nullptr, kNoColor, {}}),
    [](const ::testing::TestParamInfo<ContributionCase>& info) { return std::string(info.param.name); });

TEST_F(CountBalloonsTest, AContributionBalloonShownAgainDropsWhatItShowedBefore) {
    ContributionBalloon* balloon = MakeContributionBalloon();
    // Lights the third grade-up body, three rows and the level label. The next Show needs one
    // plain body, one row and a grade icon, so each part of the first that is not asked for again
    // must go.
    balloon->Show(GT::SelfGrade, 3, {{Money, 1}, {Money, 2}, {Money, 3}});
    balloon->Show(GT::OpenCondition1, 1, {{Money, 4}});

    EXPECT_FALSE(Shown(balloon->gradeText));
    EXPECT_EQ(ShownOf(balloon->balloonsForGradeUp), std::vector<int>{});
    EXPECT_EQ(ShownOf(balloon->balloonsPlain), std::vector<int>{0});
    EXPECT_EQ(ShownOf(balloon->itemCountRows), std::vector<int>{0});
    EXPECT_EQ(ShownOf(balloon->iconRequiredPlayerGrades), std::vector<int>{0});

    // Rewrites the row in place, from 4 to 3, without another Show.
    balloon->UpdateRequiredCounts({{Money, 3}});
    EXPECT_EQ(balloon->itemCountRows[0]->countText->GetText(), "3");
    balloon->Hide();
    EXPECT_FALSE(Shown(balloon));
}

// The factories' steps show their facility icons (tests/game/economy/FactoryTest.cpp).
TEST_F(CountBalloonsTest, AContributionBalloonRefusesThePlayerGradeStepsAndUnknownTargets) {
    // The cast makes a value outside the named targets, which must be refused in the same way as
    // the two player-grade steps.
    for (const GT target : {GT::PlayerGrade2, GT::PlayerGrade3, static_cast<GT>(42)}) {
        SCOPED_TRACE(static_cast<int>(target));
        // A new balloon per target, since a refused Show leaves the balloon half set up.
        ContributionBalloon* balloon = MakeContributionBalloon();
        try {
            balloon->Show(target, 1, {{Money, 100}});
            // Reached just when Show returns normally, so a target that is silently accepted fails
            // the test.
            ADD_FAILURE() << "no error";
        } catch (const engine::ArgumentOutOfRangeException& error) {
            // The error has to name the parameter at fault, not merely be of the right type.
            EXPECT_EQ(error.ParamName(), "target");
        }
        // The body was up before the error; the rows never come.
        EXPECT_EQ(ShownOf(balloon->balloonsForFacility), std::vector<int>{0});
        // The rows were on when the balloon was built, so an empty list means that Show had hidden
        // the old rows before it threw.
        EXPECT_EQ(ShownOf(balloon->itemCountRows), std::vector<int>{});
    }
}

}  // namespace
