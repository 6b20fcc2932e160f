/*
 * Checks what game progress and settings look like after a trip through the preferences: the
 * values of a first launch, the exact text written, and what loading makes of old, damaged or
 * out-of-range text. Tests run against a temporary folder with its own tables and preferences
 * database. Many plant raw JSON under a store's key, load it, and then look at the fields, the
 * captured warnings and the keys now present. The stores are shared instances and the list lengths
 * are static settings, so the fixture sets both up again before each test.
 */
#include "game/store/PermanentStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/storage/Prefs.h"
#include "game/data/MasterData.h"
#include "game/store/ConfigStore.h"
#include "tests/support/StageTables.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Store::ConfigStore;
using Store::PermanentStore;

// A store of its own in a temporary folder, and a five-stage table.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        _root = test::TestTempPath("motel-store");
        // A folder left by a run that never reached TearDown would bring its old prefs.sqlite3
        // along, and the tests that count keys would see its entries. Removing a path that doesn't
        // exist is no error.
        fs::remove_all(_root);
        fs::create_directories(_root / "assets/TextAssets/Master");
        engine::Application::SetAssetsPath(_root / "assets");
        WriteTables();
        MasterData::Load();
        engine::Prefs::Open(_root / "prefs.sqlite3");
        // The stage set-up's lengths: 1 item type, 4 field items, 3 areas, 2 beds, 1 assistant.
        PermanentStore::SetItemTypesCount(1);
        // The expected lists follow from this length: a stored [3,1] has to load as [3,1,0,0].
        PermanentStore::SetFieldItemTypesCount(4);
        PermanentStore::SetAreaOpenConditionCount(3);
        PermanentStore::SetBedOpenConditionCount(2);
        PermanentStore::SetAssistantOpenConditionCount(1);
        PermanentStore::SetMaxAssistantsCount(1);
        // Clearing comes after the counts, because a cleared store fills its lists to the lengths
        // set at that moment.
        store().Clear();
        ConfigStore::Instance().Clear();
    }
    // GoogleTest calls this even after a failed ASSERT, so a test that stops early still leaves
    // neither state nor folder behind for the next.
    void TearDown() override {
        engine::ProcessState::ResetAll();
        fs::remove_all(_root);
    }

    void WriteTables() {
        // Five stages of nothing but their numbers; every other table empty but the grades.
        test::StageTables tables;
        // Stage numbers run from 1 to 5 while stageIndex counts from 0. That is why an index of 99
        // is expected to load as 4, but a maxStage of 50 as 5.
        for (int stage = 1; stage <= 5; ++stage) tables.stages.push_back({.stageNumber = stage});
        // Three grades for the character, two for the assistants.
        tables.playerGrades = {
            {.grade = 1, .speed = 4.0f}, {.grade = 2, .speed = 5.0f}, {.grade = 3, .speed = 6.0f}};
        // Rows are numbered from 1, but the upgrade grades count from 0: with three rows the
        // player's moveSpeedGrade stops at 2, with two rows an assistant's stops at 1. Adding a
        // row here shifts the limits expected by the clamping test.
        tables.assistantGrades = {{.grade = 1, .speed = 2.0f}, {.grade = 2, .speed = 3.0f}};
        test::WriteStageTables(_root / "assets/TextAssets/Master", tables);
    }

    static PermanentStore& store() { return PermanentStore::Instance(); }
    // Writes straight under the store's key without going through Save, so a test can plant text
    // that Save would not produce, such as cut-off JSON.
    static void Stored(const std::string& text) { engine::Prefs::SetString(PermanentStore::PrefsKey, text); }
    // The keys that start with `prefix`.
    static std::vector<std::string> KeysStartingWith(const std::string& prefix) {
        std::vector<std::string> keys;
        for (const std::string& key : engine::Prefs::Keys()) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // plain prefix test.
            if (key.rfind(prefix, 0) == 0) keys.push_back(key);
        }
        return keys;
    }

private:
    fs::path _root;
};

