// A busy stage, headless: the shipped stage with every bed in use and 20 guests out on their
// routes at all times (a new one is sent whenever one has left). One iteration is one frame of
// 1/60 s; "game_s_per_s" says how many seconds of play one second of this machine runs.
//
// BM_BusyStageWithAssistants runs the same on stage 4 with everything bought, once with its three
// assistant slots locked and once with the three assistants at work: the difference is what the
// assistants cost per frame (their walking, choosing, loading and cleaning).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/storage/Prefs.h"
#include "game/assistants/Assistant.h"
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

// A grade at or above every unlock's top grade: the unlock counts as bought when the stage loads.
constexpr int kBought = 3;

// Every saved unlock of the stage bought; the assistant slots only when `assistants`.
void BuyEverything(bool assistants) {
    Store::PermanentStore& store = Store::PermanentStore::Instance();
    for (auto* list : {&store.areaOpenConditions, &store.bedOpenConditions, &store.assistantOpenConditions}) {
        if (list == &store.assistantOpenConditions && !assistants) continue;
        for (auto& condition : *list) {
            if (condition) condition->grade = kBought;
        }
    }
    store.SaveNow();
}

// Loads the stage scene again, as the game does between stages, and lets it settle.
void Reload(engine::Engine& engine, engine::ManualClock& clock) {
    engine.LoadScene(scene::kStageScene);
    for (int i = 0; i < 120; ++i) {
        clock.Advance(kFrame);
        engine.RunFrame();
    }
}

int WorkingAssistants(const Game& game) {
    int count = 0;
    for (Assistant* assistant : game.AssistantList()) count += assistant->IsActiveAndEnabled() ? 1 : 0;
    return count;
}

// `stageIndex` < 0: the stage a new game starts on, as it stands.
void RunBusyStage(benchmark::State& state, int stageIndex, bool assistants) {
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
        if (stageIndex >= 0) {
            Store::PermanentStore& store = Store::PermanentStore::Instance();
            store.stageIndex = stageIndex;
            store.stageIsInitialized = false;
            store.SaveNow();
            Reload(*engine, *clock);  // the stage, fresh
            BuyEverything(assistants);
            Reload(*engine, *clock);  // with its unlocks bought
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
        state.counters["assistants"] = WorkingAssistants(*game);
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
void BM_BusyStage(benchmark::State& state) {
    RunBusyStage(state, -1, false);
}
BENCHMARK(BM_BusyStage)->Unit(benchmark::kMicrosecond);

void BM_BusyStageWithAssistants(benchmark::State& state) {
    RunBusyStage(state, 3, state.range(0) != 0);
}
BENCHMARK(BM_BusyStageWithAssistants)->ArgName("assistants")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
