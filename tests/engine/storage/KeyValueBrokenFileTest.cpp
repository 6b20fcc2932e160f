// A prefs file that cannot be used is moved aside, never deleted, and the game starts with
// empty prefs: one warning says where the player's file went.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/engine/storage/KeyValueTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueAccess;
using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;

// A good prefs file with enough rows to span many pages, closed so that it is all in the
// main file.
void WriteGoodStore(const fs::path& file) {
    KeyValueStore store(file);
    // 60 values of 1000 bytes are 60,000 bytes, at least 15 pages of 4096.
    for (int i = 0; i < 60; ++i) store.SetString("key" + std::to_string(i), std::string(1000, 'a' + i % 26));
    if (!store.Flush()) throw std::runtime_error("could not write the good store");
}

// Runs SQL on the file through plain SQLite, past the store, to build states that the store would
// not write itself.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The message is copied before SQLite's buffer is freed, and the throw waits until the
    // database is closed, so a failing statement leaks neither.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error(message);
}

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
// The maker receives the path and must leave a file there that is not empty.
struct BrokenCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

const std::vector<BrokenCase>& BrokenCases() {
    static const std::vector<BrokenCase> cases = {
        {"GarbageBytes",
         [](const fs::path& file) {
             std::string bytes(8192, '\0');
             // A fixed formula, so the bytes are the same on every run. The first one is 13, not
             // the "S" that opens an SQLite header.
             for (std::size_t i = 0; i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
             test::WriteBytes(file, bytes);
         }},
        {"PlainText",
         [](const fs::path& file) { test::WriteBytes(file, R"({"PermanentStore":"not a database"})"); }},
        {"TruncatedDatabase",
         [](const fs::path& file) {
             WriteGoodStore(file);
             // The front half keeps its valid header, so the file still looks like a database but
             // lacks pages that the header counts on.
             fs::resize_file(file, fs::file_size(file) / 2);
         }},
        {"DamagedPage",
         [](const fs::path& file) {
             WriteGoodStore(file);
             // Page 2 is the root of the table: scribble over its header and cell pointers.
             std::string bytes = test::ReadBytes(file);
             // With 4096-byte pages, offset 4096 is where page 2 starts. Page 1 stays whole, so
             // the header reads well and the damage shows only when the table is used; 0xA5 is no
             // valid page type.
             for (std::size_t i = 4096; i < 4096 + 64; ++i) bytes[i] = static_cast<char>(0xA5);
             test::WriteBytes(file, bytes);
         }},
        {"SomeOtherDatabase",
         [](const fs::path& file) { RunSql(file, "CREATE TABLE scores (name, points);"); }},
        {"LayoutFromANewerBuild",
         [](const fs::path& file) {
             WriteGoodStore(file);
             // The database itself is sound; only its version number is one that the store does
             // not know.
             RunSql(file, "PRAGMA user_version = 99;");
         }},
        {"OurVersionWithoutOurTable",
         [](const fs::path& file) { RunSql(file, "CREATE TABLE kv2 (k, v); PRAGMA user_version = 1;"); }},
    };
    return cases;
}

class KeyValueBrokenFileTest : public ::testing::TestWithParam<BrokenCase> {
protected:
    fs::path File() const { return dir / KeyValueStore::kFileName; }
    test::TempDir dir;
};

TEST_P(KeyValueBrokenFileTest, IsMovedAsideWithOneWarningAndTheStoreStartsEmpty) {
    GetParam().make(File());
    const std::string original = test::ReadBytes(File());
    // An empty file would count as a new store and not as a broken one, so a maker that wrote
    // nothing must stop the test here.
    ASSERT_FALSE(original.empty());

    // Capturing starts before the store opens, because opening is what logs the warning.
    LogCapture log;
    fs::path moved;
    {
        // This scope closes the store before its files are compared and opened again; the moved
        // path is copied out because it is needed afterwards.
        KeyValueStore store(File());
        moved = store.MovedAsidePath();
        ASSERT_FALSE(moved.empty());
        EXPECT_TRUE(store.Keys().empty());
        EXPECT_TRUE(store.IsPersistent());

        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, File().string()));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, moved.string()));

        // The fresh file in its place works.
        store.SetString("PermanentStore", "new game");
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(moved.parent_path(), dir.Path());
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(moved.filename().string().rfind("prefs.sqlite3.broken-", 0), 0u) << moved;
    EXPECT_EQ(test::ReadBytes(moved), original);

    // Drops the warning of the first opening, so the count below belongs to the reopening alone.
    log.Clear();
    KeyValueStore reopened(File());
    EXPECT_EQ(reopened.GetString("PermanentStore"), "new game");
    EXPECT_TRUE(reopened.MovedAsidePath().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// A read-only store warns and shows no keys, but the file keeps its bytes and its name.
TEST_P(KeyValueBrokenFileTest, IsLeftAloneByAReader) {
    GetParam().make(File());
    const std::string original = test::ReadBytes(File());

    LogCapture log;
    KeyValueStore reader(File(), KeyValueAccess::ReadOnly);
    EXPECT_TRUE(reader.Keys().empty());
    EXPECT_TRUE(reader.MovedAsidePath().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, File().string()));
    EXPECT_EQ(test::ReadBytes(File()), original);
    // The whole folder is searched, so even a copy made under a broken name would fail the test.
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().string().find(".broken-"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Files, KeyValueBrokenFileTest, ::testing::ValuesIn(BrokenCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyValueBrokenFile, TheLogBesideABrokenFileMovesWithIt) {
    test::TempDir dir;
    const fs::path file = dir / KeyValueStore::kFileName;
    test::WriteBytes(file, "not a database at all");
    const std::string log(5000, 'w');
    // SQLite finds a write-ahead log by the database's name plus "-wal". Left behind, this one
    // would lie beside the fresh file as if it belonged to it.
    test::WriteBytes(dir / "prefs.sqlite3-wal", log);

    LogCapture capture;
    KeyValueStore store(file);
    const fs::path moved = store.MovedAsidePath();
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(test::ReadBytes(moved), "not a database at all");
    // The log takes the moved file's new name plus "-wal", so the two still belong together.
    EXPECT_EQ(test::ReadBytes(fs::path(moved.string() + "-wal")), log);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "-wal"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

TEST(KeyValueBrokenFile, EachBrokenFileKeepsItsOwnNameBeside) {
    test::TempDir dir;
    const fs::path file = dir / KeyValueStore::kFileName;
    std::vector<fs::path> moved;
    // Each round's store closes before the next round writes over the file left in its place. The
    // rounds follow at once, so the two names must differ even when made within the same moment.
    for (const char* bytes : {"first broken file", "second broken file"}) {
        test::WriteBytes(file, bytes);
        KeyValueStore store(file);
        moved.push_back(store.MovedAsidePath());
    }
    // Checked first, because with equal names the second move would have replaced the first file.
    ASSERT_NE(moved[0], moved[1]);
    EXPECT_EQ(test::ReadBytes(moved[0]), "first broken file");
    EXPECT_EQ(test::ReadBytes(moved[1]), "second broken file");
}

// SQLite takes a file of zero bytes for a new database, so nothing is moved and the store can be
// flushed at once.
TEST(KeyValueBrokenFile, AnEmptyFileIsANewStoreNotABrokenOne) {
    test::TempDir dir;
    const fs::path file = dir / KeyValueStore::kFileName;
    test::WriteBytes(file, "");
    LogCapture log;
    KeyValueStore store(file);
    EXPECT_TRUE(store.MovedAsidePath().empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    store.SetFloat("k", 1.0f);
    EXPECT_TRUE(store.Flush());
}

}  // namespace
