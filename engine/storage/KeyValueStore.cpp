#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kLog = "storage";

// How long a flush waits for another program (a second copy of the game, a tool reading the
// prefs) to let go of the file before it fails and leaves the changes for the next flush.
constexpr int kBusyTimeoutMs = 250;

// The write-ahead log: checkpointed when it holds 32 pages (128 KB, about ten of the game's
// saves) and cut back to 128 KB after one big save grew it past that. A checkpoint syncs the
// file, a millisecond or two on the main thread, so not after every save.
constexpr const char* kJournalSizeLimit = "PRAGMA journal_size_limit = 131072";
constexpr const char* kAutoCheckpoint = "PRAGMA wal_autocheckpoint = 32";

// The kind column: what the value column holds.
constexpr int kKindString = 0;
constexpr int kKindFloat = 1;  // REAL, or NULL for NaN, which SQLite cannot store as a REAL

// The value column has no declared type, so SQLite keeps a float's exact bits (a REAL column
// would store -0.0 as the integer 0).
constexpr const char* kCreateLayout =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS kv ("
    "  key TEXT NOT NULL PRIMARY KEY,"
    "  kind INTEGER NOT NULL CHECK (kind IN (0, 1)),"
    "  value"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

std::string Quote(const fs::path& path) {
    return "'" + path.string() + "'";
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

// The moment a broken file was found, for its new name. Wall-clock time only names the file;
// nothing in the game reads it.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// The companions SQLite keeps beside a database: the write-ahead log and its index, or the
// rollback journal of a file written in the older mode. They belong to the file they sit
// beside and must move with it: a log left behind would be replayed into a new file.
constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

bool SameValue(const std::variant<std::string, float>& a, const std::variant<std::string, float>& b) {
    if (a.index() != b.index()) return false;
    if (const auto* text = std::get_if<std::string>(&a)) return *text == std::get<std::string>(b);
    // Bitwise, so that -0 replaces 0 and a NaN does not count as a change of a NaN.
    return std::bit_cast<std::uint32_t>(std::get<float>(a)) ==
           std::bit_cast<std::uint32_t>(std::get<float>(b));
}

}  // namespace

struct KeyValueStore::OpenResult {
    enum Status {
        Ok,
        // The file is not a usable prefs file: it is moved aside.
        Broken,
        // The file may be fine but cannot be used now (another program holds it, no access):
        // it is left alone.
        Unavailable,
    };
    Status status = Ok;
    std::string reason;
};

KeyValueStore::KeyValueStore(fs::path file, KeyValueAccess access) : _file(std::move(file)), _access(access) {
    Open();
}

KeyValueStore::~KeyValueStore() {
    CloseDatabase();
}

void KeyValueStore::Open() {
    if (_access == KeyValueAccess::ReadOnly) {
        _unavailable = "it was opened for reading only";
        if (!Exists(_file)) return;
        OpenResult result = TryOpenForReading();
        if (result.status != OpenResult::Ok) {
            CloseDatabase();
            _values.clear();
            Log::Warning(kLog, Quote(_file) +
                                   (result.status == OpenResult::Broken ? " is not a usable prefs file ("
                                                                        : " cannot be read (") +
                                   result.reason + "); reading it as empty");
        }
        return;
    }
    if (!MakeFolder()) {
        Log::Error(kLog, "prefs will not be saved this run: " + _unavailable);
        // Nothing was there to read, so a later save cannot overwrite anything unseen.
        _retryOpen = true;
        return;
    }

    OpenResult result = TryOpen(false, false);
    if (result.status == OpenResult::Broken) {
        CloseDatabase();
        _values.clear();
        std::string moveError;
        if (!MoveAside(moveError)) {
            _unavailable = Quote(_file) + " is broken and could not be moved aside";
            Log::Error(kLog, Quote(_file) + " is not a usable prefs file (" + result.reason +
                                 ") and could not be moved aside (" + moveError +
                                 "); prefs will not be saved this run");
            return;
        }
        std::string companions;
        for (std::string_view suffix : kCompanions) {
            if (!Exists(WithSuffix(_movedAside, suffix))) continue;
            companions += (companions.empty() ? " (with its " : " and ") + std::string(suffix);
        }
        if (!companions.empty()) companions += " files)";
        Log::Warning(kLog, Quote(_file) + " was not a usable prefs file (" + result.reason +
                               "); moved it to " + Quote(_movedAside) + companions +
                               " and started with empty prefs");
        result = TryOpen(false, false);
    }
    if (result.status == OpenResult::Ok && _writable) return;

    // The file cannot be written now (no room, a read-only folder or file, a failing disk):
    // it stays where it is, the saved prefs are read without writing, and every save tries to
    // open it for writing again.
    const bool opened = result.status == OpenResult::Ok;
    const std::string why = opened ? "it is read-only" : result.reason;
    CloseDatabase();
    if (!opened) _values.clear();
    const bool existed = Exists(_file);
    OpenResult read = opened || !existed ? OpenResult{} : TryOpenForReading();
    CloseDatabase();
    _unavailable = Quote(_file) + " cannot be written (" + why + ")";
    if (read.status != OpenResult::Ok) {
        // Never overwrite a file whose prefs could not be read: this run plays in memory.
        _values.clear();
        Log::Error(kLog, Quote(_file) + " cannot be read (" + read.reason + ") nor written (" + why +
                             "); prefs will not be saved this run");
        return;
    }
    _retryOpen = true;
    // Said once here; the saves that fail the same way stay quiet.
    _lastFailure = _unavailable;
    Log::Warning(kLog, (existed ? "the saved prefs were read, but " : "") + _unavailable +
                           ": progress cannot be saved for now; saving is retried");
}

bool KeyValueStore::MakeFolder() {
    if (!_file.has_parent_path()) return true;
    std::error_code error;
    fs::create_directories(_file.parent_path(), error);
    if (!error) return true;
    _unavailable = "the folder " + Quote(_file.parent_path()) + " cannot be made (" + error.message() + ")";
    return false;
}

bool KeyValueStore::Reopen() {
    if (!MakeFolder()) return false;
    // What the game holds in memory is what it shows: it stays, and what is pending goes out
    // with this save.
    auto kept = std::move(_values);
    OpenResult result = TryOpen(false, false);
    _values = std::move(kept);
    if (result.status == OpenResult::Ok && _writable) {
        _retryOpen = false;
        Log::Info(kLog, Quote(_file) + " can be written again");
        return true;
    }
    CloseDatabase();
    // A file that turned out damaged is for the next start to move aside, not for this run.
    if (result.status == OpenResult::Broken) _retryOpen = false;
    return false;
}

namespace {

// A path as the file name of an SQLite URI: everything but plain letters, digits and the
// separators percent-encoded.
std::string UriPath(const fs::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri;
    for (unsigned char c : fs::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

}  // namespace

KeyValueStore::OpenResult KeyValueStore::TryOpenForReading() {
    // Without a log beside it the whole store is in the main file: read it as a file that
    // nothing changes, which takes no lock and creates no -wal or -shm beside it.
    if (!Exists(WithSuffix(_file, "-wal"))) return TryOpen(true, true);
    OpenResult result = TryOpen(true, false);
    if (result.status != OpenResult::Unavailable) return result;
    // The log cannot be read where it is (a read-only folder without its -shm): the main file
    // alone still holds everything up to the last checkpoint.
    CloseDatabase();
    _values.clear();
    return TryOpen(true, true);
}

KeyValueStore::OpenResult KeyValueStore::TryOpen(bool readOnly, bool immutable) {
    int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    std::string name = _file.string();
    if (immutable) {
        flags |= SQLITE_OPEN_URI;
        name = "file:" + UriPath(_file) + "?mode=ro&immutable=1";
    }
    int rc = sqlite3_open_v2(name.c_str(), &_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string reason = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        // Opening itself only fails for want of memory or of access to the path; a broken
        // file shows up at the first read below.
        return {OpenResult::Unavailable, reason};
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    // Until the file has passed its checks, closing must not fold the log into it: a broken
    // file goes aside exactly as it was found.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    OpenResult result = CheckAndLoad(readOnly);
    if (result.status == OpenResult::Ok && !readOnly)
        sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return result;
}

KeyValueStore::OpenResult KeyValueStore::CheckAndLoad(bool readOnly) {
    // Sorts an SQLite failure: only damage moves the file aside. Anything else (no room, no
    // access, a failing disk, another program holding it) may pass and leaves the file be.
    auto failure = [this](int rc, const std::string& what) {
        std::string reason = what + ": " + sqlite3_errmsg(_db);
        int primary = rc & 0xff;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
            return OpenResult{OpenResult::Broken, reason};
        return OpenResult{OpenResult::Unavailable, reason};
    };
    // One row, one column of a constant query.
    auto query = [this](const char* sql, std::string* text, sqlite3_int64* number) {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                if (text) {
                    const unsigned char* value = sqlite3_column_text(statement, 0);
                    *text = value ? reinterpret_cast<const char*>(value) : "";
                }
                if (number) *number = sqlite3_column_int64(statement, 0);
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(statement);
        return rc;
    };

    // Checked before anything writes to the file, so a damaged file is moved aside untouched.
    std::string integrity;
    if (int rc = query("PRAGMA integrity_check", &integrity, nullptr); rc != SQLITE_OK)
        return failure(rc, "reading it failed");
    if (integrity != "ok") {
        // SQLite lists every fault over several lines; the first few say enough for the log.
        for (char& c : integrity) {
            if (c == '\n') c = ' ';
        }
        if (integrity.size() > 160) {
            integrity.resize(160);
            integrity += "...";
        }
        return {OpenResult::Broken, "integrity check: " + integrity};
    }

    sqlite3_int64 version = 0;
    if (int rc = query("PRAGMA user_version", nullptr, &version); rc != SQLITE_OK)
        return failure(rc, "reading its layout version failed");
    if (version == 0) {
        sqlite3_int64 tables = 0;
        if (int rc = query("SELECT count(*) FROM sqlite_master", nullptr, &tables); rc != SQLITE_OK)
            return failure(rc, "reading its tables failed");
        if (tables > 0) return {OpenResult::Broken, "it holds tables but no layout version"};
        if (readOnly) return {};
        char* message = nullptr;
        if (int rc = sqlite3_exec(_db, kCreateLayout, nullptr, nullptr, &message); rc != SQLITE_OK) {
            std::string reason =
                "making its table failed: " + std::string(message ? message : sqlite3_errstr(rc));
            sqlite3_free(message);
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
            OpenResult result = failure(rc, "making its table failed");
            result.reason = reason;
            return result;
        }
    } else if (version != kLayoutVersion) {
        return {OpenResult::Broken, "its layout version is " + std::to_string(version) +
                                        "; this build reads version " + std::to_string(kLayoutVersion)};
    }

    sqlite3_int64 keyIsPrimary = 0;
    if (int rc = query("SELECT pk FROM pragma_table_info('kv') WHERE name = 'key'", nullptr, &keyIsPrimary);
        rc != SQLITE_OK)
        return failure(rc, "reading its table's columns failed");
    sqlite3_stmt* rows = nullptr;
    if (keyIsPrimary != 1 ||
        sqlite3_prepare_v2(_db, "SELECT key, kind, value FROM kv", -1, &rows, nullptr) != SQLITE_OK) {
        sqlite3_finalize(rows);
        return {OpenResult::Broken, "it has no table 'kv' keyed by 'key' with 'kind' and 'value'"};
    }
    std::vector<std::string> skipped;
    int rc;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(rows, 0)));
        sqlite3_int64 kind = sqlite3_column_int64(rows, 1);
        int type = sqlite3_column_type(rows, 2);
        if (kind == kKindString && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, 2));
            _values[key] =
                std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(rows, 2)));
        } else if (kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            _values[key] = static_cast<float>(sqlite3_column_double(rows, 2));
        } else if (kind == kKindFloat && type == SQLITE_NULL) {
            _values[key] = std::numeric_limits<float>::quiet_NaN();
        } else {
            skipped.push_back(std::move(key));
        }
    }
    sqlite3_finalize(rows);
    if (rc != SQLITE_DONE) {
        _values.clear();
        return failure(rc, "reading its rows failed");
    }
    if (!skipped.empty()) {
        std::string names;
        for (const std::string& key : skipped) names += (names.empty() ? "'" : ", '") + key + "'";
        Log::Warning(kLog, Quote(_file) + ": skipped rows whose value does not match their kind: " + names);
    }

    if (!readOnly) {
        // WAL: a commit is one append to the log, and a reader (a tool printing a pref) never
        // blocks the game. NORMAL: no fsync per commit; see the header for why that is safe.
        std::string mode;
        if (int rc = query("PRAGMA journal_mode = WAL", &mode, nullptr); rc != SQLITE_OK)
            return failure(rc, "switching it to a write-ahead log failed");
        // A file system without the shared memory WAL needs keeps the rollback journal; that
        // is only safe against a killed process when every commit is synced.
        if (int rc = query(mode == "wal" ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL",
                           nullptr, nullptr);
            rc != SQLITE_OK)
            return failure(rc, "setting its sync mode failed");
        // The log is copied into the main file whenever it holds 128 KB, and cut back to
        // 128 KB when it grew past that (one big save). With the default limits it grows to 4 MB
        // between checkpoints, which a nearly full disk may not have room for.
        for (const char* limit : {kJournalSizeLimit, kAutoCheckpoint}) {
            if (int rc = query(limit, nullptr, nullptr); rc != SQLITE_OK)
                return failure(rc, "limiting its log failed");
        }
        if (!PrepareWrites()) return failure(sqlite3_errcode(_db), "preparing its statements failed");
        _writable = sqlite3_db_readonly(_db, "main") == 0;
    }
    return {};
}

