// A healthy prefs file that cannot be written for now (no room, a read-only folder, a failing
// disk) and the disk filling up under the game: the file stays where it is, its prefs are
// read, saving is retried, and a save needs no more room than the one before it.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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

// Made the default file system of SQLite while it lives: opening a write-ahead log fails with
// the code given, as it does when the folder has no room for it or cannot be written.
class LogRefusingFiles {
public:
    explicit LogRefusingFiles(int code) {
        _base = sqlite3_vfs_find(nullptr);
        _vfs = *_base;
        _vfs.zName = "motel-log-refusing";
        _vfs.xOpen = &Open;
        _code = code;
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~LogRefusingFiles() {
        sqlite3_vfs_unregister(&_vfs);
        _code = SQLITE_OK;
    }
    LogRefusingFiles(const LogRefusingFiles&) = delete;
    LogRefusingFiles& operator=(const LogRefusingFiles&) = delete;

    // The disk lets the log be made again.
    static void Heal() { _code = SQLITE_OK; }

private:
    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        if (_code != SQLITE_OK && (flags & SQLITE_OPEN_WAL)) return _code;
        return _base->xOpen(_base, name, file, flags, outFlags);
    }

    static inline sqlite3_vfs* _base = nullptr;
    static inline int _code = SQLITE_OK;
    sqlite3_vfs _vfs{};
};

std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A saved game, closed cleanly: everything is in the main file and no log is beside it.
void WriteSavedGame(const fs::path& file) {
    KeyValueStore store(file);
    store.SetString("PermanentStore", R"({"stageIndex":3})");
    store.SetString("ConfigStore", R"({"soundEnabled":false})");
    if (!store.Flush()) throw std::runtime_error("could not write the saved game");
}

struct UnwritableCase {
    const char* name;
    int code;
};

class KeyValueUnwritableTest : public ::testing::TestWithParam<UnwritableCase> {
protected:
    fs::path File() const { return dir / KeyValueStore::kFileName; }
    test::TempDir dir;
};

TEST_P(KeyValueUnwritableTest, TheFileStaysItsPrefsAreReadAndSavingResumesWhenTheDiskLetsIt) {
    WriteSavedGame(File());
    {
        LogRefusingFiles disk(GetParam().code);
        LogCapture log;
        KeyValueStore store(File());
        EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{KeyValueStore::kFileName})
            << "nothing is moved aside";
        EXPECT_EQ(store.GetString("PermanentStore"), R"({"stageIndex":3})") << "the saved game shows";
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot be saved"));
        EXPECT_EQ(log.Count(LogLevel::Error), 0);

        // Play goes on; every save fails quietly while the disk refuses.
        store.SetString("PermanentStore", R"({"stageIndex":4})");
        EXPECT_FALSE(store.Flush());
        EXPECT_FALSE(store.Flush());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(test::StringOnDisk(File(), "PermanentStore"), R"({"stageIndex":3})");

        LogRefusingFiles::Heal();
        EXPECT_TRUE(store.Flush());
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.HasUnflushedChanges());
        EXPECT_EQ(store.GetString("PermanentStore"), R"({"stageIndex":4})");
    }
    EXPECT_EQ(test::StringOnDisk(File(), "PermanentStore"), R"({"stageIndex":4})");
    EXPECT_EQ(test::StringOnDisk(File(), "ConfigStore"), R"({"soundEnabled":false})");
}

INSTANTIATE_TEST_SUITE_P(Disks, KeyValueUnwritableTest,
                         ::testing::Values(UnwritableCase{"NoRoom", SQLITE_FULL},
                                           UnwritableCase{"ReadOnlyFolder", SQLITE_CANTOPEN},
                                           UnwritableCase{"IoError", SQLITE_IOERR},
                                           UnwritableCase{"NoAccess", SQLITE_PERM}),
                         [](const auto& info) { return std::string(info.param.name); });

// A new game whose data folder cannot be made at first (a file stands in its place until the
// player moves it): saving is retried, and the first save that can make the folder goes out.
TEST(KeyValueUnwritable, ANewGameIsSavedOnceItsFolderCanBeMade) {
    test::TempDir dir;
    test::WriteBytes(dir / "saves", "a file, not a folder");
    const fs::path file = dir / "saves" / KeyValueStore::kFileName;
    KeyValueStore store(file);
    store.SetString("PermanentStore", "first");
    EXPECT_FALSE(store.Flush());
    fs::remove(dir / "saves");
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(test::StringOnDisk(file, "PermanentStore"), "first");
}