// Nothing is stored under either key here, so loading has to supply a complete game by itself,
// with its lists already at the stage's lengths.
TEST_F(StoreTest, AFirstLaunchIsANewGameAtTheFirstStage) {
    store().LoadFromPrefs();
    EXPECT_EQ(store().stageIndex, 0);
    EXPECT_TRUE(store().stageIsInitialized);
    EXPECT_EQ(store().player->stock->money, 0);
    EXPECT_EQ(store().player->stock->fieldItems, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(store().player->soldItems, (std::vector<int>{0}));
    // These upgrade grades start at 0, whereas the grade of an area or an assistant starts at 1.
    EXPECT_EQ(store().player->moveSpeedGrade + store().player->maxStockGrade + store().player->stockTimeGrade,
              0);
    EXPECT_EQ(store().stageTutorialClearFlags, std::vector<bool>(5, false));
    // An ASSERT, because the following lines index the list and would read past its end if it were
    // shorter.
    ASSERT_EQ(store().areaOpenConditions.size(), 3u);
    EXPECT_EQ(store().areaOpenConditions[0]->grade, 1);
    EXPECT_EQ(store().areaOpenConditions[0]->stock.sources, (std::vector<int>{0}));
    ASSERT_EQ(store().assistants.size(), 1u);
    EXPECT_EQ(store().assistants[0]->grade, 1);

    ConfigStore::Instance().LoadFromPrefs();
    EXPECT_TRUE(ConfigStore::Instance().soundEnabled);
    EXPECT_TRUE(ConfigStore::Instance().vibrationEnabled);
}

// Compares the whole text character by character, so a renamed key, another key order or an added
// space fails here. Names such as gameShope are part of the stored format: the loading tests read
// progress back under the same keys.
TEST_F(StoreTest, TheSavedTextIsCompactWithItsKeysInOrder) {
    // The counts are static, so they also apply to the separate store made below. Small lengths
    // keep the expected text short; the one item type and four field items from SetUp stay in
    // force.
    PermanentStore::SetAreaOpenConditionCount(1);
    PermanentStore::SetBedOpenConditionCount(0);
    PermanentStore::SetAssistantOpenConditionCount(0);
    PermanentStore::SetMaxAssistantsCount(1);
    PermanentStore fresh;  // lists are never shortened, so the shared one would keep its three areas
    fresh.Clear();
    fresh.Save();
    // The adjacent literals join into one string. Only the player's fieldItems is filled with four
    // zeros; the assistant's stays empty. The player's grade starts at 0 and the assistant's at 1.
    EXPECT_EQ(engine::Prefs::GetString(PermanentStore::PrefsKey),
              R"({"schemeVersion":"0.2","stageIndex":0,"stageIsInitialized":true,)"
              R"("stageTutorialClearFlags":[false,false,false,false,false],)"
              R"("player":{"stock":{"money":0,"fieldItems":[0,0,0,0]},"maxTotalStock":0,"grade":0,)"
              R"("moveSpeedGrade":0,"stockTimeGrade":0,"maxStockGrade":0,"soldDonuts":[],"soldItems":[0]},)"
              R"("areaOpenConditions":[{"maxGrade":1,"grade":1,"contributions":[],"isActive":true,)"
              R"("stock":{"sources":[0],"processing":0,"distributions":0}}],"bedOpenConditions":[],)"
              R"("assistantOpenConditions":[],"assistants":[{"stock":{"money":0,"fieldItems":[]},)"
              R"("maxTotalStock":0,"grade":1,"moveSpeedGrade":0,"stockTimeGrade":0,"maxStockGrade":0}],)"
              R"("gameShope":{"maxStage":0},"customerMove":{"isTutorial":false,"vipEnable":false}})");

    // With no settings stored, loading gives the defaults, and Save then writes them out in full.
    ConfigStore::Instance().LoadFromPrefs();
    ConfigStore::Instance().Save();
    EXPECT_EQ(engine::Prefs::GetString(ConfigStore::PrefsKey),
              R"({"schemeVersion":"0.1","soundEnabled":true,"vibrationEnabled":true})");
}

// Only text marked 0.2 is loaded in full. With another version or none, the stage index is carried
// over and the rest starts afresh, so a stored money of 77 becomes 0. The index is held between 0
// and 4 for the five stages.
TEST_F(StoreTest, StoredProgressLoadsByTheVersionAndClampingRules) {
    struct Case {
        const char* name;
        const char* text;
        int stageIndex;
        int money;  // what survives of the stored record
    };
    const Case cases[] = {
        {"this version", R"({"schemeVersion":"0.2","stageIndex":2,"player":{"stock":{"money":77}}})", 2, 77},
        {"an older version keeps only the stage",
         R"({"schemeVersion":"0.1","stageIndex":3,"player":{"stock":{"money":77}}})", 3, 0},
        {"no version", R"({"stageIndex":1,"player":{"stock":{"money":77}}})", 1, 0},
        {"a stage beyond the last", R"({"schemeVersion":"0.2","stageIndex":99})", 4, 0},
        {"a stage before the first", R"({"schemeVersion":"0.2","stageIndex":-1})", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stored(c.text);
        // The cases share one store with no Clear in between, so a load must replace what the
        // previous one left: the first case ends with money at 77 and the second expects 0.
        store().LoadFromPrefs();
        EXPECT_EQ(store().stageIndex, c.stageIndex);
        EXPECT_EQ(store().player->stock->money, c.money);
        // None of these texts contains fieldItems, so the four entries can only come from filling.
        EXPECT_EQ(store().player->stock->fieldItems.size(), 4u) << "lists are filled to the stage's lengths";
    }
}

// Stored entries keep their places: a short list gets new entries at its end, and a long one loses
// those beyond the stage's length. Cutting is reported with a warning that gives the stored
// length.
TEST_F(StoreTest, ShortListsAreExtendedAndLongOnesCutToWhatTheStagesUse) {
    Stored(
        R"({"schemeVersion":"0.2","stageIsInitialized":true,"player":{"stock":{"money":5,"fieldItems":[3,1]}},)"
        R"("areaOpenConditions":[{"grade":2},{"grade":2},{"grade":2},{"grade":2},{"grade":2}]})");
    engine::LogCapture log;
    store().LoadFromPrefs();
    EXPECT_EQ(store().player->stock->fieldItems, (std::vector<int>{3, 1, 0, 0}));
    ASSERT_EQ(store().areaOpenConditions.size(), 3u) << "the stage has three areas, the tables none";
    // The last area kept must be a stored one: an entry made by filling would have grade 1.
    EXPECT_EQ(store().areaOpenConditions[2]->grade, 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "areaOpenConditions had 5 entries"));
    // Beds and assistants are missing from the stored text, so these lists are built entirely from
    // the configured counts.
    EXPECT_EQ(store().bedOpenConditions.size(), 2u);
    EXPECT_EQ(store().assistants.size(), 1u);
}

// One value outside what the game can use per case: it loads inside, with one warning naming it.
TEST_F(StoreTest, EveryStoredValueIsClampedToItsRangeWithAWarningNamingTheField) {
    // A million entries where the stage uses four: the list must shrink to 4 with one warning in
    // total, not one for each entry dropped. The comma goes before every entry but the first,
    // since JSON allows none after the last.
    std::string millionItems = "[";
    for (int i = 0; i < 1000000; ++i) millionItems += i ? ",1" : "1";
    millionItems += "]";
    struct Case {
        std::string field;   // named by the warning
        std::string stored;  // inside {"schemeVersion":"0.2", ...}
        // Returning an int lets one table check plain fields, single list entries and list sizes
        // alike.
        std::function<int(const PermanentStore&)> loaded;
        int expected;
    };
    // Money is held between 0 and 99999, so -50 loads as 0 and 2147483647, the largest 32-bit int,
    // as 99999. The lower limit need not be the starting value: an area grade of -4 becomes 0,
    // though a new area starts at 1.
    const Case cases[] = {
        {"player.stock.money", R"("player":{"stock":{"money":-50}})",
         [](const PermanentStore& s) { return s.player->stock->money; }, 0},
        {"player.stock.money", R"("player":{"stock":{"money":2147483647}})",
         [](const PermanentStore& s) { return s.player->stock->money; }, 99999},
        {"player.maxStockGrade", R"("player":{"maxStockGrade":-1})",
         [](const PermanentStore& s) { return s.player->maxStockGrade; }, 0},
        {"player.moveSpeedGrade", R"("player":{"moveSpeedGrade":7})",
         [](const PermanentStore& s) { return s.player->moveSpeedGrade; }, 2},
        {"player.stockTimeGrade", R"("player":{"stockTimeGrade":3})",
         [](const PermanentStore& s) { return s.player->stockTimeGrade; }, 2},
        {"player.grade", R"("player":{"grade":9})", [](const PermanentStore& s) { return s.player->grade; },
         3},
        {"player.maxTotalStock", R"("player":{"maxTotalStock":-3})",
         [](const PermanentStore& s) { return s.player->maxTotalStock; }, 0},
        {"player.stock.fieldItems", R"("player":{"stock":{"fieldItems":[1,-2,3,4]}})",
         [](const PermanentStore& s) { return s.player->stock->fieldItems[1]; }, 0},
        {"player.stock.fieldItems", R"("player":{"stock":{"fieldItems":)" + millionItems + "}}",
         [](const PermanentStore& s) { return static_cast<int>(s.player->stock->fieldItems.size()); }, 4},
        {"player.soldItems", R"("player":{"soldItems":[-7]})",
         [](const PermanentStore& s) { return s.player->soldItems[0]; }, 0},
        {"assistants[0].moveSpeedGrade", R"("assistants":[{"moveSpeedGrade":5}])",
         [](const PermanentStore& s) { return s.assistants[0]->moveSpeedGrade; }, 1},
        {"assistants[0].stock.money", R"("assistants":[{"stock":{"money":-1}}])",
         [](const PermanentStore& s) { return s.assistants[0]->stock->money; }, 0},
        {"areaOpenConditions[1].grade", R"("areaOpenConditions":[{},{"grade":-4}])",
         [](const PermanentStore& s) { return s.areaOpenConditions[1]->grade; }, 0},
        {"bedOpenConditions[0].contributions", R"("bedOpenConditions":[{"contributions":[-5]}])",
         [](const PermanentStore& s) { return s.bedOpenConditions[0]->contributions[0]; }, 0},
        {"gameShope.maxStage", R"("gameShope":{"maxStage":50})",
         [](const PermanentStore& s) { return s.gameShope->maxStage; }, 5},
        {"stageTutorialClearFlags", R"("stageTutorialClearFlags":[true,true,true,true,true,true,true])",
         [](const PermanentStore& s) { return static_cast<int>(s.stageTutorialClearFlags.size()); }, 5},
        {"stageIndex", R"("stageIndex":-1)", [](const PermanentStore& s) { return s.stageIndex; }, 0},
    };
    for (const Case& c : cases) {
        // Cutting the text to 60 characters keeps the million-entry case from flooding a failure
        // message.
        SCOPED_TRACE(c.field + " " + c.stored.substr(0, 60));
        // The current version goes in front of every fragment, because text of another version
        // would not load in full and would add a warning of its own.
        Stored(R"({"schemeVersion":"0.2","stageIsInitialized":true,)" + c.stored + "}");
        // A new capture for each case, so the count below covers this one load.
        engine::LogCapture log;
        store().LoadFromPrefs();
        EXPECT_EQ(c.loaded(store()), c.expected);
        // The stored fragments leave out most lists and records, so a count of exactly one also
        // shows that filling in what is absent is silent.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.field)) << "the warning names the field";
    }

    // Values inside their ranges load as they are, without a word.
    Stored(R"({"schemeVersion":"0.2","stageIndex":4,"player":{"stock":{"money":99999},"moveSpeedGrade":2,)"
           R"("grade":3},"assistants":[{"maxStockGrade":1}],"gameShope":{"maxStage":5}})");
    engine::LogCapture log;
    store().LoadFromPrefs();
    // These values sit on their upper limits, apart from the stage's own check above, so a clamp
    // that is one too tight would change a value or log a warning.
    EXPECT_EQ(store().player->stock->money, 99999);
    EXPECT_EQ(store().player->moveSpeedGrade, 2);
    EXPECT_EQ(store().player->grade, 3);
    EXPECT_EQ(store().assistants[0]->maxStockGrade, 1);
    EXPECT_EQ(store().gameShope->maxStage, 5);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

// A null counts as a missing key, not as damage. If it made the text unreadable, the whole save
// would be replaced by a new game, and stage 2 and the money of 77 would be lost.
TEST_F(StoreTest, AListStoredAsNullIsAbsentAndFilledAndTheRestOfTheSaveStays) {
    Stored(
        R"({"schemeVersion":"0.2","stageIndex":2,"stageIsInitialized":true,"stageTutorialClearFlags":null,)"
        R"("player":{"stock":{"money":77,"fieldItems":null},"moveSpeedGrade":1,"soldItems":null},)"
        R"("areaOpenConditions":null,"assistants":null,"gameShope":null})");
    store().LoadFromPrefs();
    EXPECT_EQ(store().stageIndex, 2);
    EXPECT_EQ(store().player->stock->money, 77);
    EXPECT_EQ(store().player->moveSpeedGrade, 1);
    EXPECT_EQ(store().player->stock->fieldItems, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(store().player->soldItems, (std::vector<int>{0}));
    EXPECT_EQ(store().stageTutorialClearFlags, std::vector<bool>(5, false));
    EXPECT_EQ(store().areaOpenConditions.size(), 3u);
    EXPECT_EQ(store().assistants.size(), 1u);
    // gameShope is a single record rather than a list, but a stored null must still leave an
    // object behind, since its maxStage is read through the pointer.
    ASSERT_NE(store().gameShope, nullptr);
    EXPECT_TRUE(KeysStartingWith("PermanentStore.").empty()) << "nothing was damaged";
}

// Only the stage index is carried over from such text, so the complete original is copied,
// unchanged, to a separate key that the single warning names.
TEST_F(StoreTest, ProgressOfAnotherVersionKeepsItsStageAndIsKeptForRecovery) {
    for (const char* text : {R"({"schemeVersion":"0.1","stageIndex":3,"player":{"stock":{"money":77}}})",
                             R"({"stageIndex":1,"player":{"stock":{"money":77}}})"}) {
        SCOPED_TRACE(text);
        Stored(text);
        engine::LogCapture log;
        store().LoadFromPrefs();
        EXPECT_EQ(store().player->stock->money, 0);
        const auto kept = KeysStartingWith("PermanentStore.other-version-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(engine::Prefs::GetString(kept[0]), text);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, kept[0])) << "the warning names the key";
        // Without this the copy from the first text would still be there on the second pass, and
        // the count of exactly one would fail.
        engine::Prefs::DeleteKey(kept[0]);
    }
}

// Covers JSON that breaks off, text that isn't JSON, and valid JSON with a string where a number
// belongs. Unlike progress of another version, nothing is rescued: the first text holds stage 3,
// yet the game starts at 0.
TEST_F(StoreTest, UnreadableProgressGivesANewGameAndIsKeptForRecovery) {
    for (const char* text : {R"({"schemeVersion":"0.2","stageIndex":3,"player":{"stock":{"mon)", "not json",
                             R"({"schemeVersion":"0.2","stageIndex":"three"})"}) {
        SCOPED_TRACE(text);
        Stored(text);
        engine::LogCapture log;
        store().LoadFromPrefs();
        EXPECT_EQ(store().stageIndex, 0);
        EXPECT_TRUE(store().stageIsInitialized);
        EXPECT_EQ(store().player->stock->fieldItems.size(), 4u);

        std::string backup;
        for (const std::string& key : engine::Prefs::Keys()) {
            // The end of the key isn't fixed here, so the copy is found by its prefix together
            // with its exact text.
            if (key.rfind("PermanentStore.unreadable-", 0) == 0 && engine::Prefs::GetString(key) == text)
                backup = key;
        }
        ASSERT_FALSE(backup.empty()) << "the damaged text is kept under a key of its own";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, backup)) << "the warning names the key";
        engine::Prefs::DeleteKey(backup);
    }
}

// Separates two resets: ResetPlayerStock empties only what the player carries, while
// InitializeStage also restarts the sales and the areas. Neither may touch money, upgrade grades
// or the shop's stage.
TEST_F(StoreTest, ANewStageDropsTheCarriedItemsAndKeepsMoneyGradesAndShop) {
    store().LoadFromPrefs();
    store().player->stock->money = 321;
    store().player->stock->fieldItems = {2, 0, 1, 0};
    store().player->moveSpeedGrade = 2;
    store().player->soldItems = {40};
    store().gameShope->maxStage = 2;
    store().areaOpenConditions[1]->grade = 2;
    store().areaOpenConditions[1]->contributions = {30};
    // Saving and loading again makes the checks below cover the round trip through the stored text
    // as well as the reset.
    store().Save();

    // An app restart mid-stage: carried items go, sales progress stays.
    store().LoadFromPrefs();
    store().ResetPlayerStock();
    EXPECT_EQ(store().player->stock->money, 321);
    EXPECT_EQ(store().player->stock->fieldItems, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(store().player->soldItems, (std::vector<int>{40}));
    EXPECT_EQ(store().areaOpenConditions[1]->grade, 2);

    // The next stage: per-stage records start again.
    store().InitializeStage();
    EXPECT_EQ(store().player->stock->money, 321);
    EXPECT_EQ(store().player->moveSpeedGrade, 2);
    EXPECT_EQ(store().gameShope->maxStage, 2);
    // The per-stage values fall back to their starting state: soldItems from 40 to 0, the area's
    // grade from 2 to 1, and its contributions from one entry to none.
    EXPECT_EQ(store().player->soldItems, (std::vector<int>{0}));
    EXPECT_EQ(store().areaOpenConditions[1]->grade, 1);
    EXPECT_TRUE(store().areaOpenConditions[1]->contributions.empty());
}

TEST_F(StoreTest, SavingProgressLeavesTheFlushToTheStoreWhileSettingsFlushAtOnce) {
    // Flushes whatever is pending, so the check after Save doesn't pick up changes made during
    // set-up.
    engine::Prefs::Save();
    store().LoadFromPrefs();
    store().Save();
    EXPECT_TRUE(engine::Prefs::HasUnsavedChanges());
    // Starts the second half with nothing pending; from here on, the settings' own Save has to
    // flush what it writes.
    engine::Prefs::Save();
    ConfigStore::Instance().LoadFromPrefs();
    ConfigStore::Instance().soundEnabled = false;
    ConfigStore::Instance().Save();
    EXPECT_FALSE(engine::Prefs::HasUnsavedChanges());
}

// Settings are all or nothing: text with another version, without one, or broken gives true for
// both, and no stored value is carried over.
TEST_F(StoreTest, SettingsOfAnotherVersionOrUnreadableGiveTheDefaults) {
    for (const char* text : {R"({"schemeVersion":"0.2","soundEnabled":false,"vibrationEnabled":false})",
                             R"({"soundEnabled":false})", "{broken"}) {
        SCOPED_TRACE(text);
        engine::Prefs::SetString(ConfigStore::PrefsKey, text);
        ConfigStore::Instance().LoadFromPrefs();
        EXPECT_TRUE(ConfigStore::Instance().soundEnabled);
        EXPECT_TRUE(ConfigStore::Instance().vibrationEnabled);
    }
    engine::Prefs::SetString(ConfigStore::PrefsKey, R"({"schemeVersion":"0.1","soundEnabled":false})");
    ConfigStore::Instance().LoadFromPrefs();
    EXPECT_FALSE(ConfigStore::Instance().soundEnabled);
    // The default of true applies only when the whole text is rejected. The loop above left this
    // field true, so false also shows that loading overwrites it.
    EXPECT_FALSE(ConfigStore::Instance().vibrationEnabled) << "a missing key is false";
}

// Broken settings are treated like broken progress: the defaults apply, and the text is copied as
// it was to a key named in the warning.
TEST_F(StoreTest, UnreadableSettingsAreKeptForRecoveryWithOneWarning) {
    engine::Prefs::SetString(ConfigStore::PrefsKey, R"({"schemeVersion":"0.1","soundEnabled":fals)");
    engine::LogCapture log;
    ConfigStore::Instance().LoadFromPrefs();
    EXPECT_TRUE(ConfigStore::Instance().soundEnabled);
    const auto kept = KeysStartingWith("ConfigStore.unreadable-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(engine::Prefs::GetString(kept[0]), R"({"schemeVersion":"0.1","soundEnabled":fals)");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, kept[0])) << "the warning names the key";

    // The next stage loads the settings again: nothing more is said or kept.
    ConfigStore::Instance().LoadFromPrefs();
    EXPECT_TRUE(ConfigStore::Instance().soundEnabled);
    // The same capture spans both loads, so a count still at 1 means the second added no warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(KeysStartingWith("ConfigStore.unreadable-").size(), 1u);
}

}  // namespace
