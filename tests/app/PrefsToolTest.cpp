// The program's --print-pref and --list-prefs, run as a player or tester runs them, on a data
// folder whose store the test wrote.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/storage/Prefs.h"
#include "tests/support/Program.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using test::ProgramRun;
using test::RunProgram;

// Checks the program's two store-reading options by their exit status and printed text. Each test
// gets a folder of its own, cleared before and after, and passes it with --data-dir. Where a store
// is needed, Store must come before RunProgram, since the program reads what that call left in the
// folder.
class PrefsToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = test::TestTempPath("motel-prefs-tool");
        // Clears what an earlier run left but makes no folder, so a test that skips Store starts
        // with no store at all.
        fs::remove_all(data);
    }
    void TearDown() override { fs::remove_all(data); }

    // Leaves two keys behind, the given one and DebugTimer__TotalTime. Close comes before
    // returning so that the test no longer holds the store open when the program reads it.
    void Store(const std::string& key, const std::string& text, float debugTime) {
        engine::Prefs::Open(data / "prefs.sqlite3");
        engine::Prefs::SetString(key, text);
        engine::Prefs::SetFloat("DebugTimer__TotalTime", debugTime);
        engine::Prefs::Close();
    }

    fs::path data;
};

TEST_F(PrefsToolTest, PrintsTheStoredTextOfAKey) {
    const std::string record = R"({"schemeVersion":"0.1","soundEnabled":true,"vibrationEnabled":false})";
    // 12.5 is exact in binary, so the float prints back as "12.5" with no stray digits.
    Store("ConfigStore", record, 12.5f);
    ProgramRun run = RunProgram("--print-pref ConfigStore --data-dir '" + data.string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, record + "\n");

    run = RunProgram("--print-pref DebugTimer__TotalTime --data-dir '" + data.string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "12.5\n");
}

TEST_F(PrefsToolTest, ListsTheKeys) {
    Store("PermanentStore", "{}", 1.0f);
    const ProgramRun run = RunProgram("--list-prefs --data-dir '" + data.string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    // Sorted by name, not in order of writing: Store set PermanentStore first.
    EXPECT_EQ(run.output, "DebugTimer__TotalTime\nPermanentStore\n");
}

TEST_F(PrefsToolTest, AKeyThatIsNotStoredIsAnErrorAndNothingIsWritten) {
    ProgramRun run = RunProgram("--print-pref PermanentStore --data-dir '" + data.string() + "'");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("nothing is stored under 'PermanentStore'"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite3")) << "looking must not make a store";

    Store("ConfigStore", "{}", 0.0f);
    run = RunProgram("--print-pref PermanentStore --data-dir '" + data.string() + "'");
    EXPECT_EQ(run.status, 2) << run.output;
}

}  // namespace
