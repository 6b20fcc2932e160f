/*
 * Checks how the JSON master tables become the lists that MasterData hands out: their order, their
 * defaults, the values they refuse, and the rules the shipped tables must meet. The fixture's
 * tests start from a complete set of small tables in a temporary assets folder, overwrite the ones
 * they are about, call MasterData::Load and read the lists back through static calls. Writing a
 * table changes no list by itself, so a test has to load again after its last write. The failure
 * tests compare snapshots of the lists or look into the error text, while the last test stands
 * outside the fixture and loads the game's real tables.
 */
#include "game/data/MasterData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/storage/JsonError.h"
#include "tests/support/ProcessStateGuard.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Small tables of the test's own, so that tuning the shipped game never breaks a test.
class MasterDataTest : public ::testing::Test {
protected:
    // The folder is emptied first, so that tables left by an interrupted run cannot slip into this
    // one. Both levels of the path have to exist before the loop, because an output stream creates
    // a file but not its folders. A complete set is written, since a load fails when a table is
    // missing; a test then replaces only what it cares about.
    void SetUp() override {
        _root = test::TestTempPath("motel-master");
        fs::remove_all(_root);
        fs::create_directories(_root / "TextAssets/Master");
        engine::Application::SetAssetsPath(_root);
        for (const auto& [name, text] : Minimal()) Write(name, text);
    }
    void TearDown() override {
        engine::ProcessState::ResetAll();
        fs::remove_all(_root);
    }

    // The keys are file names without the extension. Fields left out take their defaults, so the
    // single stage has a VIP rate of 0. Other tests lean on the sizes here: one stage makes index
    // 1 the first bad stage index, and two grades on each side make 2 the highest grade a shop row
    // may sell. Adding a stage or a grade would break those expectations.
    static std::map<std::string, std::string> Minimal() {
        return {
            {"stages", R"({"payload":[{"stageNumber":1,"goalMoneyNumber":100}]})"},
            {"customerPattern", R"({"payload":[{"stageNumber":1,"pattern":1}]})"},
            {"dirtyPattern", R"({"payload":[{"stageNumber":1,"pattern":0}]})"},
            {"openConditionArea",
             R"({"payload":[{"stageNumber":1,"type":"CentralArea","areaNum":1,"nextArea":2},)"
             R"({"stageNumber":1,"type":"Goal","areaNum":2}]})"},
            {"openConditionBed", R"({"payload":[]})"},
            {"openConditionAssistant", R"({"payload":[]})"},
            {"playerGrades", R"({"payload":[{"grade":1,"speed":4},{"grade":2,"speed":5}]})"},
            {"assistantGrades", R"({"payload":[{"grade":1,"speed":2},{"grade":2,"speed":3}]})"},
            {"gameShopTargets", R"({"payload":[]})"},
        };
    }
    // Replaces the whole table, as opening the stream truncates the file. The stream is a
    // temporary, so it is flushed and closed at the end of the statement and a load that follows
    // reads the finished text.
    void Write(const std::string& table, const std::string& text) {
        std::ofstream(_root / "TextAssets/Master" / (table + ".json")) << text;
    }

private:
    fs::path _root;
};

