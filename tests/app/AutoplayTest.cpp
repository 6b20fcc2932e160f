// The bot on the shipped stage scene, headless through the real frame loop: it plays only by
// pointer input, clears a small motel's first stage and goes on to the next, and plays the same
// game again from the same seed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/autoplay/Autoplay.h"
#include "app/autoplay/AutoplayReport.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/Prefs.h"
#include "game/core/ObjectPoolManager.h"
#include "game/store/PermanentStore.h"
#include "scene/Scenes.h"

namespace {

namespace fs = std::filesystem;

// A motel of two small stages: one area with two beds (the second for 10), a second area for 20
// and then the selling point, which wants 30. Guests pay 10; the shipped grades and shop.
const char* const kSmallStages =
    R"({"payload": [
  {"stageNumber": 1, "goalMoneyNumber": 30, "vipRate": 0, "customerMoney": 10, "vipCustomerMoney": 20, "vipDropMoney": 30},
  {"stageNumber": 2, "goalMoneyNumber": 40, "vipRate": 0, "customerMoney": 10, "vipCustomerMoney": 20, "vipDropMoney": 30}
]})";
const char* const kSmallAreas =
    R"({"payload": [
  {"stageNumber": 1, "type": "CentralArea", "areaNum": 1, "nextArea": 2, "openMoney": 0, "isFocus": false, "isOpenShop": false},
  {"stageNumber": 1, "type": "CentralArea", "areaNum": 2, "nextArea": 3, "openMoney": 20, "isFocus": true, "isOpenShop": false},
  {"stageNumber": 1, "type": "Goal", "areaNum": 3, "nextArea": 0, "openMoney": 0, "isFocus": true, "isOpenShop": false},
  {"stageNumber": 2, "type": "CentralArea", "areaNum": 1, "nextArea": 2, "openMoney": 0, "isFocus": false, "isOpenShop": false},
  {"stageNumber": 2, "type": "Goal", "areaNum": 2, "nextArea": 0, "openMoney": 0, "isFocus": true, "isOpenShop": false}
]})";
const char* const kSmallBeds =
    R"({"payload": [
  {"stageNumber": 1, "type": "Bed", "belongArea": 1, "order": 1, "openMoney": 0},
  {"stageNumber": 1, "type": "Bed", "belongArea": 1, "order": 2, "openMoney": 10},
  {"stageNumber": 2, "type": "Bed", "belongArea": 1, "order": 1, "openMoney": 0}
]})";
const char* const kSmallPatterns =
    R"({"payload": [{"stageNumber": 1, "pattern": 1}, {"stageNumber": 2, "pattern": 1}]})";
const char* const kSmallDirt =
    R"({"payload": [{"stageNumber": 1, "pattern": 0}, {"stageNumber": 2, "pattern": 0}]})";

class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        _root = fs::temp_directory_path() /
                ("motel-autoplay-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(_root);
        _previousAssets = engine::Application::AssetsPath();
    }
    void TearDown() override {
        ObjectPoolManager::_objPoolsList.clear();
        engine::Application::ClearFatalError();
        engine::Application::SetAssetsPath(_previousAssets);
        fs::remove_all(_root);
    }

    // The shipped assets with the small motel's tables in place of the shipped ones.
    fs::path SmallMotelAssets(int vipRate = 0) {
        const fs::path assets = _root / "assets";
        const fs::path master = assets / "TextAssets/Master";
        fs::create_directories(master);
        const fs::path shipped = fs::path(MOTEL_SOURCE_ASSETS_DIR);
        fs::create_directory_symlink(shipped / "Sounds", assets / "Sounds");
        for (const char* table : {"playerGrades", "assistantGrades", "gameShopTargets"}) {
            fs::copy_file(shipped / "TextAssets/Master" / (std::string(table) + ".json"),
                          master / (std::string(table) + ".json"));
        }
        std::string stages = kSmallStages;
        for (std::size_t at = stages.find("\"vipRate\": 0"); at != std::string::npos;
             at = stages.find("\"vipRate\": 0", at + 1)) {
            stages.replace(at, 12, "\"vipRate\": " + std::to_string(vipRate));
        }
        const std::pair<const char*, std::string> tables[] = {
            {"stages", stages},
            {"openConditionArea", kSmallAreas},
            {"openConditionBed", kSmallBeds},
            {"openConditionAssistant", R"({"payload": []})"},
            {"customerPattern", kSmallPatterns},
            {"dirtyPattern", kSmallDirt},
        };
        for (const auto& [table, text] : tables)
            std::ofstream(master / (std::string(table) + ".json")) << text;
        return assets;
    }

    // A fresh program's worth of game: a new engine on a manual clock with a new save, the stage
    // loaded and the bot on it; then frames of 1/60 s until `seconds` of game time have passed
    // or `stop` holds. The report as the bot wrote it.
    app::AutoplayReport Play(const fs::path& assets, std::uint32_t seed, double seconds,
                             const std::function<bool(const app::AutoplayReport&)>& stop = {},
                             const std::string& savedProgress = "") {
        const fs::path data = _root / ("data-" + std::to_string(++_runs));
        fs::create_directories(data);
        engine::Application::SetAssetsPath(assets);
        engine::Application::ClearFatalError();
        engine::Screen::Reset();
        engine::Prefs::Open(data / "prefs.sqlite3");
        ObjectPoolManager::_objPoolsList.clear();
        Store::PermanentStore::Instance().Clear();
        if (!savedProgress.empty()) engine::Prefs::SetString(Store::PermanentStore::PrefsKey, savedProgress);

        auto clock = std::make_shared<engine::ManualClock>();
        engine::EngineSettings settings;
        settings.clock = clock;
        settings.seed = seed;
        app::AutoplayReport report;
        {
            engine::Engine engine(settings);
            app::Autoplay& bot = app::Autoplay::Install(engine, seed);
            scene::RegisterScenes(engine);
            engine.LoadScene(scene::kStageScene);
            const int frames = static_cast<int>(seconds * 60.0 + 0.5);
            for (int i = 0; i < frames; ++i) {
                clock->Advance(1.0 / 60.0);
                engine.RunFrame();
                EXPECT_EQ(engine::Application::FatalError().value_or(""), "");
                if (stop && stop(bot.Report())) break;
            }
            report = bot.Report();
        }
        engine::Prefs::Close();
        return report;
    }

