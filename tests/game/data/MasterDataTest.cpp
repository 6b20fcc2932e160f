#include "game/data/MasterData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/Application.h"

namespace {

namespace fs = std::filesystem;

// Small tables of the test's own, so that tuning the shipped game never breaks a test.
class MasterDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        _root =
            fs::temp_directory_path() /
            ("motel-master-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(_root);
        fs::create_directories(_root / "TextAssets/Master");
        _previous = engine::Application::AssetsPath();
        engine::Application::SetAssetsPath(_root);
        for (const auto& [name, text] : Minimal()) Write(name, text);
    }
    void TearDown() override {
        engine::Application::SetAssetsPath(_previous);
        fs::remove_all(_root);
    }

    static std::map<std::string, std::string> Minimal() {
        return {
            {"stages", R"({"payload":[{"stageNumber":1,"goalMoneyNumber":100}]})"},
            {"customerPattern", R"({"payload":[{"stageNumber":1,"pattern":1}]})"},
            {"dirtyPattern", R"({"payload":[{"stageNumber":1,"pattern":0}]})"},
            {"openConditionArea", R"({"payload":[]})"},
            {"openConditionBed", R"({"payload":[]})"},
            {"openConditionAssistant", R"({"payload":[]})"},
            {"playerGrades", R"({"payload":[{"grade":1,"speed":4}]})"},
            {"assistantGrades", R"({"payload":[{"grade":1,"speed":2}]})"},
            {"gameShopTargets", R"({"payload":[]})"},
        };
    }
    void Write(const std::string& table, const std::string& text) {
        std::ofstream(_root / "TextAssets/Master" / (table + ".json")) << text;
    }

private:
    fs::path _root;
    fs::path _previous;
};

TEST_F(MasterDataTest, StagesAreOrderedByNumberAndGoalsOfZeroAreEmpty) {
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

TEST_F(MasterDataTest, PerStageTablesGoByStageNumberAndKeepTheFileOrder) {
    Write("stages", R"({"payload":[{"stageNumber":1},{"stageNumber":2},{"stageNumber":3}]})");
    Write("dirtyPattern", R"({"payload":[
        {"stageNumber":2,"pattern":5},{"stageNumber":1,"pattern":2},{"stageNumber":2,"pattern":4},
        {"stageNumber":4,"pattern":9},{"stageNumber":-1,"pattern":7}
    ]})");
    Write("openConditionBed", R"({"payload":[
        {"stageNumber":1,"type":"Bed","belongArea":1,"order":2,"openMoney":20},
        {"stageNumber":1,"type":"Bed","belongArea":1,"order":1}
    ]})");
    MasterData::Load();
    EXPECT_EQ(MasterData::DirtyOfStage(), (std::vector<std::vector<int>>{{2}, {5, 4}, {}}))
        << "stage 3 has no rows; the row of a stage 4 that does not exist is not anywhere";
    ASSERT_EQ(MasterData::BedOfStage().size(), 3u);
    ASSERT_EQ(MasterData::BedOfStage()[0].size(), 2u);
    const OpenConditionBed& first = MasterData::BedOfStage()[0][0];
    EXPECT_EQ(first.type, "Bed");
    EXPECT_EQ(first.order, 2) << "unlock rows keep their file order; the set-up sorts by order itself";
    EXPECT_EQ(first.openMoney, 20);
    EXPECT_EQ(MasterData::BedOfStage()[0][1].openMoney, 0) << "a missing key keeps its default";
}

TEST_F(MasterDataTest, AStageTableWithAGapMisalignsThePerStageRows) {
    // Stage rows are taken by position, the other tables by number: with stages 1 and 3 only,
    // stage index 1 (number 3) gets the rows numbered 2.
    Write("stages", R"({"payload":[{"stageNumber":1},{"stageNumber":3}]})");
    Write("customerPattern", R"({"payload":[{"stageNumber":2,"pattern":2},{"stageNumber":3,"pattern":3}]})");
    MasterData::Load();
    EXPECT_EQ(MasterData::CustomerOfStage(), (std::vector<std::vector<int>>{{}, {2}}));
}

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
    EXPECT_EQ(MasterData::AssistantSpeedOfGrade(), (std::vector<float>{2}));
}