// A stage's place in each list is its number less one, wherever its row stands in the file. A goal
// of 0 gives an empty goal list, while a positive one gives a single entry of 0 and the amount.
TEST_F(MasterDataTest, StagesAreOrderedByNumberAndGoalsOfZeroAreEmpty) {
    // The numbers come as 3, 0, 1, 2, so keeping the file order would put the rate 30 first
    // instead of 10. Stage 2 leaves out its three money fields, which is where the zeros in the
    // middle of the expected lists come from.
    Write("stages", R"({"payload":[
        {"stageNumber":3,"goalMoneyNumber":300,"vipRate":30,"customerMoney":3,"vipCustomerMoney":33,"vipDropMoney":333},
        {"stageNumber":0,"goalMoneyNumber":999},
        {"stageNumber":1,"goalMoneyNumber":100,"vipRate":10,"customerMoney":1,"vipCustomerMoney":11,"vipDropMoney":111},
        {"stageNumber":2,"goalMoneyNumber":0,"vipRate":20}
    ]})");
    MasterData::Load();
    EXPECT_EQ(MasterData::TotalStageCount(), 3) << "the row numbered 0 is dropped";
    ASSERT_EQ(MasterData::SalesGoalOfStage().size(), 3u);
    EXPECT_EQ(MasterData::SalesGoalOfStage()[0], (MasterData::SalesGoal{{0, 100}}));
    EXPECT_TRUE(MasterData::SalesGoalOfStage()[1].empty());
    EXPECT_EQ(MasterData::SalesGoalOfStage()[2], (MasterData::SalesGoal{{0, 300}}));
    EXPECT_EQ(MasterData::VipRateOfStage(), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(MasterData::CustomerMoneyOfStage(), (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(MasterData::VipCustomerMoneyOfStage(), (std::vector<int>{11, 0, 33}));
    EXPECT_EQ(MasterData::VipDropMoneyOfStage(), (std::vector<int>{111, 0, 333}));
}

// The other tables are grouped by stage number, and the number of groups follows the stages table
// rather than the rows found.
TEST_F(MasterDataTest, PerStageTablesGoByStageNumberAndKeepTheFileOrder) {
    Write("stages", R"({"payload":[{"stageNumber":1},{"stageNumber":2},{"stageNumber":3}]})");
    // Stage 2 gets 2 and then 1, as the file has them. The rows of stages 4 and -1 are dropped,
    // and dropped before their values are checked: pattern 7 would stop the load in a row of an
    // existing stage.
    Write("dirtyPattern", R"({"payload":[
        {"stageNumber":2,"pattern":2},{"stageNumber":1,"pattern":0},{"stageNumber":2,"pattern":1},
        {"stageNumber":4,"pattern":1},{"stageNumber":-1,"pattern":7}
    ]})");
    // The bed of order 2 stands first on purpose, so that a sort during the load would show.
    Write("openConditionBed", R"({"payload":[
        {"stageNumber":1,"type":"Bed","belongArea":1,"order":2,"openMoney":20},
        {"stageNumber":1,"type":"Bed","belongArea":1,"order":1}
    ]})");
    MasterData::Load();
    EXPECT_EQ(MasterData::DirtyOfStage(), (std::vector<std::vector<int>>{{0}, {2, 1}, {}}))
        << "stage 3 has no rows; the row of a stage 4 that does not exist is not anywhere";
    // Only stage 1 has bed rows, yet there are three lists: a stage without rows gets an empty
    // one, so a valid stage index can be used on any per-stage table.
    ASSERT_EQ(MasterData::BedOfStage().size(), 3u);
    ASSERT_EQ(MasterData::BedOfStage()[0].size(), 2u);
    const OpenConditionBed& first = MasterData::BedOfStage()[0][0];
    EXPECT_EQ(first.type, "Bed");
    EXPECT_EQ(first.order, 2) << "unlock rows keep their file order; the set-up sorts by order itself";
    EXPECT_EQ(first.openMoney, 20);
    EXPECT_EQ(MasterData::BedOfStage()[0][1].openMoney, 0) << "a missing key keeps its default";
}