bool KeyValueStore::PrepareWrites() {
    auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
    };
    return prepare("BEGIN IMMEDIATE", &_begin) && prepare("COMMIT", &_commit) &&
           prepare("ROLLBACK", &_rollback) &&
           prepare("INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, ?2, ?3)", &_upsert) &&
           prepare("DELETE FROM kv WHERE key = ?1", &_delete) && prepare("DELETE FROM kv", &_deleteAll);
}

bool KeyValueStore::MoveAside(std::string& error) {
    const std::string stamp = UtcStamp();
    fs::path target = WithSuffix(_file, ".broken-" + stamp);
    auto taken = [](const fs::path& candidate) {
        if (Exists(candidate)) return true;
        for (std::string_view suffix : kCompanions) {
            if (Exists(WithSuffix(candidate, suffix))) return true;
        }
        return false;
    };
    for (int n = 2; taken(target); ++n)
        target = WithSuffix(_file, ".broken-" + stamp + "-" + std::to_string(n));

    std::error_code failure;
    fs::rename(_file, target, failure);
    if (failure) {
        error = "renaming it to " + Quote(target) + ": " + failure.message();
        return false;
    }
    _movedAside = target;
    for (std::string_view suffix : kCompanions) {
        fs::path companion = WithSuffix(_file, suffix);
        if (!Exists(companion)) continue;
        fs::rename(companion, WithSuffix(target, suffix), failure);
        if (failure) {
            error = "moved the file to " + Quote(target) + " but not " + Quote(companion) + ": " +
                    failure.message();
            return false;
        }
    }
    return true;
}