private:
    fs::path _root;
    fs::path _previousAssets;
    int _runs = 0;
};

// The whole loop through the player's input: the start panel tapped away, items fetched, beds
// cleaned, money collected, a bed and an area bought, the goal's 30 handed over, the clear
// panel's NEXT tapped into stage 2.
TEST_F(AutoplayTest, ClearsTheFirstStageOfASmallMotelAndGoesOnToTheNext) {
    const fs::path assets = SmallMotelAssets();
    const app::AutoplayReport report =
        Play(assets, 11, 300.0, [](const app::AutoplayReport& r) { return r.stages.size() >= 2; });

    ASSERT_GE(report.stages.size(), 2u) << "stage 2 never started:\n" << report.ToJson();
    const app::StageRecord& first = report.stages[0];
    EXPECT_EQ(first.stageIndex, 0);
    ASSERT_TRUE(first.clearSeconds.has_value()) << report.ToJson();
    EXPECT_LT(*first.clearSeconds, 240.0) << "a motel this small is cleared in a few minutes";
    // The selling point takes up to 50 units a burst, past the goal too.
    EXPECT_GE(first.moneySold, 30);
    // The bed for 10 and the area for 20 were bought with the guests' money, and nothing else.
    ASSERT_EQ(first.unlocks.size(), 2u) << report.ToJson();
    EXPECT_EQ(first.unlocks[0].kind, "Bed");
    EXPECT_EQ(first.unlocks[0].price, 10);
    EXPECT_EQ(first.unlocks[1].kind, "Area");
    EXPECT_EQ(first.unlocks[1].areaNum, 2);
    EXPECT_EQ(first.moneySpent, 10 + 20 + first.moneySold);
    EXPECT_GE(first.moneyEarned, first.moneySpent);
    EXPECT_GE(first.guestsServed, 6) << "every 10 spent was a guest served first";
    EXPECT_EQ(report.stages[1].stageIndex, 1);
}

// Same seed and data, same game: the report without its run section, byte for byte.
TEST_F(AutoplayTest, TheSameSeedPlaysTheSameGame) {
    const fs::path assets = SmallMotelAssets();
    const std::string first = Play(assets, 5, 60.0).ToJson();
    const std::string second = Play(assets, 5, 60.0).ToJson();
    EXPECT_EQ(first, second);
    // A minute in, guests were served and the bed was bought: a game, not a standstill.
    EXPECT_EQ(first.find("\"guestsServed\": 0,"), std::string::npos) << first;
    EXPECT_NE(first.find("\"kind\": \"Bed\""), std::string::npos) << first;
}

// VIP guests come to every dirty bed and wait five seconds beside it: the bot serves them first,
// from the items it keeps in stock, and tells the ones it was too late for.
TEST_F(AutoplayTest, ServesVipGuestsFirstAndCountsThoseWhoGaveUp) {
    const fs::path assets = SmallMotelAssets(100);
    const std::string vipsOn = R"({"schemeVersion":"0.2","stageIndex":0,"stageIsInitialized":false,)"
                               R"("customerMove":{"isTutorial":false,"vipEnable":true}})";
    const app::AutoplayReport report = Play(
        assets, 4, 240.0, [](const app::AutoplayReport& r) { return r.stages.size() >= 2; }, vipsOn);
    ASSERT_GE(report.stages.size(), 2u) << report.ToJson();
    const app::StageRecord& stage = report.stages[0];
    EXPECT_TRUE(stage.clearSeconds.has_value());
    EXPECT_EQ(stage.guestsServed, 0) << "every guest was a VIP";
    EXPECT_GE(stage.vipGuestsServed, 2) << report.ToJson();
    EXPECT_LE(stage.vipGuestsLost, stage.vipGuestsServed) << report.ToJson();
}

// The shipped stage and tables: within its first minute and a half the bot serves guests and
// takes their money at the cashier.
TEST_F(AutoplayTest, ServesGuestsAndCollectsTheirMoneyOnTheShippedStage) {
    const app::AutoplayReport report = Play(MOTEL_SOURCE_ASSETS_DIR, 3, 90.0);
    ASSERT_EQ(report.stages.size(), 1u);
    const app::StageRecord& stage = report.stages[0];
    EXPECT_GE(stage.guestsServed, 4) << report.ToJson();
    EXPECT_GE(stage.moneyEarned, 20) << report.ToJson();
    EXPECT_FALSE(stage.clearSeconds.has_value());
    EXPECT_NEAR(stage.secondsPlayed, 90.0, 0.1);
}

}  // namespace