// Grade n lands at index n - 1 in each of the parallel lists. The row of grade 0 is dropped, so
// its speed of 99 appears nowhere and the remaining grades 1 to 3 have no gap.
TEST_F(MasterDataTest, GradesAreOrderedByGradeNumber) {
    Write("playerGrades", R"({"payload":[
        {"grade":2,"speed":5,"maxStocks":6,"maxStackHeight":3,"stockTime":0.3},
        {"grade":1,"speed":4,"maxStocks":4,"maxStackHeight":2,"stockTime":0.35},
        {"grade":0,"speed":99},
        {"grade":3,"speed":6,"maxStocks":8,"maxStackHeight":4,"stockTime":0.25}
    ]})");
    MasterData::Load();
    EXPECT_EQ(MasterData::PlayerSpeedOfGrade(), (std::vector<float>{4, 5, 6}));
    EXPECT_EQ(MasterData::PlayerMaxStocksOfGrade(), (std::vector<int>{4, 6, 8}));
    EXPECT_EQ(MasterData::PlayerMaxStackHeightOfGrade(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(MasterData::PlayerStockTimeOfGrade(), (std::vector<float>{0.35f, 0.3f, 0.25f}));
    // This table was not rewritten, so the two speeds are those of Minimal.
    EXPECT_EQ(MasterData::AssistantSpeedOfGrade(), (std::vector<float>{2, 3}));
}

// A row is matched to its upgrade line by the exact target text, and each line is ordered by
// target grade. Rows whose minStageNumber is 0 are skipped before any check: the row with the
// target "nothing" also has a negative price and grade 99, and each of these would stop the load
// in a row that counts.
TEST_F(MasterDataTest, ShopRowsGoToTheirLineByExactTargetInGradeOrder) {
    Write("gameShopTargets", R"({"payload":[
        {"minStageNumber":2,"price":500,"target":"PlayerMaxStock","targetGrade":4},
        {"minStageNumber":1,"price":100,"target":"PlayerMaxStock","targetGrade":2},
        {"minStageNumber":1,"price":101,"target":"PlayerMaxStock","targetGrade":2},
        {"minStageNumber":0,"price":9,"target":"AssistantStockTime","targetGrade":2},
        {"minStageNumber":0,"price":-9,"target":"nothing","targetGrade":99},
        {"minStageNumber":3,"price":900,"target":"AssistantStockTime","targetGrade":5}
    ]})");
    // The shop rows above sell player grade 4 and assistant grade 5. Minimal has two grades on
    // each side and a shop row may not sell a grade beyond its table, so without these longer
    // tables the load would fail.
    Write("playerGrades", R"({"payload":[{"grade":1,"speed":4},{"grade":2,"speed":4},{"grade":3,"speed":4},
        {"grade":4,"speed":4}]})");
    Write("assistantGrades", R"({"payload":[{"grade":1,"speed":2},{"grade":2,"speed":2},{"grade":3,"speed":2},
        {"grade":4,"speed":2},{"grade":5,"speed":2}]})");
    MasterData::Load();
    using Item = MasterData::ShopItem;
    // An item reads as minimum stage, price, grade. The two rows of grade 2 keep their file order,
    // 100 before 101, and the row of grade 4 moves from first to last.
    EXPECT_EQ(MasterData::PlayerMaxStockOfShop(), (std::vector<Item>{{1, 100, 2}, {1, 101, 2}, {2, 500, 4}}));
    EXPECT_TRUE(MasterData::PlayerSpeedOfShop().empty());
    EXPECT_EQ(MasterData::AssistantStockTimeOfShop(), (std::vector<Item>{{3, 900, 5}}));
    EXPECT_TRUE(MasterData::PlayerStockTimeOfShop().empty());
}

// Every list the tables feed, for comparing one load with another.
auto Everything() {
    using M = MasterData;
    // make_tuple stores copies even where an accessor returns a reference, so the result is a
    // snapshot that a later load cannot alter. A tuple of references would compare the current
    // lists with themselves and the checks would always pass. A list added to MasterData has to be
    // added here too, with a differing value in Changed, or a partial load of it goes unseen.
    return std::make_tuple(
        M::TotalStageCount(), M::SalesGoalOfStage(), M::VipRateOfStage(), M::CustomerMoneyOfStage(),
        M::VipCustomerMoneyOfStage(), M::VipDropMoneyOfStage(), M::CustomerOfStage(), M::DirtyOfStage(),
        M::AreaOfStage(), M::BedOfStage(), M::AssistantOfStage(), M::PlayerSpeedOfGrade(),
        M::PlayerMaxStocksOfGrade(), M::PlayerMaxStackHeightOfGrade(), M::PlayerStockTimeOfGrade(),
        M::AssistantSpeedOfGrade(), M::AssistantMaxStocksOfGrade(), M::AssistantMaxStackHeightOfGrade(),
        M::AssistantStockTimeOfGrade(), M::PlayerSpeedOfShop(), M::PlayerMaxStockOfShop(),
        M::PlayerStockTimeOfShop(), M::AssistantSpeedOfShop(), M::AssistantMaxStockOfShop(),
        M::AssistantStockTimeOfShop());
}

