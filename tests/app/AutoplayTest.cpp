// The bot on the shipped stage scene, headless through the real frame loop: it plays only by
// pointer input, clears a small motel's first stage and goes on to the next, and plays the same
// game again from the same seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/autoplay/Autoplay.h"
#include "app/autoplay/AutoplayReport.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "game/core/Game.h"
#include "game/core/ItemTypeExtension.h"
#include "game/core/ObjectPoolManager.h"
#include "game/guests/Bed.h"
#include "game/player/Player.h"
#include "game/shop/GameShopPanel.h"
#include "game/store/PermanentStore.h"
#include "scene/Scenes.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A motel of small stages: the first has one area with two beds (the second for 10), a second
// area for 20 and then the selling point, which wants 30; the second one free bed; the third
// two free beds, which want the first three field items (the shelves of the first three
// stand). Guests pay 10; the shipped grades and shop.
const char* const kSmallStages =
    R"({"payload": [
  {"stageNumber": 1, "goalMoneyNumber": 30, "vipRate": 0, "customerMoney": 10, "vipCustomerMoney": 20, "vipDropMoney": 30},
  {"stageNumber": 2, "goalMoneyNumber": 40, "vipRate": 0, "customerMoney": 10, "vipCustomerMoney": 20, "vipDropMoney": 30},
  {"stageNumber": 3, "goalMoneyNumber": 40, "vipRate": 0, "customerMoney": 10, "vipCustomerMoney": 20, "vipDropMoney": 30}
]})";
const char* const kSmallAreas =
    R"({"payload": [
  {"stageNumber": 1, "type": "CentralArea", "areaNum": 1, "nextArea": 2, "openMoney": 0, "isFocus": false, "isOpenShop": false},
  {"stageNumber": 1, "type": "CentralArea", "areaNum": 2, "nextArea": 3, "openMoney": 20, "isFocus": true, "isOpenShop": false},
  {"stageNumber": 1, "type": "Goal", "areaNum": 3, "nextArea": 0, "openMoney": 0, "isFocus": true, "isOpenShop": false},
  {"stageNumber": 2, "type": "CentralArea", "areaNum": 1, "nextArea": 2, "openMoney": 0, "isFocus": false, "isOpenShop": false},
  {"stageNumber": 2, "type": "Goal", "areaNum": 2, "nextArea": 0, "openMoney": 0, "isFocus": true, "isOpenShop": false},
  {"stageNumber": 3, "type": "CentralArea", "areaNum": 1, "nextArea": 2, "openMoney": 0, "isFocus": false, "isOpenShop": false},
  {"stageNumber": 3, "type": "Goal", "areaNum": 2, "nextArea": 0, "openMoney": 0, "isFocus": true, "isOpenShop": false}
]})";
const char* const kSmallBeds =
    R"({"payload": [
  {"stageNumber": 1, "type": "Bed", "belongArea": 1, "order": 1, "openMoney": 0},
  {"stageNumber": 1, "type": "Bed", "belongArea": 1, "order": 2, "openMoney": 10},
  {"stageNumber": 2, "type": "Bed", "belongArea": 1, "order": 1, "openMoney": 0},
  {"stageNumber": 3, "type": "Bed", "belongArea": 1, "order": 1, "openMoney": 0},
  {"stageNumber": 3, "type": "Bed", "belongArea": 1, "order": 2, "openMoney": 0}
]})";
const char* const kSmallPatterns =
    R"({"payload": [{"stageNumber": 1, "pattern": 1}, {"stageNumber": 2, "pattern": 1},
  {"stageNumber": 3, "pattern": 1}]})";
const char* const kSmallDirt =
    R"({"payload": [{"stageNumber": 1, "pattern": 0}, {"stageNumber": 2, "pattern": 0},
  {"stageNumber": 3, "pattern": 0}]})";

