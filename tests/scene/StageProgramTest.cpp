// The stage as a player or CI starts it: the program run headless on a data folder of the test's
// own, its saves read back with --print-pref.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/storage/Prefs.h"
#include "tests/support/Program.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using test::Contains;
using test::ProgramRun;
using test::RunProgram;

// Runs the built program in a process of its own and judges it by exit status, printed output and
// the preferences it leaves behind. SetUp empties a folder under the temporary path and TearDown
// deletes it, so no test sees another's saves. Play and PrintPref point the program at the same
// data folder, which is how a later run or a read-back finds what an earlier run stored. To test
// bad tables, a run is pointed at an altered copy of the assets instead of the shipped ones.
class StageProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        _root = test::TestTempPath("motel-stage-run");
        // A run that was killed may have left its folder behind, so it is cleared here as well as
        // in TearDown.
        fs::remove_all(_root);
        fs::create_directories(_root);
        // Only the root is created. The data folder does not exist yet when the first run is given
        // its path.
        data = _root / "data";
    }
    void TearDown() override { fs::remove_all(_root); }

    ProgramRun Play(const std::string& seconds, const std::string& extra = "") {
        // The quotes keep a path with spaces in it one argument.
        return RunProgram("--headless --seconds " + seconds + " --data-dir '" + data.string() + "' " + extra);
    }
    ProgramRun PrintPref(const std::string& key) {
        return RunProgram("--print-pref " + key + " --data-dir '" + data.string() + "'");
    }
    // The shipped assets, copied so that a test can break a table.
    fs::path CopyOfAssets() {
        const fs::path assets = _root / "assets";
        fs::copy(MOTEL_SOURCE_ASSETS_DIR, assets, fs::copy_options::recursive);
        return assets;
    }

    fs::path data;

private:
    fs::path _root;
};

TEST_F(StageProgramTest, AHeadlessRunSetsTheFirstStageUpAndSavesTheProgress) {
    const ProgramRun run = Play("10");
    ASSERT_EQ(run.status, 0) << run.output;
    // Ten seconds make 600 frames, so a headless run steps at 60 frames a second.
    EXPECT_TRUE(Contains(run.output, "ran 600 frames")) << run.output;
    EXPECT_FALSE(Contains(run.output, "[error]")) << run.output;
    EXPECT_TRUE(Contains(run.output, "assistantCreateIndex0")) << run.output;

    const ProgramRun saved = PrintPref("PermanentStore");
    ASSERT_EQ(saved.status, 0) << saved.output;
    const std::string& record = saved.output;
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(record.rfind(R"({"schemeVersion":"0.2","stageIndex":0,"stageIsInitialized":true,)", 0), 0u)
        << record;
    EXPECT_EQ(record.find('\n'), record.size() - 1) << "one compact line";
    // Each search begins where the previous key was found, so a key that stands earlier than its
    // place in the list is not found. The quotes and the colon keep a key from matching inside a
    // longer name.
    std::size_t at = 0;
    for (const char* key : {"stageTutorialClearFlags", "player", "areaOpenConditions", "bedOpenConditions",
                            "assistantOpenConditions", "assistants", "gameShope", "customerMove"}) {
        const std::size_t next = record.find(std::string("\"") + key + "\":", at);
        ASSERT_NE(next, std::string::npos) << key << " missing or out of order in " << record;
        at = next;
    }
    EXPECT_TRUE(Contains(record, R"("gameShope":{"maxStage":1})")) << record;
    EXPECT_TRUE(Contains(record, R"("stock":{"money":0,"fieldItems":[0,0,0,0]})")) << record;

    const ProgramRun keys = RunProgram("--list-prefs --data-dir '" + data.string() + "'");
    // A development build's play timer keeps its total of every run; nothing else is stored.
    const std::string stored = engine::Application::IsDevelopmentBuild()
                                   ? "DebugTimer__TotalTime\nPermanentStore\n"
                                   : "PermanentStore\n";
    EXPECT_EQ(keys.output, stored) << "a fresh run stores no settings";
}