// Every table with other values than Minimal's: a load that took any of them would show.
std::map<std::string, std::string> Changed() {
    // These tables must form a valid set of their own. The second stage row is there to make the
    // stage count differ, and the shop has one row for each of the six upgrade lines, since all
    // six are empty in Minimal. The rows sell grade 1 because each grade table here has only that
    // one.
    return {
        {"stages", R"({"payload":[{"stageNumber":1,"goalMoneyNumber":7,"vipRate":5,"customerMoney":6,)"
                   R"("vipCustomerMoney":8,"vipDropMoney":9},{"stageNumber":2}]})"},
        {"customerPattern", R"({"payload":[{"stageNumber":1,"pattern":3}]})"},
        {"dirtyPattern", R"({"payload":[{"stageNumber":1,"pattern":2}]})"},
        {"openConditionArea",
         R"({"payload":[{"stageNumber":1,"type":"CentralArea","areaNum":4,"openMoney":3}]})"},
        {"openConditionBed", R"({"payload":[{"stageNumber":1,"type":"Bed","belongArea":4,"order":1}]})"},
        {"openConditionAssistant",
         R"({"payload":[{"stageNumber":1,"type":"CentralAssistant","belongArea":4}]})"},
        {"playerGrades",
         R"({"payload":[{"grade":1,"speed":9,"maxStocks":2,"maxStackHeight":3,"stockTime":1}]})"},
        {"assistantGrades",
         R"({"payload":[{"grade":1,"speed":8,"maxStocks":2,"maxStackHeight":3,"stockTime":1}]})"},
        {"gameShopTargets",
         R"({"payload":[{"minStageNumber":1,"price":1,"target":"PlayerMoveSpeed","targetGrade":1},)"
         R"({"minStageNumber":1,"price":2,"target":"PlayerMaxStock","targetGrade":1},)"
         R"({"minStageNumber":1,"price":3,"target":"PlayerStockTime","targetGrade":1},)"
         R"({"minStageNumber":1,"price":4,"target":"AssistantMoveSpeed","targetGrade":1},)"
         R"({"minStageNumber":1,"price":5,"target":"AssistantMaxStock","targetGrade":1},)"
         R"({"minStageNumber":1,"price":6,"target":"AssistantStockTime","targetGrade":1}]})"},
    };
}

// Backs up the test of bad tables below: a list with equal content in both sets could be
// overwritten by a failed load without that test noticing.
TEST_F(MasterDataTest, TheChangedTablesLoadAndDifferFromTheMinimalOnesInEveryList) {
    MasterData::Load();
    const auto minimal = Everything();
    for (const auto& [name, text] : Changed()) Write(name, text);
    MasterData::Load();
    const auto changed = Everything();
    const auto differ = [](const auto& a, const auto& b, std::size_t list) {
        EXPECT_FALSE(a == b) << "list " << list << " of Everything()";
    };
    // The tuple's elements have different types, so a loop cannot index them. The index sequence
    // expands into one call of differ for each position, from 0 for the stage count upwards, and
    // the position is printed so that a failure tells which list was equal.
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (differ(std::get<I>(minimal), std::get<I>(changed), I), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<decltype(minimal)>>{});
}

// Each case loads a good set, takes a snapshot, changes all the tables, breaks one and loads
// again. The error must name the broken table, and the lists must still equal the snapshot, so
// values may be published only after all tables have been read and checked.
TEST_F(MasterDataTest, BadTablesNameTheResourceAndThePlace) {
    struct Case {
        const char* table;
        const char* text;  // nullptr: the file is missing
        const char* message;
    };
    for (const Case& c :
         {Case{"dirtyPattern", nullptr, "TextAssets/Master/dirtyPattern"},
          Case{"stages", R"({"rows":[]})", "payload"},
          Case{"playerGrades", "{\"payload\":[\n{\"grade\":1,,}]}", "line 2"},
          Case{"gameShopTargets", R"({"payload":[{"price":"ten"}]})", "payload[0].price"},
          Case{"gameShopTargets", R"({"payload":[{"minStageNumber":1,"price":-1}]})", "payload[0].target"}}) {
        SCOPED_TRACE(c.table);
        // The case before left the changed tables and a broken one on disk, so the full set is
        // written again; otherwise this first load would fail.
        for (const auto& [name, text] : Minimal()) Write(name, text);
        MasterData::Load();
        const auto before = Everything();
        // The other tables change too, so that a load that took some of them would show.
        for (const auto& [name, text] : Changed()) Write(name, text);
        if (c.text) {
            Write(c.table, c.text);
        } else {
            std::filesystem::remove(std::filesystem::path(engine::Application::AssetsPath()) /
                                    "TextAssets/Master" / (std::string(c.table) + ".json"));
        }
        try {
            MasterData::Load();
            // Reached only when the load did not throw. The failure is recorded without leaving
            // the test, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& error) {
            // The base exception type is caught because the cases fail at different stages, from a
            // missing file to a refused value, and only the message matters here.
            const std::string message = error.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            EXPECT_NE(message.find(c.table), std::string::npos) << message;
        }
        EXPECT_TRUE(Everything() == before) << "a failed load changes nothing";
    }
}

