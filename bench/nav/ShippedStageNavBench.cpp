// The navigation mesh of the shipped stage: the build the set-up does, the rebuild after an
// unlock, and the frames of play while that rebuild runs off the frame.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/storage/Prefs.h"
#include "game/core/ObjectPoolManager.h"
#include "game/store/PermanentStore.h"
#include "scene/Scenes.h"

namespace {

namespace fs = std::filesystem;

// The stage at `stageIndex` loaded and through its first frame, on a manual clock, with a save
// folder of its own.
class ShippedStage {
public:
    explicit ShippedStage(int stageIndex) {
        _root = fs::temp_directory_path() / ("motel-nav-bench-" + std::to_string(getpid()));
        fs::remove_all(_root);
        fs::create_directories(_root);
        engine::Application::SetAssetsPath(MOTEL_SOURCE_ASSETS_DIR);
        engine::Prefs::Open(_root / "prefs.sqlite3");
        engine::Prefs::SetString(Store::PermanentStore::PrefsKey, R"({"schemeVersion":"0.2","stageIndex":)" +
                                                                      std::to_string(stageIndex) + "}");
        ObjectPoolManager::_objPoolsList.clear();
        engine::EngineSettings settings;
        settings.clock = _clock;
        engine = std::make_unique<engine::Engine>(settings);
        scene::RegisterScenes(*engine);
        engine->LoadScene(scene::kStageScene);
        Frame();
    }
    ~ShippedStage() {
        engine.reset();
        ObjectPoolManager::_objPoolsList.clear();
        engine::Prefs::Close();
        fs::remove_all(_root);
    }

    // One frame of 1/60 s; its wall time in milliseconds. Paced: the frame ends no sooner than
    // a sixtieth of a second after it began, as the window's frames do.
    double Frame(bool paced = false) {
        _clock->Advance(1.0 / 60.0);
        const auto start = std::chrono::steady_clock::now();
        engine->RunFrame();
        const auto end = std::chrono::steady_clock::now();
        if (paced) std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
        return std::chrono::duration<double, std::milli>(end - start).count();
    }

    // The walls of the second area, as its purchase puts them up.
    engine::GameObject* SecondAreaWalls() {
        engine::GameObject* areas = engine::GameObject::Find("CentralAreas");
        if (!areas || areas->GetTransform()->ChildCount() < 2) return nullptr;
        engine::Transform* second = areas->GetTransform()->GetChild(1);
        engine::Transform* complete = second->Find("CompleteModel");
        return complete ? complete->GetGameObject() : nullptr;
    }

    std::unique_ptr<engine::Engine> engine;

private:
    std::shared_ptr<engine::ManualClock> _clock = std::make_shared<engine::ManualClock>();
    fs::path _root;
};

// The mesh of the stage as set up, built again and again (what the set-up does once). The
// arguments are the stage index (4: the largest stage) and the cell size in centimetres (0: the
// stage's own).
void BM_ShippedStageBuild(benchmark::State& state) {
    ShippedStage stage(static_cast<int>(state.range(0)));
    if (state.range(1) > 0) {
        engine::NavMeshSettings settings = engine::NavMesh::Settings();
        settings.cellSize = static_cast<float>(state.range(1)) / 100.0f;
        settings.edgeMaxError = settings.cellSize;
        engine::NavMesh::SetSettings(settings);
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine::NavMesh::Rebuild());
    state.counters["polygons"] = engine::NavMesh::PolygonCount();
    state.counters["set-up build ms"] = engine::NavMesh::LastBuildMilliseconds();
}
BENCHMARK(BM_ShippedStageBuild)
    ->Args({0, 0})
    ->Args({4, 0})
    ->Args({4, 10})
    ->Args({4, 20})
    ->Unit(benchmark::kMillisecond);

// As before this game's lot was bounded: the whole 80 x 110 m lawn, sampled at the old 10 cm.
void BM_ShippedStageBuildWholeLawnFineGrid(benchmark::State& state) {
    ShippedStage stage(4);
    engine::GameObject* lot = engine::GameObject::Find("WalkableLot");
    lot->GetTransform()->SetPosition({0.0f, 0.0f, -14.0f});
    lot->GetTransform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    lot->GetComponent<engine::NavMeshSource>()->SetBox({0.0f, -0.5f, 0.0f}, {80.0f, 1.0f, 110.0f});
    engine::NavMeshSettings settings = engine::NavMesh::Settings();
    settings.cellSize = 0.1f;
    settings.edgeMaxError = 0.1f;
    engine::NavMesh::SetSettings(settings);
    for (auto _ : state) benchmark::DoNotOptimize(engine::NavMesh::Rebuild());
    state.counters["polygons"] = engine::NavMesh::PolygonCount();
}
BENCHMARK(BM_ShippedStageBuildWholeLawnFineGrid)->Unit(benchmark::kMillisecond);

// An unlock during play: the second area's walls go up (and come down again on the next pass),
// and frames paced at 60 per second run on until the rebuilt mesh has taken over. Counters: the
// worker's build, and the longest frame from the change to the hand-over (the frame of play the
// player sees; it includes waiting for a worker that is not done by the hand-over frame).
void BM_ShippedStageRebuildOffTheFrame(benchmark::State& state) {
    ShippedStage stage(4);
    engine::GameObject* walls = stage.SecondAreaWalls();
    if (!walls) {
        state.SkipWithError("the stage has no second area");
        return;
    }
    double longestFrame = 0.0;
    double worstBuild = 0.0;
    for (auto _ : state) {
        walls->SetActive(!walls->ActiveSelf());
        int frames = 0;
        do {
            longestFrame = std::max(longestFrame, stage.Frame(true));
            ++frames;
        } while (engine::NavMesh::IsOutOfDate() && frames < 600);
        worstBuild = std::max(worstBuild, engine::NavMesh::LastBuildMilliseconds());
    }
    state.counters["worker build ms"] = worstBuild;
    state.counters["longest frame ms"] = longestFrame;
}
BENCHMARK(BM_ShippedStageRebuildOffTheFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
