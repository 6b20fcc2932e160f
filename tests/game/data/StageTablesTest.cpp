// The test-stage kit's tables (tests/support/StageTables.h) are the game's: what the kit writes
// is every table the game reads, and the game reads back the rows as the kit held them.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "game/data/MasterData.h"
#include "tests/support/ProcessStateGuard.h"
#include "tests/support/StageTables.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using test::StageTables;

// Round-trips stage tables through files: a test builds rows in memory, Write puts them under a
// temporary assets folder, and MasterData::Load reads them back for comparison. SetUp must point
// the application at that folder before Load runs, since Load takes no path of its own. MasterData
// is reached through static calls, so its state is shared by the whole process and not held by the
// fixture.
class StageTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        _root = test::TestTempPath("motel-kit");
        // Clears what an interrupted run may have left; a folder that doesn't exist is no error
        // here.
        fs::remove_all(_root);
        engine::Application::SetAssetsPath(_root);
    }
    void TearDown() override { fs::remove_all(_root); }

    void Write(const StageTables& tables) const {
        test::WriteStageTables(_root / "TextAssets/Master", tables);
    }

private:
    // Held as a member so that its destructor runs after TearDown, even when an ASSERT ends the
    // test early.
    const test::ResetProcessStateOnExit _reset;
    fs::path _root;
};

TEST_F(StageTablesTest, TheDefaultStageLoadsWithTheValuesItNames) {
    Write(StageTables::OneStage());
    ASSERT_NO_THROW(MasterData::Load());
    EXPECT_EQ(MasterData::TotalStageCount(), 1);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(MasterData::SalesGoalOfStage().at(0), (MasterData::SalesGoal{{0, 100}}));
    EXPECT_EQ(MasterData::CustomerMoneyOfStage().at(0), 10);
    EXPECT_EQ(MasterData::VipCustomerMoneyOfStage().at(0), 25);
    EXPECT_EQ(MasterData::VipDropMoneyOfStage().at(0), 40);
    EXPECT_EQ(MasterData::VipRateOfStage().at(0), 0);
    EXPECT_EQ(MasterData::CustomerOfStage().at(0), std::vector<int>{1});
    EXPECT_EQ(MasterData::DirtyOfStage().at(0), std::vector<int>{0});
    // Stops here on a wrong size, because the [0][1] below is not bounds-checked.
    ASSERT_EQ(MasterData::AreaOfStage().at(0).size(), 2u);
    EXPECT_EQ(MasterData::AreaOfStage()[0][0].type, "CentralArea");
    EXPECT_EQ(MasterData::AreaOfStage()[0][1].openMoney, 10);
    // at(0) throws if the stage has no entry, so a stage without beds must still have an empty
    // list.
    EXPECT_TRUE(MasterData::BedOfStage().at(0).empty());
    EXPECT_TRUE(MasterData::AssistantOfStage().at(0).empty());
    EXPECT_EQ(MasterData::PlayerSpeedOfGrade(), std::vector<float>{4.0f});
    EXPECT_EQ(MasterData::PlayerMaxStocksOfGrade(), std::vector<int>{10});
    EXPECT_EQ(MasterData::PlayerMaxStackHeightOfGrade(), std::vector<int>{5});
    // Compared exactly: 0.1f must survive the trip through the file as the same float.
    EXPECT_EQ(MasterData::PlayerStockTimeOfGrade(), std::vector<float>{0.1f});
    EXPECT_EQ(MasterData::AssistantSpeedOfGrade(), std::vector<float>{2.0f});
    EXPECT_TRUE(MasterData::PlayerSpeedOfShop().empty());
}

// Rows changed by a test arrive as changed, fractions and flags included.
TEST_F(StageTablesTest, ChangedRowsArriveAsTheTestWroteThem) {
    StageTables tables = StageTables::OneStage();
    tables.stages[0].goalMoneyNumber = 250;
    tables.areas[0].isFocus = true;
    // The last argument comes back as openMoney, 75 for the second bed.
    tables.beds = {StageTables::Bed(1, 1, 1, 0), StageTables::Bed(1, 1, 2, 75)};
    tables.assistants = {StageTables::Slot(1, 1, 1, 30)};
    // Appended after the default grade, so the speeds read back as 4.0 then 6.5.
    tables.playerGrades.push_back(
        {.grade = 2, .speed = 6.5f, .maxStocks = 3, .maxStackHeight = 2, .stockTime = 0.09f});
    Write(tables);
    ASSERT_NO_THROW(MasterData::Load());
    EXPECT_EQ(MasterData::SalesGoalOfStage().at(0), (MasterData::SalesGoal{{0, 250}}));
    EXPECT_TRUE(MasterData::AreaOfStage().at(0).at(0).isFocus);
    ASSERT_EQ(MasterData::BedOfStage().at(0).size(), 2u);
    EXPECT_EQ(MasterData::BedOfStage()[0][1].openMoney, 75);
    ASSERT_EQ(MasterData::AssistantOfStage().at(0).size(), 1u);
    EXPECT_EQ(MasterData::AssistantOfStage()[0][0].type, "CentralAssistant");
    EXPECT_EQ(MasterData::PlayerSpeedOfGrade(), (std::vector<float>{4.0f, 6.5f}));
    EXPECT_EQ(MasterData::PlayerStockTimeOfGrade(), (std::vector<float>{0.1f, 0.09f}));
}

}  // namespace
