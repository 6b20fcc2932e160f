// A busy stage, headless: the shipped stage with every bed in use and 20 guests out on their
// routes at all times (a new one is sent whenever one has left). One iteration is one frame of
// 1/60 s; "game_s_per_s" says how many seconds of play one second of this machine runs.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/storage/Prefs.h"
#include "game/core/Game.h"
#include "game/core/ObjectPoolManager.h"
#include "game/guests/Bed.h"
#include "game/guests/Customer.h"
#include "game/guests/CustomerMove.h"
#include "game/store/PermanentStore.h"
#include "scene/Scenes.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGuests = 20;
constexpr double kFrame = 1.0 / 60.0;

int GuestsOut(const Game& game) {
    int count = 0;
    for (engine::Transform* child : game.CustomerPool()->Children())
        count += child->GetGameObject()->ActiveSelf();
    return count;
}

void BM_BusyStage(benchmark::State& state) {
    const fs::path root = fs::temp_directory_path() / "motel-guests-bench";
    fs::remove_all(root);
    fs::create_directories(root);
    engine::Application::SetAssetsPath(MOTEL_SOURCE_ASSETS_DIR);
    engine::Prefs::Open(root / "prefs.sqlite3");
    ObjectPoolManager::_objPoolsList.clear();
    {
        auto clock = std::make_shared<engine::ManualClock>();
        engine::EngineSettings settings;
        settings.clock = clock;
        auto engine = std::make_unique<engine::Engine>(settings);
        scene::RegisterScenes(*engine);
        engine->LoadScene(scene::kStageScene);
        for (int i = 0; i < 120; ++i) {
            clock->Advance(kFrame);
            engine->RunFrame();
        }
        Game* game = engine::GameObject::FindWithTag("GameController")->GetComponent<Game>();
        auto* spawner = engine::GameObject::FindWithTag("CustomerMove")->GetComponent<CustomerMove>();
        const auto& beds = game->BedList();
        std::size_t nextBed = 0;
        auto topUp = [&] {
            for (int out = GuestsOut(*game); out < kGuests; ++out) {
                Bed* bed = beds[nextBed++ % beds.size()];
                bed->Initialization();
                spawner->SetCustomerMove(bed);
            }
        };
        topUp();
        std::int64_t frames = 0;
        for (auto _ : state) {
            clock->Advance(kFrame);
            engine->RunFrame();
            if (++frames % 30 == 0) topUp();
        }
        state.counters["guests_out"] = GuestsOut(*game);
        state.counters["beds"] = static_cast<double>(beds.size());
        state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
        state.counters["game_s_per_s"] =
            benchmark::Counter(static_cast<double>(frames) * kFrame, benchmark::Counter::kIsRate);
        if (engine::Application::FatalError())
            state.SkipWithError(engine::Application::FatalError()->c_str());
    }
    ObjectPoolManager::_objPoolsList.clear();
    engine::Prefs::Close();
    fs::remove_all(root);
}
BENCHMARK(BM_BusyStage)->Unit(benchmark::kMicrosecond);

}  // namespace
