// The key-value store on its own: what survives a reopen, what a flush writes and when, and
// what happens when the disk refuses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/engine/storage/KeyValueTestSupport.h"

namespace {

using engine::KeyValueAccess;
using engine::KeyValueStore;
using engine::KeyValueType;
using engine::LogCapture;
using engine::LogLevel;
using ::testing::ElementsAre;

// Runs KeyValueStore against a file in the fixture's own folder. Sets and deletes change the
// store's memory, and Flush carries them to the file. To see what lasted, a test flushes, often
// closes the store by ending a scope, and opens a second store on the same path; where the first
// stays open, StringOnDisk and KeyOnDisk can look at the file instead. A LogCapture has to exist
// before the step whose message it checks. Failures are real ones: a file where a folder should
// be, and a size limit set in a forked child.
class KeyValueStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir / KeyValueStore::kFileName; }

    test::TempDir dir;
};

// A progress record of the size the game writes every second.
std::string TypicalSave() {
    std::string save =
        R"({"schemeVersion":"0.2","stageIndex":2,"stageIsInitialized":true,"areaOpenConditions":[)";
    // Forty entries of 122 characters make a save of about 5,000. Nothing in it varies, so two
    // calls return equal text, which the test for unchanged values relies on.
    for (int i = 0; i < 40; ++i) {
        if (i) save += ",";
        save +=
            R"({"maxGrade":1,"grade":1,"contributions":[120,45],"isActive":true,"stock":{"sources":[0],"processing":0,"distributions":0}})";
    }
    return save + "]}";
}

TEST_F(KeyValueStoreTest, StringsSurviveReopeningByteForByte) {
    struct Case {
        std::string key;
        std::string value;
    };
    // Quotes and SQL in keys and values, text outside ASCII, an empty key, an empty value and a
    // NUL inside a value. The NUL case gives its length, 3, because the literal would otherwise
    // end after "a".
    const std::vector<Case> cases = {
        {"PermanentStore", TypicalSave()},
        {"ConfigStore", R"({"schemeVersion":"0.1","soundEnabled":true,"vibrationEnabled":true})"},
        {"it's", "single ' quote"},
        {"\"double\"", "\"quoted\" value"},
        {"x'); DROP TABLE kv; --", "'; DELETE FROM kv; --"},
        {"モーテル", "ベッドを掃除する 🛏️"},
        {"emoji 🧹", "ünïcödé"},
        {"", "the empty key"},
        {"empty value", ""},
        {"embedded nul", std::string("a\0b", 3)},
        {"line\nbreak", "tab\tand\r\nnewlines"},
    };
    {
        // The scope closes the store, so the checks below can only see what reached the file.
        KeyValueStore store(File());
        for (const Case& c : cases) store.SetString(c.key, c.value);
        ASSERT_TRUE(store.Flush());
    }
    KeyValueStore reopened(File());
    for (const Case& c : cases) {
        EXPECT_EQ(reopened.TypeOf(c.key), KeyValueType::String) << c.key;
        // The default differs from every stored value, so the key with an empty value cannot pass
        // by being absent.
        EXPECT_EQ(reopened.GetString(c.key, "<missing>"), c.value) << c.key;
    }
    // The keys are all different, so an equal count means that none was merged, lost or added.
    EXPECT_EQ(reopened.Keys().size(), cases.size());
}

TEST_F(KeyValueStoreTest, FloatsSurviveReopeningBitForBit) {
    // Includes values that a detour through text or == could spoil: -0, the smallest denormal and
    // both infinities. 16777217 needs 25 bits, so the literal is already rounded to 16777216.
    const std::vector<float> values = {0.0f,
                                       -0.0f,
                                       0.1f,
                                       -1234.5f,
                                       16777217.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity()};
    {
        KeyValueStore store(File());
        for (std::size_t i = 0; i < values.size(); ++i) store.SetFloat("f" + std::to_string(i), values[i]);
        // NaN is kept out of the list because only its being NaN is checked, not its bits.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetFloat("DebugTimer__TotalTime", 3725.25f);
        ASSERT_TRUE(store.Flush());
    }
    KeyValueStore reopened(File());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // FindFloat tells an absent key from a stored 0, which GetFloat's default could hide.
        auto value = reopened.FindFloat("f" + std::to_string(i));
        ASSERT_TRUE(value.has_value()) << i;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*value), std::bit_cast<std::uint32_t>(values[i])) << values[i];
    }
    // The default is an ordinary number, so a lost NaN would show.
    EXPECT_TRUE(std::isnan(reopened.GetFloat("nan", 1.0f)));
    EXPECT_EQ(reopened.GetFloat("DebugTimer__TotalTime"), 3725.25f);
}

