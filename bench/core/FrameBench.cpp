// What the frame driver costs: a frame with many components, delayed calls going through the
// scheduler, and copying a small object tree from a template and throwing it away again (the
// pools' and spawners' bread and butter).

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Core.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// An engine on a manual clock; only one may live at a time, so each benchmark makes its own.
struct Stage {
    Stage() {
        engine::EngineSettings settings;
        settings.clock = clock;
        engine = std::make_unique<engine::Engine>(settings);
    }

    void Frame() {
        clock->Advance(kFrame);
        engine->RunFrame();
    }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;
};

class Spinner : public engine::Component {
public:
    float angle = 0.0f;

protected:
    void Update() override { angle += engine::Time::DeltaTime(); }
};

class Idle : public engine::Component {};

void BM_RunFrame(benchmark::State& state) {
    Stage stage;
    const auto count = static_cast<int>(state.range(0));
    // Ten components to an object, as a furnished room has.
    engine::GameObject* room = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0) room = engine::GameObject::Create("room");
        room->AddComponent<Spinner>();
    }
    stage.Frame();  // the Starts go in the first frame; measure the steady ones (0: the bare frame)
    for (auto _ : state) stage.Frame();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["components"] = count;
}
BENCHMARK(BM_RunFrame)->Arg(0)->Arg(100)->Arg(1000)->Arg(5000);

void BM_DelayCalls(benchmark::State& state) {
    Stage stage;
    const auto perFrame = static_cast<int>(state.range(0));
    auto* owner = engine::GameObject::Create("timers")->AddComponent<Idle>();
    stage.Frame();
    int fired = 0;
    for (auto _ : state) {
        // Scheduled now, due at once: each fires in the next frame.
        for (int i = 0; i < perFrame; ++i) owner->DelayCall(0.0f, [&fired] { ++fired; });
        stage.Frame();
    }
    benchmark::DoNotOptimize(fired);
    if (fired != state.iterations() * perFrame) state.SkipWithError("not every delayed call fired");
    state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_DelayCalls)->Arg(1)->Arg(100)->Arg(1000);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    Stage stage;
    // A guest: a body with a head and a carried suitcase, each with a component or two.
    const engine::Template guest("Guest", [](engine::GameObject& root) {
        root.AddComponent<Spinner>();
        root.AddComponent<Idle>();
        engine::GameObject* head = engine::GameObject::Create("Head");
        head->GetTransform()->SetParent(root.GetTransform(), false);
        head->GetTransform()->SetLocalPosition({0.0f, 1.6f, 0.0f});
        head->AddComponent<Spinner>();
        engine::GameObject* suitcase = engine::GameObject::Create("Suitcase");
        suitcase->GetTransform()->SetParent(root.GetTransform(), false);
        suitcase->AddComponent<Idle>();
    });
    for (auto _ : state) {
        engine::GameObject* copy =
            engine::Instantiate(guest, {1.0f, 0.0f, 2.0f}, engine::QuaternionIdentity());
        benchmark::DoNotOptimize(copy);
        engine::Destroy(copy);
        stage.Frame();  // the copy goes at the end of the frame
    }
    if (stage.engine->ObjectCount() != 0) state.SkipWithError("copies were left behind");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantiateAndDestroy);

}  // namespace
