// The whole start of a stage, headless: the scene load with the tables, the stores, the layout
// and the pools, up to the end of the first frame. The player waits this long at every stage.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/storage/Prefs.h"
#include "game/core/ObjectPoolManager.h"
#include "game/store/PermanentStore.h"
#include "scene/Scenes.h"

namespace {

namespace fs = std::filesystem;

// A save folder of the benchmark's own, holding progress at the given stage.
class BenchData {
public:
    explicit BenchData(int stageIndex) {
        _root = fs::temp_directory_path() / "motel-stage-bench";
        fs::remove_all(_root);
        fs::create_directories(_root);
        engine::Application::SetAssetsPath(MOTEL_SOURCE_ASSETS_DIR);
        engine::Prefs::Open(_root / "prefs.sqlite3");
        engine::Prefs::SetString(Store::PermanentStore::PrefsKey, R"({"schemeVersion":"0.2","stageIndex":)" +
                                                                      std::to_string(stageIndex) + "}");
    }
    ~BenchData() {
        engine::Prefs::Close();
        fs::remove_all(_root);
    }

private:
    fs::path _root;
};

std::unique_ptr<engine::Engine> NewEngine() {
    engine::EngineSettings settings;
    settings.clock = std::make_shared<engine::ManualClock>();
    auto engine = std::make_unique<engine::Engine>(settings);
    scene::RegisterScenes(*engine);
    return engine;
}

// A stage started in a fresh program: the first scene load.
void BM_StageStart(benchmark::State& state) {
    BenchData data(static_cast<int>(state.range(0)));
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ObjectPoolManager::_objPoolsList.clear();
        auto engine = NewEngine();
        state.ResumeTiming();

        engine->LoadScene(scene::kStageScene);
        engine->RunFrame();

        state.PauseTiming();
        objects = engine->ObjectCount();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    if (engine::Application::FatalError()) state.SkipWithError(engine::Application::FatalError()->c_str());
}
BENCHMARK(BM_StageStart)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

// The next stage: the running scene torn down and the stage built again, as the clear panel's
// button does it.
void BM_StageReload(benchmark::State& state) {
    BenchData data(static_cast<int>(state.range(0)));
    ObjectPoolManager::_objPoolsList.clear();
    auto engine = NewEngine();
    engine->LoadScene(scene::kStageScene);
    engine->RunFrame();
    for (auto _ : state) {
        engine->LoadScene(scene::kStageScene);
        engine->RunFrame();
    }
    state.counters["objects"] = static_cast<double>(engine->ObjectCount());
    engine.reset();
    ObjectPoolManager::_objPoolsList.clear();
}
BENCHMARK(BM_StageReload)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
