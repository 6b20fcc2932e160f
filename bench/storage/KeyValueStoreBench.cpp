// What a save costs the frame it happens in: the game's progress record every second, and the
// frames where nothing changed.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "motel-kv-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(_path, ignored);
    }
    fs::path File() const { return _path / KeyValueStore::kFileName; }

private:
    fs::path _path;
};

// About 3 KB, like the progress record of a stage with a dozen unlocks, beds and assistants.
std::string TypicalSave() {
    std::string save =
        R"({"schemeVersion":"0.2","stageIndex":2,"stageIsInitialized":true,"stageTutorialClearFlags":[true,true,false,false,false],)"
        R"("player":{"stock":{"money":1234,"fieldItems":[0,3,0,0]},"maxTotalStock":8,"grade":1,"moveSpeedGrade":2,"stockTimeGrade":1,"maxStockGrade":2,"soldDonuts":[],"soldItems":[250]},"areaOpenConditions":[)";
    for (int i = 0; i < 24; ++i) {
        if (i) save += ",";
        save +=
            R"({"maxGrade":1,"grade":1,"contributions":[120],"isActive":true,"stock":{"sources":[0],"processing":0,"distributions":0}})";
    }
    save += R"(],"gameShope":{"maxStage":3},"customerMove":{"isTutorial":false,"vipEnable":true}})";
    return save;
}

KeyValueStore& Prepared(KeyValueStore& store, const std::string& save) {
    store.SetString("PermanentStore", save);
    store.SetString("ConfigStore", R"({"schemeVersion":"0.1","soundEnabled":true,"vibrationEnabled":true})");
    store.SetFloat("DebugTimer__TotalTime", 0.0f);
    if (!store.Flush()) throw std::runtime_error("the first flush failed");
    return store;
}

// One second of play: the money count moved and the debug timer ticked.
void BM_FlushTypicalSave(benchmark::State& state) {
    BenchFolder folder;
    std::string save = TypicalSave();
    KeyValueStore store(folder.File());
    Prepared(store, save);
    const std::size_t money = save.find("1234");
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        save[money] = static_cast<char>('0' + tick % 10);
        store.SetString("PermanentStore", save);
        store.SetFloat("DebugTimer__TotalTime", static_cast<float>(tick));
        if (!store.Flush()) state.SkipWithError("flush failed");
    }
    state.counters["bytes"] = static_cast<double>(save.size());
}
BENCHMARK(BM_FlushTypicalSave);

// Most frames: the auto flush has nothing to write.
void BM_FlushNothingPending(benchmark::State& state) {
    BenchFolder folder;
    KeyValueStore store(folder.File());
    Prepared(store, TypicalSave());
    for (auto _ : state) benchmark::DoNotOptimize(store.Flush());
}
BENCHMARK(BM_FlushNothingPending);

// The game saves its whole record every second even when nothing changed.
void BM_SetUnchangedSave(benchmark::State& state) {
    BenchFolder folder;
    std::string save = TypicalSave();
    KeyValueStore store(folder.File());
    Prepared(store, save);
    for (auto _ : state) {
        store.SetString("PermanentStore", save);
        benchmark::DoNotOptimize(store.Flush());
    }
}
BENCHMARK(BM_SetUnchangedSave);

// Going to the background: the same save, then an fsync'd checkpoint.
void BM_SyncTypicalSave(benchmark::State& state) {
    BenchFolder folder;
    std::string save = TypicalSave();
    KeyValueStore store(folder.File());
    Prepared(store, save);
    const std::size_t money = save.find("1234");
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        save[money] = static_cast<char>('0' + tick % 10);
        store.SetString("PermanentStore", save);
        if (!store.Sync()) state.SkipWithError("sync failed");
    }
}
BENCHMARK(BM_SyncTypicalSave)->Unit(benchmark::kMicrosecond);

// A milestone (a stage clear, a purchase, a stage load): the record changed and goes to disk
// in the same frame, one transaction.
void BM_MilestoneSave(benchmark::State& state) {
    BenchFolder folder;
    std::string save = TypicalSave();
    KeyValueStore store(folder.File());
    Prepared(store, save);
    const std::size_t stage = save.find("\"stageIndex\":2") + 13;
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        save[stage] = static_cast<char>('0' + tick % 5);
        store.SetString("PermanentStore", save);
        if (!store.Flush()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_MilestoneSave)->Unit(benchmark::kMicrosecond);

// What the checkpoint after each flush costs, on the store's own settings through SQLite
// directly: 0 commits only (the log grows to 4 MB between automatic checkpoints), 1 a passive
// checkpoint after each commit, 2 a truncating one.
void BM_CommitThenCheckpoint(benchmark::State& state) {
    BenchFolder folder;
    {
        KeyValueStore store(folder.File());
        Prepared(store, TypicalSave());
    }
    sqlite3* db = nullptr;
    sqlite3_open(folder.File().c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA journal_size_limit = 65536;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (key, kind, value) VALUES ('PermanentStore', 0, ?1)",
                       -1, &upsert, nullptr);
    std::string save = TypicalSave();
    const std::size_t money = save.find("1234");
    const int mode = static_cast<int>(state.range(0));
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        save[money] = static_cast<char>('0' + tick % 10);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(upsert, 1, save.c_str(), static_cast<int>(save.size()), SQLITE_STATIC);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit failed");
        if (mode == 1) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (mode == 2) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_CommitThenCheckpoint)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