TEST_F(MasterDataTest, ShopRowsGoToTheirLineByExactTargetInGradeOrder) {
    Write("gameShopTargets", R"({"payload":[
        {"minStageNumber":2,"price":500,"target":"PlayerMaxStock","targetGrade":4},
        {"minStageNumber":1,"price":100,"target":"PlayerMaxStock","targetGrade":2},
        {"minStageNumber":1,"price":101,"target":"PlayerMaxStock","targetGrade":2},
        {"minStageNumber":1,"price":7,"target":"playerMoveSpeed","targetGrade":2},
        {"minStageNumber":1,"price":8,"targetGrade":2},
        {"minStageNumber":0,"price":9,"target":"AssistantStockTime","targetGrade":2},
        {"minStageNumber":3,"price":900,"target":"AssistantStockTime","targetGrade":5}
    ]})");
    MasterData::Load();
    using Item = MasterData::ShopItem;
    EXPECT_EQ(MasterData::PlayerMaxStockOfShop(), (std::vector<Item>{{1, 100, 2}, {1, 101, 2}, {2, 500, 4}}));
    EXPECT_TRUE(MasterData::PlayerSpeedOfShop().empty()) << "the target is compared case by case";
    EXPECT_EQ(MasterData::AssistantStockTimeOfShop(), (std::vector<Item>{{3, 900, 5}}));
    EXPECT_TRUE(MasterData::PlayerStockTimeOfShop().empty());
}

TEST_F(MasterDataTest, BadTablesNameTheResourceAndThePlace) {
    struct Case {
        const char* table;
        const char* text;  // nullptr: the file is missing
        const char* message;
    };
    for (const Case& c : {Case{"dirtyPattern", nullptr, "TextAssets/Master/dirtyPattern"},
                          Case{"stages", R"({"rows":[]})", "payload"},
                          Case{"playerGrades", "{\"payload\":[\n{\"grade\":1,,}]}", "line 2"},
                          Case{"gameShopTargets", R"({"payload":[{"price":"ten"}]})", "payload[0].price"}}) {
        SCOPED_TRACE(c.table);
        for (const auto& [name, text] : Minimal()) Write(name, text);
        MasterData::Load();
        const int before = MasterData::TotalStageCount();
        if (c.text) {
            Write(c.table, c.text);
        } else {
            std::filesystem::remove(engine::Application::AssetsPath() / "TextAssets/Master" /
                                    (std::string(c.table) + ".json"));
        }
        try {
            MasterData::Load();
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            EXPECT_NE(message.find(c.table), std::string::npos) << message;
        }
        EXPECT_EQ(MasterData::TotalStageCount(), before) << "a failed load changes nothing";
    }
}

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
    const fs::path previous = engine::Application::AssetsPath();
    engine::Application::SetAssetsPath(MOTEL_SOURCE_ASSETS_DIR);
    MasterData::Load();
    engine::Application::SetAssetsPath(previous);

    ASSERT_GE(MasterData::TotalStageCount(), 5);
    for (int stage = 0; stage < MasterData::TotalStageCount(); ++stage) {
        SCOPED_TRACE("stage index " + std::to_string(stage));
        EXPECT_FALSE(MasterData::CustomerOfStage()[stage].empty());
        EXPECT_FALSE(MasterData::DirtyOfStage()[stage].empty());
        EXPECT_FALSE(MasterData::SalesGoalOfStage()[stage].empty());
        int goals = 0;
        for (const OpenConditionArea& area : MasterData::AreaOfStage()[stage]) {
            EXPECT_TRUE(area.type == "CentralArea" || area.type == "Goal") << area.type;
            goals += area.type == "Goal";
        }
        EXPECT_EQ(goals, 1);
        for (const OpenConditionBed& bed : MasterData::BedOfStage()[stage]) EXPECT_EQ(bed.type, "Bed");
        EXPECT_FALSE(MasterData::AssistantOfStage()[stage].empty());
        for (const auto& slot : MasterData::AssistantOfStage()[stage])
            EXPECT_EQ(slot.type, "CentralAssistant");
    }
    // The first stage as the tutorial wants it: a free first bed and a paid second one.
    const auto& firstBeds = MasterData::BedOfStage()[0];
    ASSERT_GE(firstBeds.size(), 2u);
    EXPECT_EQ(firstBeds[0].openMoney, 0);
    EXPECT_GT(firstBeds[1].openMoney, 0);
    // Every grade the shop sells exists in the grade tables.
    for (const auto* line : {&MasterData::PlayerSpeedOfShop(), &MasterData::PlayerMaxStockOfShop(),
                             &MasterData::PlayerStockTimeOfShop()}) {
        for (const auto& [stage, price, grade] : *line) {
            EXPECT_LE(grade, static_cast<int>(MasterData::PlayerSpeedOfGrade().size()));
        }
    }
    for (const auto* line : {&MasterData::AssistantSpeedOfShop(), &MasterData::AssistantMaxStockOfShop(),
                             &MasterData::AssistantStockTimeOfShop()}) {
        for (const auto& [stage, price, grade] : *line) {
            EXPECT_LE(grade, static_cast<int>(MasterData::AssistantSpeedOfGrade().size()));
        }
    }
}

}  // namespace