// A stage's money curve agrees with the stage's numbers: a sample every 10 s from the start, the
// last one at the clear (or within 10 s of the end), the sums only rising to the stage's totals,
// and the money carried always what there was at the start plus what came in less what went out.
void ExpectCurveAddsUp(const app::StageRecord& stage) {
    const std::vector<app::MoneySample>& curve = stage.moneyCurve;
    ASSERT_FALSE(curve.empty());
    const double end = stage.clearSeconds.value_or(stage.secondsPlayed);
    const std::size_t regular = stage.clearSeconds && curve.size() > 1 ? curve.size() - 1 : curve.size();
    for (std::size_t i = 0; i < regular; ++i) EXPECT_DOUBLE_EQ(curve[i].at, 10.0 * static_cast<double>(i));
    if (stage.clearSeconds) {
        EXPECT_DOUBLE_EQ(curve.back().at, *stage.clearSeconds);
        EXPECT_GT(curve.back().at, curve[regular - 1].at);
        EXPECT_LE(curve.back().at, curve[regular - 1].at + 10.0);
    } else {
        EXPECT_GT(curve.back().at, end - 10.0);
    }
    EXPECT_LE(curve.back().at, end);
    for (std::size_t i = 0; i < curve.size(); ++i) {
        SCOPED_TRACE("sample at " + std::to_string(curve[i].at));
        EXPECT_EQ(curve[i].money, curve[0].money + curve[i].earned - curve[i].spent);
        EXPECT_GE(curve[i].money, 0);
        if (i == 0) continue;
        EXPECT_GE(curve[i].earned, curve[i - 1].earned);
        EXPECT_GE(curve[i].spent, curve[i - 1].spent);
        EXPECT_GE(curve[i].sold, curve[i - 1].sold);
    }
    if (stage.clearSeconds) {
        EXPECT_EQ(curve.back().earned, stage.moneyEarned);
        EXPECT_EQ(curve.back().spent, stage.moneySpent);
        EXPECT_EQ(curve.back().sold, stage.moneySold);
    }
}

class AutoplayTest : public ::testing::Test {
protected:
    // How many of the field item the character carries.
    static int Carried(ItemType type) {
        const auto& player = Store::PermanentStore::Instance().player;
        return player->stock
            ->fieldItems[static_cast<std::size_t>(ItemTypeExtension::GetFieldItemIndex(type))];
    }
    void SetUp() override {
        _root = test::TestTempPath("motel-autoplay");
        fs::remove_all(_root);
    }
    void TearDown() override {
        engine::ProcessState::ResetAll();
        fs::remove_all(_root);
    }

    // The shipped assets with the small motel's tables in place of the shipped ones.
    fs::path SmallMotelAssets(int vipRate = 0) {
        const fs::path assets = _root / "assets";
        const fs::path master = assets / "TextAssets/Master";
        fs::create_directories(master);
        const fs::path shipped = fs::path(MOTEL_SOURCE_ASSETS_DIR);
        fs::create_directory_symlink(shipped / "Sounds", assets / "Sounds");
        // The shipped tables (the grades and the shop stay), then the small motel's own.
        for (const auto& entry : fs::directory_iterator(shipped / "TextAssets/Master"))
            fs::copy_file(entry.path(), master / entry.path().filename());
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
        return Run(assets, seed, seconds, savedProgress,
                   [&](app::Autoplay& bot) { return stop && stop(bot.Report()); });
    }

    // Play, with `frame` called after every frame (it may look at and change the world; true
    // stops the run).
    app::AutoplayReport Run(const fs::path& assets, std::uint32_t seed, double seconds,
                            const std::string& savedProgress,
                            const std::function<bool(app::Autoplay&)>& frame) {
        const fs::path data = _root / ("data-" + std::to_string(++_runs));
        fs::create_directories(data);
        engine::ProcessState::ResetAll();
        engine::Application::SetAssetsPath(assets);
        engine::Prefs::Open(data / "prefs.sqlite3");
        Store::PermanentStore::Instance().Clear();
        if (!savedProgress.empty()) engine::Prefs::SetString(Store::PermanentStore::PrefsKey, savedProgress);

        auto clock = std::make_shared<engine::ManualClock>();
        engine::EngineSettings settings;
        settings.clock = clock;
        settings.seed = seed;
        app::AutoplayReport report;
        {
            engine::Engine engine(settings);
            app::Autoplay& bot = app::Autoplay::Add(engine, seed);
            scene::RegisterScenes(engine);
            engine.LoadScene(scene::kStageScene);
            const int frames = static_cast<int>(seconds * 60.0 + 0.5);
            for (int i = 0; i < frames; ++i) {
                clock->Advance(1.0 / 60.0);
                engine.RunFrame();
                EXPECT_EQ(engine::Application::FatalError().value_or(""), "");
                if (frame(bot)) break;
            }
            report = bot.Report();
        }
        engine::Prefs::Close();
        return report;
    }

private:
    fs::path _root;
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
    // The lesson's end brings the first VIP guest, who pays at least as much as a normal one.
    EXPECT_GE(first.guestsServed + first.vipGuestsServed, 6) << "every 10 spent was a guest served first";
    EXPECT_EQ(report.stages[1].stageIndex, 1);