void KeyValueStore::CloseDatabase() {
    for (sqlite3_stmt** statement : {&_begin, &_commit, &_rollback, &_upsert, &_delete, &_deleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
    _writable = false;
}

void KeyValueStore::MarkDirty(const std::string& key) {
    if (_dirty.find(key) == _dirty.end()) _dirty.insert(key);
}

void KeyValueStore::SetString(const std::string& key, std::string value) {
    auto found = _values.find(key);
    if (found != _values.end()) {
        if (auto* text = std::get_if<std::string>(&found->second); text && *text == value) return;
        found->second = std::move(value);
    } else {
        _values.emplace(key, std::move(value));
    }
    MarkDirty(key);
}

void KeyValueStore::SetFloat(const std::string& key, float value) {
    auto found = _values.find(key);
    if (found != _values.end()) {
        if (SameValue(found->second, value)) return;
        found->second = value;
    } else {
        _values.emplace(key, value);
    }
    MarkDirty(key);
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const std::string* text = FindString(key);
    return text ? *text : defaultValue;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    return FindFloat(key).value_or(defaultValue);
}

const std::string* KeyValueStore::FindString(const std::string& key) const {
    auto found = _values.find(key);
    return found == _values.end() ? nullptr : std::get_if<std::string>(&found->second);
}

std::optional<float> KeyValueStore::FindFloat(const std::string& key) const {
    auto found = _values.find(key);
    if (found == _values.end()) return std::nullopt;
    if (const float* value = std::get_if<float>(&found->second)) return *value;
    return std::nullopt;
}

bool KeyValueStore::HasKey(const std::string& key) const {
    return _values.find(key) != _values.end();
}

KeyValueType KeyValueStore::TypeOf(const std::string& key) const {
    auto found = _values.find(key);
    if (found == _values.end()) return KeyValueType::None;
    return std::holds_alternative<std::string>(found->second) ? KeyValueType::String : KeyValueType::Float;
}

void KeyValueStore::DeleteKey(const std::string& key) {
    auto found = _values.find(key);
    if (found == _values.end()) return;
    _values.erase(found);
    MarkDirty(key);
}

void KeyValueStore::DeleteAll() {
    _values.clear();
    _dirty.clear();
    _clearAll = true;
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& [key, value] : _values) keys.push_back(key);
    return keys;
}

bool KeyValueStore::Step(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    std::string message = ok ? std::string() : sqlite3_errmsg(_db);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (!ok) {
        _stepError = message;
        _stepCode = rc & 0xff;
    }
    return ok;
}

bool KeyValueStore::WritePending() {
    // IMMEDIATE takes the write lock first, so a file held by another program fails here,
    // before anything is written.
    bool ok = Step(_begin);
    if (ok && _clearAll) ok = Step(_deleteAll);
    for (auto key = _dirty.begin(); ok && key != _dirty.end(); ++key) {
        auto found = _values.find(*key);
        if (found == _values.end()) {
            sqlite3_bind_text64(_delete, 1, key->data(), key->size(), SQLITE_STATIC, SQLITE_UTF8);
            ok = Step(_delete);
            continue;
        }
        sqlite3_bind_text64(_upsert, 1, key->data(), key->size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const auto* text = std::get_if<std::string>(&found->second)) {
            sqlite3_bind_int(_upsert, 2, kKindString);
            sqlite3_bind_text64(_upsert, 3, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
        } else {
            float value = std::get<float>(found->second);
            sqlite3_bind_int(_upsert, 2, kKindFloat);
            if (std::isnan(value)) {
                sqlite3_bind_null(_upsert, 3);
            } else {
                sqlite3_bind_double(_upsert, 3, static_cast<double>(value));
            }
        }
        ok = Step(_upsert);
    }
    if (ok) ok = Step(_commit);
    // A failed statement or commit may leave the transaction open; nothing of it counts.
    if (!ok && !sqlite3_get_autocommit(_db)) {
        const std::string why = _stepError;
        const int code = _stepCode;
        Step(_rollback);
        _stepError = why;
        _stepCode = code;
    }
    return ok;
}

bool KeyValueStore::Flush() {
    if (!HasUnflushedChanges()) return true;
    if (!IsPersistent() && !(_retryOpen && Reopen())) {
        ReportFlushFailure(_unavailable);
        return false;
    }
    bool ok = WritePending();
    if (!ok && (_stepCode == SQLITE_FULL || _stepCode == SQLITE_IOERR)) {
        // No room to append to the log: copying the log into the main file lets the save
        // write the log over from its start, in room it already has. Without that the log
        // only ever grows, and once the disk is full no save would get through again.
        sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        ok = WritePending();
    }
    if (!ok) {
        ReportFlushFailure(_stepError);
        return false;
    }
    _dirty.clear();
    _clearAll = false;
    if (!_lastFailure.empty()) {
        Log::Info(kLog, "prefs saved to " + Quote(_file) + " again");
        _lastFailure.clear();
    }
    return true;
}

bool KeyValueStore::Sync() {
    if (!Flush()) return false;
    if (!IsPersistent()) return true;
    int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error(kLog, "could not sync prefs to " + Quote(_file) + ": " + sqlite3_errmsg(_db));
        return false;
    }
    return true;
}

void KeyValueStore::ReportFlushFailure(const std::string& why) {
    // A full disk fails every flush the same way; once is enough to say so.
    if (why == _lastFailure) return;
    _lastFailure = why;
    Log::Error(kLog, "could not save prefs to " + Quote(_file) + ": " + why +
                         "; the changes are kept for the next save");
}

}  // namespace engine