TEST_F(StageProgramTest, ASecondRunResumesWithTheMoneyAndWithoutTheCarriedItems) {
    ASSERT_EQ(Play("2").status, 0);
    // As if the player had earned and sold a little and carried items when the app was closed.
    engine::Prefs::Open(data / "prefs.sqlite3");
    std::string record = engine::Prefs::GetString("PermanentStore");
    // A failed ASSERT returns from the lambda only, not from the test, and compiles here because
    // the lambda returns nothing.
    const auto replace = [&record](const std::string& from, const std::string& to) {
        const std::size_t at = record.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << record;
        record.replace(at, from.size(), to);
    };
    replace(R"("money":0,"fieldItems":[0,0,0,0])", R"("money":57,"fieldItems":[2,1,0,0])");
    replace(R"("soldItems":[0])", R"("soldItems":[30])");
    engine::Prefs::SetString("PermanentStore", record);
    // The test edits the very file the program uses, so it lets go of it before the next run opens
    // it.
    engine::Prefs::Close();

    ASSERT_EQ(Play("2").status, 0);
    const std::string resumed = PrintPref("PermanentStore").output;
    // The 57 put in above survives, while the carried 2 and 1 are back to 0.
    EXPECT_TRUE(Contains(resumed, R"("stock":{"money":57,"fieldItems":[0,0,0,0]})")) << resumed;
    EXPECT_TRUE(Contains(resumed, R"("soldItems":[30])")) << "the stage's sales go on: " << resumed;
    EXPECT_TRUE(Contains(resumed, R"("stageIndex":0,"stageIsInitialized":true)")) << resumed;
}

TEST_F(StageProgramTest, ABrokenTableStopsTheRunNamingTheTableAndThePlace) {
    struct Case {
        const char* name;
        const char* table;
        const char* text;  // none: the table is missing
        std::vector<std::string> named;
    };
    // Columns count from 1 and point at the start of the value. In the speed case, two spaces, the
    // brace, "grade": 1, and "speed": take up columns 1 to 24, so "fast" starts at 25. In the
    // price case -100 starts at 29.
    const Case cases[] = {
        {"a missing table", "openConditionArea", nullptr, {"TextAssets/Master/openConditionArea", "missing"}},
        {"text that is not JSON",
         "stages",
         "{\"payload\":[\n  {\"stageNumber\": 1,,}\n]}",
         {"TextAssets/Master/stages", "line 2, column"}},
        {"no payload", "playerGrades", R"({"grades":[]})", {"TextAssets/Master/playerGrades", "\"payload\""}},
        {"a field of the wrong kind",
         "playerGrades",
         "{\"payload\":[\n  {\"grade\": 1, \"speed\": \"fast\"}\n]}",
         {"TextAssets/Master/playerGrades", "line 2, column 25", "payload[0].speed"}},
        {"a value the game cannot use",
         "gameShopTargets",
         R"({"payload":[{"minStageNumber":1,"price":100,"target":"PlayerMaxStock","targetGrade":2},)"
         "\n"
         R"({"minStageNumber":1,"price":-100,"target":"PlayerMaxStock","targetGrade":3}]})",
         {"TextAssets/Master/gameShopTargets: line 2, column 29, at payload[1].price: -100 is outside 0 to "
          "99999"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path assets = CopyOfAssets();
        const fs::path file = assets / "TextAssets/Master" / (std::string(c.table) + ".json");
        if (c.text) {
            // The stream is a temporary that closes at the end of this statement, so the text is
            // on disk before the program reads it.
            std::ofstream(file) << c.text;
        } else {
            fs::remove(file);
        }
        // By hand and with the bot playing (what a run without a display does): the bot never
        // reaches into the stage that was not built.
        for (const char* bot : {"", "--autoplay"}) {
            SCOPED_TRACE(bot);
            const ProgramRun run = Play("3", "--assets '" + assets.string() + "' " + bot);
            EXPECT_EQ(run.status, 1) << run.output;
            EXPECT_TRUE(Contains(run.output, "the game cannot go on: the stage could not be set up"))
                << run.output;
            // The parts are looked for one by one, so the wording between them is free to change.
            for (const std::string& part : c.named)
                EXPECT_TRUE(Contains(run.output, part)) << part << ": " << run.output;
        }
        // The next case copies to the same path, and a copy without an overwrite option fails on
        // files that exist.
        fs::remove_all(assets);
    }
}

}  // namespace