    // The money curve follows the stage to its clear: nothing sold before the last unlock, the
    // goal reached at the end; the next stage's curve starts anew.
    {
        SCOPED_TRACE("stage 1");
        ExpectCurveAddsUp(first);
    }
    for (const app::MoneySample& sample : first.moneyCurve) {
        if (sample.at < first.unlocks.back().at) {
            EXPECT_EQ(sample.sold, 0) << sample.at;
        }
    }
    EXPECT_GE(first.moneyCurve.back().sold, 30);
    ASSERT_FALSE(report.stages[1].moneyCurve.empty());
    EXPECT_EQ(report.stages[1].moneyCurve[0].at, 0.0);
    EXPECT_EQ(report.stages[1].moneyCurve[0].earned, 0);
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
    // The money curve is part of what repeats, a sample a line.
    EXPECT_NE(first.find("\"moneyCurve\": [\n        {\"at\": 0.00, \"money\": "), std::string::npos)
        << first;
    EXPECT_NE(first.find("{\"at\": 50.00, "), std::string::npos) << first;
}

// The shop on the small motel, its rows cheap enough to be worth it before the first unlocks:
// the bot walks in, taps the buy buttons (the stack first), closes the panel and plays on. Every
// purchase is in the report with its price, the money spent adds up, and no visit holds the
// game for more than a few taps.
TEST_F(AutoplayTest, WalksIntoTheShopBuysTheUpgradesWorthItAndPlaysOn) {
    const fs::path assets = SmallMotelAssets();
    std::ofstream(assets / "TextAssets/Master/gameShopTargets.json") << R"({"payload": [
  {"minStageNumber": 1, "price": 6, "target": "PlayerMoveSpeed", "targetGrade": 2},
  {"minStageNumber": 1, "price": 5, "target": "PlayerMaxStock", "targetGrade": 2},
  {"minStageNumber": 1, "price": 8, "target": "PlayerMaxStock", "targetGrade": 3},
  {"minStageNumber": 2, "price": 9, "target": "PlayerMaxStock", "targetGrade": 4}
]})";
    int grade = -1;
    double openFor = 0.0;
    double longestOpen = 0.0;
    int visits = 0;
    const app::AutoplayReport report = Run(assets, 3, 300.0, "", [&](app::Autoplay& bot) {
        engine::GameObject* controller = engine::GameObject::FindWithTag("GameController");
        Game* game = controller ? controller->GetComponent<Game>() : nullptr;
        if (!game) return false;
        // The shipped stage sells the shop with an area that this motel does not have.
        if (game->gameShop && !game->gameShop->ActiveSelf() && bot.StageNumber() == 1)
            game->gameShop->SetActive(true);
        if (game->gameShopPanel->GetGameObject()->ActiveSelf()) {
            if (openFor == 0.0) ++visits;
            openFor += 1.0 / 60.0;
            longestOpen = std::max(longestOpen, openFor);
        } else {
            openFor = 0.0;
        }
        if (bot.StageNumber() == 1) grade = Store::PermanentStore::Instance().player->maxStockGrade;
        return bot.Report().stages.size() >= 2;
    });
    ASSERT_GE(report.stages.size(), 2u) << "the first stage was never cleared:\n" << report.ToJson();
    const app::StageRecord& first = report.stages[0];
    ASSERT_GE(first.upgrades.size(), 1u) << report.ToJson();
    EXPECT_EQ(first.upgrades[0].line, "PlayerMaxStock");
    EXPECT_EQ(first.upgrades[0].grade, 2);
    EXPECT_EQ(first.upgrades[0].price, 5);
    int upgradeMoney = 0;
    int stacksBought = 0;
    for (const app::UpgradeRecord& upgrade : first.upgrades) {
        upgradeMoney += upgrade.price;
        stacksBought += upgrade.line == "PlayerMaxStock" ? 1 : 0;
        EXPECT_GT(upgrade.at, 0.0);
        EXPECT_LE(upgrade.at, *first.clearSeconds);
    }
    EXPECT_EQ(grade, stacksBought) << "every stack the report names was bought, and nothing more";
    EXPECT_EQ(first.moneySpent, 10 + 20 + first.moneySold + upgradeMoney) << report.ToJson();
    EXPECT_GE(visits, 1);
    EXPECT_LT(longestOpen, 6.0) << "the bot lingered in the shop";
    EXPECT_EQ(report.Totals().upgradesBought,
              static_cast<int>(first.upgrades.size() + report.stages[1].upgrades.size()));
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
    // Every VIP guest who came lay down or gave up, but for those still on their way at the clear
    // (one a bed at most).
    const int underWay = stage.vipGuestsCame - stage.vipGuestsServed - stage.vipGuestsLost;
    EXPECT_GE(underWay, 0) << report.ToJson();
    EXPECT_LE(underWay, 2) << report.ToJson();
    // Each one who slept left a tip; the bot picks them up when it has nothing better to do.
    EXPECT_GE(stage.tipsCollected, 1) << report.ToJson();
    EXPECT_LE(stage.tipsCollected, stage.vipGuestsServed) << report.ToJson();
    const app::ReportTotals totals = report.Totals();
    EXPECT_EQ(totals.vipGuestsCame, stage.vipGuestsCame + report.stages[1].vipGuestsCame);
    EXPECT_NE(report.ToJson().find("\"tipsCollected\": " + std::to_string(totals.tipsCollected)),
              std::string::npos);
    // The VIP guests' tips lie on the floor until picked up: they count as earned like the rest.
    ExpectCurveAddsUp(stage);
}

