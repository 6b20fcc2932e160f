// The game's process-wide prefs: opened on first use in the data folder, usable before any
// engine exists, closed and opened again when the data folder changes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/storage/Prefs.h"
#include "tests/engine/storage/KeyValueTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::Application;
using engine::KeyValueAccess;
using engine::KeyValueStore;
using engine::KeyValueType;
using engine::Prefs;
using ::testing::ElementsAre;

// No engine runs in these tests: the command line reads and writes prefs this way.
class PrefsTest : public ::testing::Test {
protected:
    // Nothing creates this folder here: the path is only named, so the first save has to make it.
    void SetUp() override { Application::SetPersistentDataPath(dir / "data"); }
    // Prefs are shared by the whole process, so each test must hand back a clean state. TearDown
    // runs before the fixture's members are destroyed, which means the temporary folder still
    // exists during the reset.
    void TearDown() override { engine::ProcessState::ResetAll(); }

    test::TempDir dir;

private:
};

TEST_F(PrefsTest, OpensOnFirstUseInTheDataFolderAndSavesThere) {
    // This check has to come before any read, because the GetString below already opens the store.
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::GetString("PermanentStore", "none"), "none");
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::Store().FilePath(), dir / "data" / "prefs.sqlite3");

    Prefs::SetString("PermanentStore", R"({"schemeVersion":"0.2","stageIndex":1})");
    Prefs::SetFloat("DebugTimer__TotalTime", 12.5f);
    EXPECT_TRUE(Prefs::HasUnsavedChanges());
    // KeyOnDisk opens a second, read-only store on the file, so it sees saved values only. Until
    // Save, the new values live in memory.
    EXPECT_FALSE(test::KeyOnDisk(Prefs::DefaultFilePath(), "PermanentStore"));
    EXPECT_TRUE(Prefs::Save());
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
    EXPECT_EQ(test::StringOnDisk(Prefs::DefaultFilePath(), "PermanentStore"),
              R"({"schemeVersion":"0.2","stageIndex":1})");

    EXPECT_TRUE(Prefs::Close());
    EXPECT_FALSE(Prefs::IsOpen());
    // The read after Close opens the file again, so the value comes from disk. 12.5 has an exact
    // binary form, which is why plain equality holds.
    EXPECT_EQ(Prefs::GetFloat("DebugTimer__TotalTime"), 12.5f);
    EXPECT_EQ(Prefs::TypeOf("DebugTimer__TotalTime"), KeyValueType::Float);
    // ElementsAre also checks the order: the keys come back sorted, although PermanentStore was
    // set first.
    EXPECT_THAT(Prefs::Keys(), ElementsAre("DebugTimer__TotalTime", "PermanentStore"));
}

TEST_F(PrefsTest, CloseSavesWhatIsPendingAndTheNextUseFollowsTheDataFolder) {
    Prefs::SetString("ConfigStore", "first folder");
    // Deleting a key that was never set must do no harm: the Close that follows still succeeds.
    Prefs::DeleteKey("nothing");
    EXPECT_TRUE(Prefs::Close());

    Application::SetPersistentDataPath(dir / "other");
    EXPECT_FALSE(Prefs::HasKey("ConfigStore"));
    Prefs::SetString("ConfigStore", "second folder");
    EXPECT_TRUE(Prefs::Close());

    EXPECT_EQ(test::StringOnDisk(dir / "data" / "prefs.sqlite3", "ConfigStore"), "first folder");
    EXPECT_EQ(test::StringOnDisk(dir / "other" / "prefs.sqlite3", "ConfigStore"), "second folder");
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllReachTheFileOnSave) {
    for (const char* key : {"PermanentStore", "ConfigStore", "DebugTimer__TotalTime"})
        Prefs::SetString(key, "x");
    ASSERT_TRUE(Prefs::Save());
    Prefs::DeleteKey("ConfigStore");
    ASSERT_TRUE(Prefs::Save());
    // Checking between the two deletions shows that DeleteKey removes its own key and leaves the
    // others, which DeleteAll would hide.
    EXPECT_FALSE(test::KeyOnDisk(Prefs::DefaultFilePath(), "ConfigStore"));
    EXPECT_TRUE(test::KeyOnDisk(Prefs::DefaultFilePath(), "PermanentStore"));

    Prefs::DeleteAll();
    EXPECT_TRUE(Prefs::Keys().empty());
    ASSERT_TRUE(Prefs::Save());
    EXPECT_TRUE(KeyValueStore(Prefs::DefaultFilePath(), KeyValueAccess::ReadOnly).Keys().empty());
}

TEST_F(PrefsTest, AToolCanOpenTheFileJustToReadIt) {
    Prefs::SetString("PermanentStore", "saved");
    ASSERT_TRUE(Prefs::Close());

    // The empty path selects the default file, as reading back "saved" shows.
    Prefs::Open({}, KeyValueAccess::ReadOnly);
    EXPECT_EQ(Prefs::GetString("PermanentStore"), "saved");
    Prefs::SetString("PermanentStore", "changed by the tool");
    engine::LogCapture log;
    // A read-only store still accepts SetString in memory. The refusal only shows at Close, which
    // returns false and logs an error naming the file.
    EXPECT_FALSE(Prefs::Close());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, Prefs::DefaultFilePath().string()));
    EXPECT_EQ(test::StringOnDisk(Prefs::DefaultFilePath(), "PermanentStore"), "saved");

    // Where there is no save yet, reading makes no folder.
    Application::SetPersistentDataPath(dir / "fresh install");
    Prefs::Open({}, KeyValueAccess::ReadOnly);
    // No keys here also means that the change refused above was dropped and not carried into the
    // new folder.
    EXPECT_TRUE(Prefs::Keys().empty());
    Prefs::Close();
    EXPECT_FALSE(fs::exists(dir / "fresh install"));
}

}  // namespace