TEST_F(KeyValueStoreTest, AKeyHoldsOneTypeAndTheOtherTypeReadsAsTheDefault) {
    KeyValueStore store(File());
    store.SetFloat("volume", 0.5f);
    store.SetString("name", "motel");
    // A key of the other type reads just as a missing one does: the Get calls give the caller's
    // default and FindString gives null.
    EXPECT_EQ(store.GetString("volume", "none"), "none");
    EXPECT_EQ(store.FindString("volume"), nullptr);
    EXPECT_EQ(store.GetFloat("name", -1.0f), -1.0f);
    EXPECT_EQ(store.GetFloat("missing", 7.0f), 7.0f);
    EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(store.TypeOf("missing"), KeyValueType::None);

    // Setting the other type replaces the value, in memory and on disk.
    store.SetString("volume", "loud");
    store.SetFloat("name", 2.0f);
    ASSERT_TRUE(store.Flush());
    KeyValueStore reopened(File());
    EXPECT_EQ(reopened.TypeOf("volume"), KeyValueType::String);
    EXPECT_EQ(reopened.GetString("volume"), "loud");
    // The old float must be gone from the file and not merely hidden behind the new string.
    EXPECT_EQ(reopened.GetFloat("volume", -1.0f), -1.0f);
    EXPECT_EQ(reopened.TypeOf("name"), KeyValueType::Float);
    EXPECT_EQ(reopened.GetFloat("name"), 2.0f);
    // Each key appears once, and in sorted order: "volume" was set first but comes second.
    EXPECT_THAT(reopened.Keys(), ElementsAre("name", "volume"));
}

TEST_F(KeyValueStoreTest, ChangesStayInMemoryUntilFlushedAndReadsSeeThem) {
    KeyValueStore store(File());
    store.SetString("PermanentStore", "first");
    store.SetFloat("DebugTimer__TotalTime", 1.0f);
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasUnflushedChanges());

    // One replacement, one deletion and one new key, so each kind of change is followed from
    // memory to the file.
    store.SetString("PermanentStore", "second");
    store.DeleteKey("DebugTimer__TotalTime");
    store.SetString("ConfigStore", "new");
    EXPECT_TRUE(store.HasUnflushedChanges());
    // This process sees its changes at once ...
    EXPECT_EQ(store.GetString("PermanentStore"), "second");
    EXPECT_FALSE(store.HasKey("DebugTimer__TotalTime"));
    EXPECT_THAT(store.Keys(), ElementsAre("ConfigStore", "PermanentStore"));
    // ... another one reads the last flush.
    EXPECT_EQ(test::StringOnDisk(File(), "PermanentStore"), "first");
    EXPECT_TRUE(test::KeyOnDisk(File(), "DebugTimer__TotalTime"));
    EXPECT_FALSE(test::KeyOnDisk(File(), "ConfigStore"));

    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(test::StringOnDisk(File(), "PermanentStore"), "second");
    EXPECT_FALSE(test::KeyOnDisk(File(), "DebugTimer__TotalTime"));
    EXPECT_EQ(test::StringOnDisk(File(), "ConfigStore"), "new");
}