// Walking into a shelf's volume takes its items. Loaded with three items no dirty bed wants and
// room for one, the character must not brush past the other shelves on its way to the wanted
// item: a full load nobody wants could never be served while every bed waits, and the stage
// would stand still. Here the straight walk from beside the fourth shelf to the first one passes
// the second and third.
TEST_F(AutoplayTest, WithOneRoomLeftTheWayToAShelfKeepsOffTheOthers) {
    const fs::path assets = SmallMotelAssets();
    const std::string thirdStage = R"({"schemeVersion":"0.2","stageIndex":2,"stageIsInitialized":false})";
    bool loaded = false;
    int pickedUnwanted = 0;
    const app::AutoplayReport report = Run(assets, 9, 30.0, thirdStage, [&](app::Autoplay& bot) {
        engine::GameObject* controller = engine::GameObject::FindWithTag("GameController");
        if (!controller) return false;
        Game* game = controller->GetComponent<Game>();
        if (!loaded) {
            // While the start panel is still open: both beds want the first item, the character
            // carries three of the third and stands beside the (unused) fourth shelf.
            loaded = true;
            for (Bed* bed : game->BedList()) {
                EXPECT_FALSE(bed->IsBlank());
                bed->SetTargetItemType(ItemType::FieldItem1);
            }
            engine::GameObject* player = engine::GameObject::FindWithTag("Player");
            for (int i = 0; i < 3; ++i)
                player->GetComponent<Player>()->PutItem(ItemType::FieldItem3, nullptr);
            const engine::Vector3 at = player->GetTransform()->Position();
            player->GetTransform()->SetPosition(engine::Vector3(-6.5f, at.y, -7.5f));
            return false;
        }
        pickedUnwanted =
            std::max(pickedUnwanted, Carried(ItemType::FieldItem2) + Carried(ItemType::FieldItem3) - 3);
        return !bot.Report().stages.empty() && bot.Report().stages[0].guestsServed >= 1;
    });
    ASSERT_EQ(report.stages.size(), 1u);
    EXPECT_EQ(report.stages[0].stageIndex, 2);
    EXPECT_EQ(pickedUnwanted, 0) << "items of the second or third shelf were taken on the way";
    EXPECT_GE(report.stages[0].guestsServed, 1) << "the first item never reached a bed:\n" << report.ToJson();
}