TEST(KeyValueUnwritable, AReaderCreatesNothingBesideTheFile) {
    test::TempDir dir;
    const fs::path file = dir / KeyValueStore::kFileName;
    WriteSavedGame(file);
    {
        KeyValueStore reader(file, KeyValueAccess::ReadOnly);
        EXPECT_EQ(reader.GetString("PermanentStore"), R"({"stageIndex":3})");
        EXPECT_EQ(reader.Keys().size(), 2u);
        EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{KeyValueStore::kFileName});
    }
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{KeyValueStore::kFileName});
}

// The disk fills up: in a child process with a file size limit the kernel enforces, so the
// failures are SQLite's real write errors. The child's exit code names the first check that
// failed.
TEST(KeyValueUnwritable, ASaveNeedsNoMoreRoomThanTheOneBeforeItAndAFailedOneIsFollowedByAGoodOne) {
    test::TempDir dir;
    const fs::path file = dir / KeyValueStore::kFileName;
    const fs::path log = dir / (std::string(KeyValueStore::kFileName) + "-wal");
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
        KeyValueStore store(file);
        std::string save(3000, 'a');
        store.SetString("PermanentStore", save);
        if (!store.Flush()) _exit(10);

        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        rlimit tight = limit;
        tight.rlim_cur = 192 * 1024;
        setrlimit(RLIMIT_FSIZE, &tight);
        // Ten minutes of play, a save a second.
        for (int second = 0; second < 600; ++second) {
            save[static_cast<std::size_t>(second) % save.size()] = static_cast<char>('b' + second % 20);
            store.SetString("PermanentStore", save);
            store.SetFloat("DebugTimer__TotalTime", static_cast<float>(second));
            if (!store.Flush()) _exit(11);
        }

        // One save too big for the room left fails; the next ones that fit go through.
        store.SetString("Big", std::string(400 * 1024, 'x'));
        if (store.Flush()) _exit(12);
        store.DeleteKey("Big");
        store.SetString("PermanentStore", "after");
        if (!store.Flush()) _exit(13);
        if (test::StringOnDisk(file, "PermanentStore") != "after") _exit(14);

        // Room again: a big save grows the log, and the next save cuts it back.
        setrlimit(RLIMIT_FSIZE, &limit);
        store.SetString("Big", std::string(400 * 1024, 'y'));
        if (!store.Flush()) _exit(15);
        store.SetString("PermanentStore", "small again");
        if (!store.Flush()) _exit(16);
        std::error_code ignored;
        if (fs::file_size(log, ignored) > 128 * 1024) _exit(17);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(test::StringOnDisk(file, "PermanentStore"), "small again");
}

// The log has grown to the last of the room: the saves must get through by writing the log
// over from its start, not fail for as long as the game runs.
TEST(KeyValueUnwritable, SavesGetThroughWhenTheLogHasNoRoomToGrow) {
    test::TempDir dir;
    const fs::path file = dir / KeyValueStore::kFileName;
    const fs::path log = dir / (std::string(KeyValueStore::kFileName) + "-wal");
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        KeyValueStore store(file);
        std::string save(3000, 'a');
        // A few seconds of play: the log holds them all, short of its checkpoint.
        for (int second = 0; second < 3; ++second) {
            save[static_cast<std::size_t>(second)] = 'b';
            store.SetString("PermanentStore", save);
            if (!store.Flush()) _exit(10);
        }
        std::error_code error;
        const auto logBytes = fs::file_size(log, error);
        if (error || logBytes == 0) _exit(11);
        rlimit full{};
        getrlimit(RLIMIT_FSIZE, &full);
        full.rlim_cur = logBytes + 512;
        setrlimit(RLIMIT_FSIZE, &full);
        for (int second = 0; second < 60; ++second) {
            save[4] = static_cast<char>('d' + second % 20);
            store.SetString("PermanentStore", save);
            store.SetFloat("DebugTimer__TotalTime", static_cast<float>(second));
            if (!store.Flush()) _exit(12);
        }
        if (test::StringOnDisk(file, "PermanentStore") != save) _exit(13);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
