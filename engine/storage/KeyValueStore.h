#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class KeyValueType { None, String, Float };

enum class KeyValueAccess {
    // The game: creates the folder and the file when missing, moves a broken file aside.
    ReadWrite,
    // Tools that only look (printing a pref from the command line): creates, moves and writes
    // nothing; a missing or broken file reads as empty and Flush always fails.
    ReadOnly,
};

// The player's saved strings and floats by key: the game's progress and settings live here.
//
// Everything is held in memory; sets and deletes are written to the file only by Flush, all of
// them in one SQLite transaction, so the file always holds the state of one flush or another,
// never half of one. A key holds one type: setting a string over a float replaces it, and
// asking for a float under a string key gives the default.
//
// Durability. The file is in WAL mode with synchronous=NORMAL. A Flush that returned true
// survives the process being killed at any moment after it (the commit is in the operating
// system's hands before Flush returns). After a power cut the last flushes may be lost, but
// the file stays intact; Sync also checkpoints the log with an fsync, which makes everything
// flushed so far survive that too. The game flushes about once a second while it plays, on
// the main thread, and an fsync there would cost a visible hitch on phone storage; it syncs
// when the app goes to the background or quits, which is when a phone gets switched off.
//
// A file that SQLite finds corrupt or not a database, or that fails the integrity or layout
// check, is moved aside next to itself ("prefs.sqlite3.broken-<UTC time>", with its -wal and
// -shm) with one warning, and the store starts empty. The player's file is never deleted.
//
// A file that is fine but cannot be written now (a full disk, a read-only folder or file, an
// I/O error) stays where it is: its prefs are read without writing to it, one warning says
// progress cannot be saved, and every Flush tries to open it for writing again, so the game
// plays on and saves once the disk lets it. A file that can be neither read nor written leaves
// the store working in memory, and every Flush reports failure (it never overwrites prefs it
// could not read).
//
// The log is checkpointed whenever it holds 128 KB and cut back to 128 KB when one big flush
// grew it: the file needs little room beyond the prefs themselves, and
// a flush that finds no room to grow the log checkpoints it and writes it over from its
// start, so saving never stops for good on a full disk.
//
// A reader (KeyValueAccess::ReadOnly) creates nothing beside the file: without a log it reads
// the main file as an unchanging one; with one, it reads through it.
class KeyValueStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite3";
    // The layout of the file (PRAGMA user_version); a file of any other version is moved aside.
    static constexpr int kLayoutVersion = 1;

    explicit KeyValueStore(std::filesystem::path file, KeyValueAccess access = KeyValueAccess::ReadWrite);
    // Closes the file without flushing: unflushed changes are dropped.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    void SetString(const std::string& key, std::string value);
    void SetFloat(const std::string& key, float value);
    // The value under `key`, or `defaultValue` when the key is missing or holds the other type.
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    // Null when the key is missing or holds a float; valid until the key is next changed.
    const std::string* FindString(const std::string& key) const;
    std::optional<float> FindFloat(const std::string& key) const;
    bool HasKey(const std::string& key) const;
    KeyValueType TypeOf(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Every key, in byte order.
    std::vector<std::string> Keys() const;

    // Writes every pending change in one transaction. On failure the error is logged naming
    // the file, the changes stay pending for the next Flush, and the result is false. Nothing
    // pending is a success that touches nothing.
    bool Flush();
    // Flush, then checkpoint the log with an fsync so that everything flushed so far also
    // survives a power cut. Costs a few milliseconds of disk time.
    bool Sync();
    bool HasUnflushedChanges() const { return _clearAll || !_dirty.empty(); }

    const std::filesystem::path& FilePath() const { return _file; }
    // True while a file is open for writing, so a Flush can succeed.
    bool IsPersistent() const { return _db != nullptr && _writable; }
    // Where the broken file found at opening was moved; empty when none was.
    const std::filesystem::path& MovedAsidePath() const { return _movedAside; }

private:
    using Value = std::variant<std::string, float>;
    struct OpenResult;

    void Open();
    OpenResult TryOpen(bool readOnly, bool immutable);
    OpenResult TryOpenForReading();
    OpenResult CheckAndLoad(bool readOnly);
    bool MakeFolder();
    bool Reopen();
    bool PrepareWrites();
    bool MoveAside(std::string& error);
    void CloseDatabase();
    void MarkDirty(const std::string& key);
    bool Step(sqlite3_stmt* statement);
    // One transaction of everything pending; false (rolled back) when a statement failed.
    bool WritePending();
    void ReportFlushFailure(const std::string& why);

    std::filesystem::path _file;
    KeyValueAccess _access;
    std::filesystem::path _movedAside;
    // Why the file is not being written, for the error of a failed Flush.
    std::string _unavailable;

    std::map<std::string, Value, std::less<>> _values;
    // Keys changed since the last flush; a key missing from _values was deleted.
    std::set<std::string, std::less<>> _dirty;
    // DeleteAll since the last flush: the table is emptied before the dirty keys are written.
    bool _clearAll = false;
    // The last flush failed: repeats of the same failure are not logged again.
    std::string _lastFailure;
    // SQLite's message for the statement that failed last.
    std::string _stepError;
    // Its primary result code.
    int _stepCode = 0;

    sqlite3* _db = nullptr;
    bool _writable = false;
    // The file could not be opened for writing but nothing unread would be overwritten: every
    // Flush tries to open it again.
    bool _retryOpen = false;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _rollback = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
};

}  // namespace engine
