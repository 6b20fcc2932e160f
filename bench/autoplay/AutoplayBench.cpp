// The game's headline speed: how much faster than real time the bot plays stage 1 headless. One
// simulated minute of the shipped first stage from a new save, seed 7, the scene loaded before
// the clock starts. Beside it, for what limits it: the same minute with nobody playing (the start
// panel left open), and the navigation mesh build the bot does not wait for.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/autoplay/Autoplay.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/nav/NavMesh.h"
#include "engine/storage/Prefs.h"
#include "game/core/ObjectPoolManager.h"
#include "game/store/PermanentStore.h"
#include "scene/Scenes.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kSeed = 7;
constexpr double kMinute = 60.0;

// A new save in a folder of the benchmark's own, and the stage loaded into a new engine.
class Stage {
public:
    explicit Stage(bool withBot) {
        _root = fs::temp_directory_path() / "motel-autoplay-bench";
        fs::remove_all(_root);
        fs::create_directories(_root);
        engine::Application::SetAssetsPath(MOTEL_SOURCE_ASSETS_DIR);
        engine::Screen::Reset();
        engine::Prefs::Open(_root / "prefs.sqlite3");
        ObjectPoolManager::_objPoolsList.clear();
        Store::PermanentStore::Instance().Clear();
        engine::EngineSettings settings;
        settings.clock = _clock;
        settings.seed = kSeed;
        engine = std::make_unique<engine::Engine>(settings);
        if (withBot) bot = &app::Autoplay::Add(*engine, kSeed);
        scene::RegisterScenes(*engine);
        engine->LoadScene(scene::kStageScene);
        Frame(1.0 / 60.0);
    }
    ~Stage() {
        engine.reset();
        engine::Prefs::Close();
        ObjectPoolManager::_objPoolsList.clear();
        fs::remove_all(_root);
    }
    void Frame(double step) {
        _clock->Advance(step);
        engine->RunFrame();
    }

    std::unique_ptr<engine::Engine> engine;
    app::Autoplay* bot = nullptr;

private:
    fs::path _root;
    std::shared_ptr<engine::ManualClock> _clock = std::make_shared<engine::ManualClock>();
};

// One simulated minute at `state.range(0)` frames a second (60: the phone's rate and the headless
// runner's; 50: one physics step a frame), timed without the stage's load.
void RunMinute(benchmark::State& state, bool withBot) {
    const int framesPerSecond = static_cast<int>(state.range(0));
    const int frames = static_cast<int>(kMinute) * framesPerSecond;
    double wall = 0.0;
    int guests = 0;
    for (auto _ : state) {
        Stage stage(withBot);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) stage.Frame(1.0 / framesPerSecond);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        wall += seconds;
        if (stage.bot) guests = stage.bot->Report().stages.back().guestsServed;
        if (engine::Application::FatalError())
            state.SkipWithError(engine::Application::FatalError()->c_str());
    }
    const double perMinute = wall / static_cast<double>(state.iterations());
    state.counters["ms_per_sim_minute"] = perMinute * 1000.0;
    state.counters["x_real_time"] = kMinute / perMinute;
    state.counters["us_per_frame"] = perMinute * 1e6 / frames;
    if (withBot) state.counters["guests"] = guests;
}

void BM_AutoplayStage1Minute(benchmark::State& state) {
    RunMinute(state, true);
}
BENCHMARK(BM_AutoplayStage1Minute)->Arg(60)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_IdleStage1Minute(benchmark::State& state) {
    RunMinute(state, false);
}
BENCHMARK(BM_IdleStage1Minute)->Arg(60)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole game as the bot plays it from a new save: the five shipped stages one after another,
// each scene reloaded at its clear, 60 frames a second, until the fifth is cleared (or an hour and
// a half of game time, which only a stalled bot reaches). One run: what it costs, not a spread.
void BM_AutoplayFiveStages(benchmark::State& state) {
    constexpr double kStep = 1.0 / 60.0;
    constexpr double kLimit = 5400.0;
    constexpr int kStages = 5;
    double wall = 0.0;
    double gameSeconds = 0.0;
    int cleared = 0;
    long frames = 0;
    for (auto _ : state) {
        Stage stage(true);
        const auto start = std::chrono::steady_clock::now();
        gameSeconds = 0.0;
        frames = 0;
        cleared = 0;
        while (gameSeconds < kLimit && cleared < kStages) {
            stage.Frame(kStep);
            gameSeconds += kStep;
            ++frames;
            // Checked once a simulated second: the report's totals walk every stage.
            if (frames % 60 == 0) cleared = stage.bot->Report().Totals().stagesCleared;
            if (engine::Application::FatalError()) break;
        }
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        if (engine::Application::FatalError())
            state.SkipWithError(engine::Application::FatalError()->c_str());
    }
    state.counters["stages_cleared"] = cleared;
    state.counters["game_seconds"] = gameSeconds;
    state.counters["x_real_time"] = gameSeconds / wall;
    state.counters["us_per_frame"] = wall * 1e6 / static_cast<double>(frames);
}
BENCHMARK(BM_AutoplayFiveStages)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The stage's navigation mesh, as its set-up builds it (and a rebuild after an unlock, off the frame).
void BM_StageNavMeshBuild(benchmark::State& state) {
    Stage stage(false);
    int polygons = 0;
    for (auto _ : state) {
        engine::NavMesh::Rebuild();
        polygons = engine::NavMesh::PolygonCount();
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_StageNavMeshBuild)->Unit(benchmark::kMillisecond);

}  // namespace