// One value the game cannot use per case, in tables that are otherwise Minimal's: the load
// fails, naming the file, the row and the field, at the value's line and column.
TEST_F(MasterDataTest, AValueTheGameCannotUseStopsTheLoadNamingFileRowAndField) {
    struct Case {
        const char* table;
        const char* text;
        const char* place;   // "payload[row].field"
        const char* reason;  // part of what is wrong
    };
    // A fault of the whole table is placed at "payload", one of a row at its index in the file,
    // counted from 0. Several rows simply leave a field out: its default of 0 is then refused
    // where the range starts at 1, as with a bed's order or a customer pattern. Stages numbered 0
    // and -2 are dropped rather than refused, which leaves no stage at all. "playerMoveSpeed"
    // fails because target names are case-sensitive, and grade 3 fails because Minimal ends at
    // grade 2.
    const Case cases[] = {
        {"stages", R"({"payload":[]})", "payload", "no stage"},
        {"stages", R"({"payload":[{"stageNumber":0},{"stageNumber":-2}]})", "payload", "no stage"},
        {"stages", R"({"payload":[{"stageNumber":1},{"stageNumber":3}]})", "payload[1].stageNumber", "gaps"},
        {"stages", R"({"payload":[{"stageNumber":1},{"stageNumber":1}]})", "payload[1].stageNumber", "twice"},
        {"stages", R"({"payload":[{"stageNumber":1,"goalMoneyNumber":-5}]})", "payload[0].goalMoneyNumber",
         "-5 is below 0"},
        {"stages", R"({"payload":[{"stageNumber":1,"vipRate":101}]})", "payload[0].vipRate",
         "outside 0 to 100"},
        {"stages", R"({"payload":[{"stageNumber":1,"customerMoney":-1}]})", "payload[0].customerMoney", "-1"},
        {"stages", R"({"payload":[{"stageNumber":1,"vipCustomerMoney":-1}]})", "payload[0].vipCustomerMoney",
         "-1"},
        {"stages", R"({"payload":[{"stageNumber":1,"vipDropMoney":100000}]})", "payload[0].vipDropMoney",
         "100000"},
        {"customerPattern", R"({"payload":[{"stageNumber":1,"pattern":1},{"stageNumber":1}]})",
         "payload[1].pattern", "0 is outside 1 to 3"},
        {"customerPattern", R"({"payload":[{"stageNumber":1,"pattern":4}]})", "payload[0].pattern", "1 to 3"},
        {"dirtyPattern", R"({"payload":[{"stageNumber":1,"pattern":0},{"stageNumber":1,"pattern":3}]})",
         "payload[1].pattern", "3 is outside 0 to 2"},
        {"dirtyPattern", R"({"payload":[{"stageNumber":1,"pattern":-1}]})", "payload[0].pattern", "0 to 2"},
        {"openConditionArea",
         R"({"payload":[{"stageNumber":1,"type":"CentralArea","areaNum":1,"openMoney":-10}]})",
         "payload[0].openMoney", "-10"},
        {"openConditionArea", R"({"payload":[{"stageNumber":1,"type":"CentralArea","areaNum":0}]})",
         "payload[0].areaNum", "0 is below 1"},
        {"openConditionArea", R"({"payload":[{"stageNumber":1,"type":"Goal","areaNum":2,"nextArea":-1}]})",
         "payload[0].nextArea", "-1"},
        {"openConditionBed", R"({"payload":[{"stageNumber":1,"type":"Bed","belongArea":-7,"order":1}]})",
         "payload[0].belongArea", "-7 is below 1"},
        {"openConditionBed", R"({"payload":[{"stageNumber":1,"type":"Bed","belongArea":1}]})",
         "payload[0].order", "0 is below 1"},
        {"openConditionBed",
         R"({"payload":[{"stageNumber":1,"type":"Bed","belongArea":1,"order":1,"openMoney":-20}]})",
         "payload[0].openMoney", "-20"},
        {"openConditionAssistant", R"({"payload":[{"stageNumber":1,"type":"CentralAssistant"}]})",
         "payload[0].belongArea", "0 is below 1"},
        {"openConditionAssistant",
         R"({"payload":[{"stageNumber":1,"type":"CentralAssistant","belongArea":1,"openMoney":-1}]})",
         "payload[0].openMoney", "-1"},
        {"playerGrades", R"({"payload":[]})", "payload", "no grade"},
        {"playerGrades", R"({"payload":[{"grade":1,"speed":4},{"grade":3,"speed":4}]})", "payload[1].grade",
         "gaps"},
        {"playerGrades", R"({"payload":[{"grade":1}]})", "payload[0].speed", "not a number above 0"},
        {"playerGrades", R"({"payload":[{"grade":1,"speed":-4}]})", "payload[0].speed", "-4"},
        {"playerGrades", R"({"payload":[{"grade":1,"speed":4,"maxStocks":-1}]})", "payload[0].maxStocks",
         "-1"},
        {"assistantGrades", R"({"payload":[{"grade":1,"speed":2,"maxStackHeight":-2}]})",
         "payload[0].maxStackHeight", "-2"},
        {"assistantGrades", R"({"payload":[{"grade":1,"speed":2,"stockTime":-0.5}]})", "payload[0].stockTime",
         "-0.5"},
        {"gameShopTargets",
         R"({"payload":[{"minStageNumber":1,"price":-100,"target":"PlayerMaxStock",)"
         R"("targetGrade":2}]})",
         "payload[0].price", "-100 is outside 0 to 99999"},
        {"gameShopTargets",
         R"({"payload":[{"minStageNumber":1,"price":5,"target":"PlayerJump","targetGrade":2}]})",
         "payload[0].target", "\"PlayerJump\" is not an upgrade line"},
        {"gameShopTargets",
         R"({"payload":[{"minStageNumber":1,"price":5,"target":"playerMoveSpeed","targetGrade":2}]})",
         "payload[0].target", "playerMoveSpeed"},
        {"gameShopTargets",
         R"({"payload":[{"minStageNumber":1,"price":5,"target":"PlayerMaxStock",)"
         R"("targetGrade":3}]})",
         "payload[0].targetGrade", "3 is outside 1 to 2"},
        {"gameShopTargets", R"({"payload":[{"minStageNumber":1,"price":5,"target":"AssistantMaxStock"}]})",
         "payload[0].targetGrade", "0 is outside 1 to 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.text);
        // Restoring the full set leaves one bad table per case, so the error cannot come from the
        // table of the case before.
        for (const auto& [name, text] : Minimal()) Write(name, text);
        Write(c.table, c.text);
        try {
            MasterData::Load();
            ADD_FAILURE() << "loaded";
        } catch (const engine::JsonError& error) {
            const std::string message = error.what();
            // The source is the resource name, without the assets folder and without the ".json"
            // of the file.
            EXPECT_EQ(error.Source(), std::string("TextAssets/Master/") + c.table);
            EXPECT_EQ(error.Path(), c.place);
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            // The texts above have no line breaks, so the line is 1 throughout; the column differs
            // from case to case and is checked exactly once, below.
            EXPECT_NE(message.find(std::string("TextAssets/Master/") + c.table + ": line 1, column "),
                      std::string::npos)
                << message;
        }
    }

    // The place is the value's own line and column.
    for (const auto& [name, text] : Minimal()) Write(name, text);
    // Columns count from 1 within the line. On the second line the brace is column 1,
    // "stageNumber" with its quotes takes 2 to 14, the colon, the 1 and the comma 15 to 17,
    // "goalMoneyNumber" 18 to 34 and its colon 35, so the minus sign of -5 is at column 36.
    Write("stages", "{\"payload\":[\n{\"stageNumber\":1,\"goalMoneyNumber\":-5}]}");
    try {
        MasterData::Load();
        ADD_FAILURE() << "loaded";
    } catch (const std::exception& error) {
        EXPECT_STREQ(
            error.what(),
            "TextAssets/Master/stages: line 2, column 36, at payload[0].goalMoneyNumber: -5 is below 0");
    }
}

// Minimal has one stage, so index 0 is the last valid one and index 1 is just past the end; a
// negative index is refused in the same way. The third argument is only a label, which comes back
// as the error's parameter name.
TEST_F(MasterDataTest, ReadersOutsideTheListsGetAnOutOfRangeErrorNamingTheArgument) {
    MasterData::Load();
    EXPECT_EQ(MasterData::At(MasterData::VipRateOfStage(), 0, "stage"), 0);
    try {
        MasterData::At(MasterData::VipRateOfStage(), 1, "stage");
        ADD_FAILURE() << "no error";
    } catch (const engine::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "stage");
    }
    EXPECT_THROW(MasterData::At(MasterData::PlayerSpeedOfGrade(), -1, "grade"),
                 engine::ArgumentOutOfRangeException);
}