// A full load that no bed wants: the bot throws it in the bin and then serves the beds.
TEST_F(AutoplayTest, AFullLoadNoBedWantsGoesInTheBinAndThenTheBedsAreServed) {
    const fs::path assets = SmallMotelAssets();
    const std::string thirdStage = R"({"schemeVersion":"0.2","stageIndex":2,"stageIsInitialized":false})";
    bool loaded = false;
    double binnedAt = -1.0;
    const app::AutoplayReport report = Run(assets, 5, 60.0, thirdStage, [&](app::Autoplay& bot) {
        engine::GameObject* controller = engine::GameObject::FindWithTag("GameController");
        if (!controller) return false;
        Game* game = controller->GetComponent<Game>();
        if (!loaded) {
            // While the start panel is still open: both beds want the first item and the stack
            // is full of the third.
            loaded = true;
            for (Bed* bed : game->BedList()) bed->SetTargetItemType(ItemType::FieldItem1);
            Player* player = engine::GameObject::FindWithTag("Player")->GetComponent<Player>();
            while (player->CanPutItem(ItemType::FieldItem3, 1))
                player->PutItem(ItemType::FieldItem3, nullptr);
            return false;
        }
        if (binnedAt < 0.0 && Carried(ItemType::FieldItem3) == 0)
            binnedAt = engine::Engine::Current().GameTime();
        return !bot.Report().stages.empty() && bot.Report().stages[0].guestsServed >= 1;
    });
    ASSERT_EQ(report.stages.size(), 1u);
    EXPECT_GE(binnedAt, 0.0) << "the unwanted load was never got rid of";
    EXPECT_GE(report.stages[0].guestsServed, 1) << "no bed was served after the bin:\n" << report.ToJson();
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
    ExpectCurveAddsUp(stage);
    EXPECT_EQ(stage.moneyCurve.size(), 10u) << "0 to 90 s";
    EXPECT_GT(stage.moneyCurve.back().earned, 0);
}