// Closing does not flush: the overwrite, the new key and the DeleteAll all vanish with the store.
TEST_F(KeyValueStoreTest, ClosingWithoutAFlushDropsTheChanges) {
    {
        KeyValueStore store(File());
        store.SetString("kept", "flushed");
        ASSERT_TRUE(store.Flush());
        store.SetString("kept", "overwritten");
        store.SetString("lost", "never flushed");
        store.DeleteAll();
    }
    KeyValueStore reopened(File());
    EXPECT_THAT(reopened.Keys(), ElementsAre("kept"));
    EXPECT_EQ(reopened.GetString("kept"), "flushed");
}

TEST_F(KeyValueStoreTest, DeleteAllEmptiesTheFileOnFlushKeepingLaterSets) {
    KeyValueStore store(File());
    for (const char* key : {"a", "b", "c"}) store.SetString(key, key);
    ASSERT_TRUE(store.Flush());
    // The order matters: "b" is set after the clearing, so a flush that cleared last would lose
    // it. It also changes from the string on disk to a float.
    store.DeleteAll();
    store.SetFloat("b", 2.0f);
    EXPECT_THAT(store.Keys(), ElementsAre("b"));
    ASSERT_TRUE(store.Flush());

    KeyValueStore reopened(File());
    EXPECT_THAT(reopened.Keys(), ElementsAre("b"));
    EXPECT_EQ(reopened.GetFloat("b"), 2.0f);
}

TEST_F(KeyValueStoreTest, KeysAreSortedByBytes) {
    KeyValueStore store(File());
    // Compared as bytes, "10" comes before "9" and "B" (0x42) before "a" (0x61). In UTF-8 "ä"
    // starts with 0xC3, so it follows every ASCII key.
    for (const char* key : {"b", "B", "a", "ä", "10", "9", "aa"}) store.SetFloat(key, 1.0f);
    store.DeleteKey("aa");
    EXPECT_THAT(store.Keys(), ElementsAre("10", "9", "B", "a", "b", "ä"));
}

TEST_F(KeyValueStoreTest, SettingTheValueAlreadyHeldIsNoChange) {
    KeyValueStore store(File());
    store.SetString("PermanentStore", TypicalSave());
    store.SetFloat("zero", 0.0f);
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store.Flush());

    // The game saves its whole record every second; an unchanged one costs no disk write.
    store.SetString("PermanentStore", TypicalSave());
    // NaN never equals itself under ==, so a store comparing that way would see a change here each
    // time.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    // Deleting a key that is not there leaves nothing to write.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasUnflushedChanges());
    // -0 is a different value from 0.
    store.SetFloat("zero", -0.0f);
    EXPECT_TRUE(store.HasUnflushedChanges());
}

TEST_F(KeyValueStoreTest, KeysAndValuesNeverBecomeSql) {
    // Closes a quoted string, drops the table and tries to add a row, in case the text were ever
    // pasted into a statement. It serves as key and as value, and is later deleted, so writing and
    // deleting are both tried.
    const std::string hostile = "k'); DROP TABLE kv; INSERT INTO kv VALUES ('evil', 0, 'x'); --";
    {
        KeyValueStore store(File());
        store.SetString("before", "1");
        store.SetString(hostile, hostile);
        ASSERT_TRUE(store.Flush());
        store.DeleteKey(hostile);
        ASSERT_TRUE(store.Flush());
    }
    // Straight from the file: exactly the one row that should be there.
    sqlite3* db = nullptr;
    // Opened without the store, so the rows are seen as they lie in the table. Had the table been
    // dropped, preparing the query would fail.
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &rows, nullptr), SQLITE_OK);
    std::vector<std::string> found;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        // SQLite's text pointers last only until the next step, so each row is copied into a
        // string.
        found.push_back(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)) + std::string("=") +
                        reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)));
    }
    // The statement goes first, because sqlite3_close refuses to close a database that still has
    // one.
    sqlite3_finalize(rows);
    sqlite3_close(db);
    EXPECT_THAT(found, ElementsAre("before=1"));
}

