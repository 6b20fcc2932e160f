// What the tween turn costs: the frame of a busy stage with thousands of moving items, guests
// walking their sequences, and the churn of short tweens made and finished every frame (the
// carried stack's layout motions).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/tween/Tweens.h"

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

    std::vector<engine::Transform*> Objects(int count) {
        std::vector<engine::Transform*> out;
        for (int i = 0; i < count; ++i) out.push_back(engine::GameObject::Create("item")->GetTransform());
        return out;
    }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;
};

// The whole frame with `count` endless move tweens running (0: the bare frame, for reference).
void BM_FrameWithMoveTweens(benchmark::State& state) {
    Stage stage;
    const auto count = static_cast<int>(state.range(0));
    engine::Tweens::SetCapacity(count, 0);
    for (engine::Transform* item : stage.Objects(count)) {
        engine::Tweens::Move(item, {3.0f, 1.0f, -2.0f}, 0.7f)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetLink(item->GetGameObject());
    }
    stage.Frame();
    for (auto _ : state) stage.Frame();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["tweens"] = count;
}
BENCHMARK(BM_FrameWithMoveTweens)->Arg(0)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Guests on their routes: endless six-leg sequences with a callback after every leg.
void BM_FrameWithSequences(benchmark::State& state) {
    Stage stage;
    const auto count = static_cast<int>(state.range(0));
    engine::Tweens::SetCapacity(count * 6, count);
    int callbacks = 0;
    for (engine::Transform* guest : stage.Objects(count)) {
        engine::Sequence route = engine::Tweens::NewSequence();
        for (int leg = 0; leg < 6; ++leg) {
            route.Append(engine::Tweens::Move(guest, {float(leg), 0.0f, float(leg % 2)}, 0.5f)
                             .SetEase(engine::Ease::Linear)
                             .OnComplete([&callbacks] { ++callbacks; }));
        }
        route.SetLoops(-1);
    }
    stage.Frame();
    for (auto _ : state) stage.Frame();
    benchmark::DoNotOptimize(callbacks);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["sequences"] = count;
}
BENCHMARK(BM_FrameWithSequences)->Arg(200)->Unit(benchmark::kMicrosecond);

// Short tweens started and finished all the time: 100 new 0.15 s moves a frame.
void BM_FrameWithTweenChurn(benchmark::State& state) {
    Stage stage;
    std::vector<engine::Transform*> items = stage.Objects(1000);
    engine::Tweens::SetCapacity(1000, 0);
    std::size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            engine::Transform* item = items[next++ % items.size()];
            engine::Tweens::Kill(item);
            engine::Tweens::LocalMove(item, {0.0f, 0.25f * float(i % 8), 0.0f}, 0.15f)
                .SetEase(engine::Ease::Linear);
        }
        stage.Frame();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_FrameWithTweenChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