// The report's totals add the stages up, and the lines for a person tell the VIP guests only
// where any came.
// The bot outlives the scenes it plays: the stage loaded again under it, or a part of the stage it
// keeps looking at destroyed without a scene load, leaves it holding nothing dangling (the debug
// build's address checks would stop here), and it plays on.
TEST_F(AutoplayTest, PlaysOnWhenTheStageIsLoadedAgainOrTornDownUnderIt) {
    const fs::path assets = SmallMotelAssets();
    const auto served = [](const app::AutoplayReport& report) {
        int total = 0;
        for (const app::StageRecord& stage : report.stages)
            total += stage.guestsServed + stage.vipGuestsServed;
        return total;
    };
    struct Case {
        const char* what;
        std::function<void()> tearDown;
        // The stage of the second record: the same one played again after a reload, else the
        // next (when the first was cleared in time).
        int secondStage;
    } cases[] = {
        {"the stage loaded again", [] { engine::Engine::Current().LoadScene(scene::kStageScene); }, 0},
        {"the bin destroyed",
         [] { engine::Engine::Current().Destroy(engine::GameObject::FindWithTag("ItemBin")); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int frames = 0;
        int servedBefore = -1;
        const app::AutoplayReport report = Run(assets, 11, 100.0, "", [&](app::Autoplay& bot) -> bool {
            if (++frames == 40 * 60) {
                EXPECT_NE(engine::GameObject::FindWithTag("ItemBin"), nullptr);
                servedBefore = served(bot.Report());
                c.tearDown();
            }
            return false;
        });
        EXPECT_GE(servedBefore, 0);
        EXPECT_GT(served(report), servedBefore) << "the bot stopped playing:\n" << report.ToJson();
        if (c.secondStage == 0) {
            EXPECT_GE(report.stages.size(), 2u) << report.ToJson();
        }
        if (report.stages.size() >= 2) {
            EXPECT_EQ(report.stages[1].stageIndex, c.secondStage);
        }
    }
}

TEST(AutoplayReportTest, TotalsAddTheStagesUpAndTheSummaryTellsTheVipGuests) {
    app::AutoplayReport report;
    report.seed = 3;
    app::StageRecord first;
    first.stageIndex = 0;
    first.clearSeconds = 100.0;
    first.secondsPlayed = 100.0;
    first.moneyEarned = 90;
    first.guestsServed = 5;
    first.vipGuestsCame = 4;
    first.vipGuestsServed = 3;
    first.vipGuestsLost = 1;
    first.tipsCollected = 2;
    first.unlocks.push_back({"Bed", 1, 10, 20.0});
    first.upgrades.push_back({"PlayerMoveSpeed", 2, 60, 42.5});
    app::StageRecord second;
    second.stageIndex = 1;
    second.secondsPlayed = 30.5;
    second.moneyEarned = 10;
    second.guestsServed = 1;
    report.stages = {first, second};

    const app::ReportTotals totals = report.Totals();
    EXPECT_EQ(totals.stages, 2);
    EXPECT_EQ(totals.stagesCleared, 1);
    EXPECT_DOUBLE_EQ(totals.secondsPlayed, 130.5);
    EXPECT_EQ(totals.moneyEarned, 100);
    EXPECT_EQ(totals.guestsServed, 6);
    EXPECT_EQ(totals.vipGuestsCame, 4);
    EXPECT_EQ(totals.vipGuestsServed, 3);
    EXPECT_EQ(totals.vipGuestsLost, 1);
    EXPECT_EQ(totals.tipsCollected, 2);
    EXPECT_EQ(totals.unlocksBought, 1);
    EXPECT_EQ(totals.upgradesBought, 1);

    const std::string json = report.ToJson();
    for (const char* field :
         {"\"vipGuestsCame\": 4,", "\"vipGuestsServed\": 3,", "\"vipGuestsLost\": 1,",
          "\"tipsCollected\": 2,", "\"upgradesBought\": 1,", "\"line\": \"PlayerMoveSpeed\",\n",
          "\"grade\": 2,", "\"price\": 60,", "\"at\": 42.50\n"}) {
        EXPECT_NE(json.find(field), std::string::npos) << field << "\n" << json;
    }
    const std::size_t totalsAt = json.find("\"totals\": {");
    ASSERT_NE(totalsAt, std::string::npos) << json;
    EXPECT_NE(json.find("\"secondsPlayed\": 130.50,", totalsAt), std::string::npos) << json;
    EXPECT_NE(json.find("\"stagesCleared\": 1,", totalsAt), std::string::npos) << json;

    const std::string summary = report.Summary();
    EXPECT_NE(
        summary.find(
            "autoplay: stage 1 cleared in 1:40: earned 90, spent 0 (0 sold), 5 guests served, 0 "
            "bumped, 1 unlocks, 1 upgrades; 4 VIP guests came (3 served, 1 gave up), 2 tips collected\n"),
        std::string::npos)
        << summary;
    EXPECT_NE(summary.find("autoplay: stage 2 not cleared after 0:30: earned 10, spent 0 (0 sold), 1 guests "
                           "served, 0 bumped, 0 unlocks, 0 upgrades\n"),
              std::string::npos)
        << summary;
    EXPECT_NE(
        summary.find("autoplay: all 2 stages (1 cleared): earned 100, spent 0 (0 sold), 6 guests served, 4 "
                     "VIP guests came (3 served, 1 gave up), 2 tips collected\n"),
        std::string::npos)
        << summary;
}

// Going to the background and quitting write the money just earned, not the save of up to a
// second before: the moment the bot's money changes (and the once-a-second save has not yet
// caught it), the app pauses or quits, and the file on disk holds the new sum.
TEST_F(AutoplayTest, PauseAndQuitSaveTheProgressOfTheLastFrameToDisk) {
    const fs::path assets = SmallMotelAssets();
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "pause");
        int lastMoney = 0;
        bool checked = false;
        Run(assets, 4, 180.0, "", [&](app::Autoplay& bot) {
            const int money = bot.Money();
            if (money == lastMoney) return false;
            lastMoney = money;
            const std::string held = "\"stock\":{\"money\":" + std::to_string(money) + ",";
            const fs::path file = engine::Prefs::Store().FilePath();
            const auto onDisk = [&file] {
                const engine::KeyValueStore saved(file, engine::KeyValueAccess::ReadOnly);
                return saved.GetString(Store::PermanentStore::PrefsKey);
            };
            // The once-a-second save took it this very frame: wait for a change it has not seen.
            if (onDisk().find(held) != std::string::npos) return false;
            engine::Engine& engine = engine::Engine::Current();
            if (quit) {
                engine.Shutdown();
            } else {
                engine.SetApplicationPaused(true);
            }
            const std::string saved = onDisk();
            EXPECT_NE(saved.find(held), std::string::npos) << held << " in " << saved;
            checked = true;
            return true;
        });
        EXPECT_TRUE(checked) << "the bot never earned money";
    }
}

}  // namespace