// The shipped data: every stage loads and is playable by the rules the stage set-up relies on.
TEST(ShippedGameDataTest, EveryStageHasWhatTheGameNeeds) {
    // This test has no fixture and so no TearDown. The guard's destructor does the reset on each
    // way out, including the early return of a failed ASSERT and an exception from the load.
    const test::ResetProcessStateOnExit reset;
    engine::Application::SetAssetsPath(MOTEL_SOURCE_ASSETS_DIR);
    MasterData::Load();

    // This reads the real tables, so an edit to the game's data can fail the test with no change
    // to the code.
    ASSERT_GE(MasterData::TotalStageCount(), 5);
    for (int stage = 0; stage < MasterData::TotalStageCount(); ++stage) {
        SCOPED_TRACE("stage index " + std::to_string(stage));
        EXPECT_FALSE(MasterData::CustomerOfStage()[stage].empty());
        EXPECT_FALSE(MasterData::DirtyOfStage()[stage].empty());
        EXPECT_FALSE(MasterData::SalesGoalOfStage()[stage].empty());
        int goals = 0;
        for (const OpenConditionArea& area : MasterData::AreaOfStage()[stage]) {
            EXPECT_TRUE(area.type == "CentralArea" || area.type == "Goal") << area.type;
            // The comparison adds 1 for a goal and 0 otherwise. The check after the loop wants
            // exactly one, so a stage without a goal fails just as one with two does.
            goals += area.type == "Goal";
        }
        EXPECT_EQ(goals, 1);
        // A stage without beds passes this loop; only the first stage is held to a minimum,
        // further down.
        for (const OpenConditionBed& bed : MasterData::BedOfStage()[stage]) EXPECT_EQ(bed.type, "Bed");
        EXPECT_FALSE(MasterData::AssistantOfStage()[stage].empty());
        for (const auto& slot : MasterData::AssistantOfStage()[stage])
            EXPECT_EQ(slot.type, "CentralAssistant");
    }
    // The first stage as the tutorial wants it: a free first bed and a paid second one.
    const auto& firstBeds = MasterData::BedOfStage()[0];
    // Has to be an ASSERT, since the next lines read both elements. Beds keep their file order, so
    // these are the first two rows of stage 1 in the table, whatever their order field says.
    ASSERT_GE(firstBeds.size(), 2u);
    EXPECT_EQ(firstBeds[0].openMoney, 0);
    EXPECT_GT(firstBeds[1].openMoney, 0);
    // Every grade the shop sells exists in the grade tables.
    for (const auto* line : {&MasterData::PlayerSpeedOfShop(), &MasterData::PlayerMaxStockOfShop(),
                             &MasterData::PlayerStockTimeOfShop()}) {
        // Only the grade is used. Grades run from 1 without gaps, so the length of a grade list is
        // also the highest grade, and the speed list can stand for the others because all of them
        // are filled from the same rows. A line with nothing to sell passes.
        for (const auto& [stage, price, grade] : *line) {
            EXPECT_LE(grade, static_cast<int>(MasterData::PlayerSpeedOfGrade().size()));
        }
    }
    for (const auto* line : {&MasterData::AssistantSpeedOfShop(), &MasterData::AssistantMaxStockOfShop(),
                             &MasterData::AssistantStockTimeOfShop()}) {
        // The assistants' lines are measured against their own table, which may have another
        // number of grades than the player's.
        for (const auto& [stage, price, grade] : *line) {
            EXPECT_LE(grade, static_cast<int>(MasterData::AssistantSpeedOfGrade().size()));
        }
    }
}

}  // namespace