TEST_F(KeyValueStoreTest, MakesAMissingDataFolder) {
    // Three folders are missing, so making only the last one would not be enough.
    auto file = dir / "a" / "b" / "saves" / KeyValueStore::kFileName;
    {
        KeyValueStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        store.SetString("k", "v");
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(test::StringOnDisk(file, "k"), "v");
}

TEST_F(KeyValueStoreTest, WithoutAUsableFolderItWorksInMemoryAndEveryFlushFails) {
    // The data folder's place is taken by a file, so no folder can be made there.
    test::WriteBytes(dir / "taken", "a file, not a folder");
    auto file = dir / "taken" / KeyValueStore::kFileName;
    LogCapture log;
    KeyValueStore store(file);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, (dir / "taken").string()));

    store.SetString("PermanentStore", "progress");
    // Clears the error from opening, so the one checked below must come from Flush.
    log.Clear();
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    // The failed flush keeps the change pending and readable, so the session can go on without a
    // disk.
    EXPECT_TRUE(store.HasUnflushedChanges());
    EXPECT_EQ(store.GetString("PermanentStore"), "progress");
    EXPECT_FALSE(store.Sync());
}

// A disk that fills up under the store: in a child process, with a file size limit the
// kernel enforces, so the failure is SQLite's real write error. The child's exit code
// names the first check that failed.
TEST_F(KeyValueStoreTest, AFlushOntoAFullDiskFailsKeepsTheChangesAndTheLastFlushedFile) {
    // 1 MiB is 16 times the limit set below. Made before the fork, so the child writes and the
    // parent expects the same text.
    const std::string big(1 << 20, 'x');
    pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child leaves only through _exit, so it runs neither the rest of the test nor any
    // destructors.
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
        KeyValueStore store(File());
        store.SetString("PermanentStore", "small");
        if (!store.Flush()) _exit(10);

        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        rlimit full = limit;
        // Only the soft limit drops. The hard one stays, so the child may raise the soft limit
        // again without special rights, and the parent's own limit is not touched.
        full.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &full);
        store.SetString("PermanentStore", big);
        LogCapture log;
        if (store.Flush()) _exit(11);
        if (!log.Contains(LogLevel::Error, File().string())) _exit(12);
        // The failed flush must leave the big value in memory and still marked as unflushed, or
        // the retry below would have nothing to write.
        if (!store.HasUnflushedChanges() || store.GetString("PermanentStore") != big) _exit(13);
        // The file must still give the value of the last good flush.
        if (test::StringOnDisk(File(), "PermanentStore") != "small") _exit(14);

        // Room again: the kept changes go out with the next flush.
        setrlimit(RLIMIT_FSIZE, &limit);
        if (!store.Flush() || store.HasUnflushedChanges()) _exit(15);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The child ended without closing its store, so the value found here got to the file through
    // Flush alone.
    EXPECT_EQ(test::StringOnDisk(File(), "PermanentStore"), big);
}

TEST_F(KeyValueStoreTest, AReaderSeesWhatWasFlushedAndWritesNothing) {
    auto missing = dir / "nowhere" / KeyValueStore::kFileName;
    {
        KeyValueStore reader(missing, KeyValueAccess::ReadOnly);
        EXPECT_TRUE(reader.Keys().empty());
        // A reader accepts the set in memory; it is the flush that is refused, with an error
        // naming the file.
        reader.SetString("k", "v");
        LogCapture log;
        EXPECT_FALSE(reader.Flush());
        EXPECT_TRUE(log.Contains(LogLevel::Error, missing.string()));
    }
    // Neither opening for reading nor the failed flush may create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));

    // The game holds the file open with a change pending; the reader gets the last flush.
    KeyValueStore game(File());
    game.SetString("ConfigStore", "flushed");
    ASSERT_TRUE(game.Flush());
    game.SetString("ConfigStore", "pending");
    // Opened while the game's store is still open, so the two have to share the file.
    KeyValueStore reader(File(), KeyValueAccess::ReadOnly);
    EXPECT_EQ(reader.GetString("ConfigStore"), "flushed");
    // The game goes on writing while the reader is open.
    game.SetString("ConfigStore", "later");
    // An open reader must not hold a lock that would make the game's flush fail.
    EXPECT_TRUE(game.Flush());
}

}  // namespace
