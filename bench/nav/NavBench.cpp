// Navigation costs on a stage-sized scene: a 40 x 40 m floor with 60 box obstacles.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"

namespace {

using engine::Vector3;

// A running engine on a manual clock holding the stage.
struct Stage {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> engine;

    Stage() {
        engine::EngineSettings settings;
        settings.clock = clock;
        engine = std::make_unique<engine::Engine>(settings);

        auto* floor = engine::GameObject::Create("floor");
        floor->GetTransform()->SetPosition({0, -0.1f, 0});
        floor->AddComponent<engine::NavMeshSource>()->size = {40, 0.2f, 40};
        // Ten columns by six rows of crates, beds and shelves of mixed sizes and turns.
        for (int column = 0; column < 10; ++column) {
            for (int row = 0; row < 6; ++row) {
                auto* object = engine::GameObject::Create("obstacle");
                object->GetTransform()->SetPosition({-18.0f + 4.0f * column, 0.5f, -15.0f + 6.0f * row});
                object->GetTransform()->SetRotation(
                    engine::AngleAxis(15.0f * static_cast<float>((column + row) % 4), engine::Vec3::up));
                auto* source = object->AddComponent<engine::NavMeshSource>();
                source->area = engine::NavMeshSource::Area::Obstacle;
                source->size = {1.0f + 0.5f * static_cast<float>((column * 7 + row * 3) % 4), 1.0f,
                                1.0f + 0.5f * static_cast<float>((column * 3 + row * 5) % 3)};
            }
        }
    }

    void Frame() {
        clock->Advance(1.0 / 60.0);
        engine->RunFrame();
    }
};

// The argument is the cell size in centimetres (the default settings use 10).
void BuildStageMesh(benchmark::State& state) {
    Stage stage;
    engine::NavMeshSettings settings;
    settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
    engine::NavMesh::SetSettings(settings);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::NavMesh::Rebuild());
    }
    state.counters["polygons"] = static_cast<double>(engine::NavMesh::PolygonCount());
}
BENCHMARK(BuildStageMesh)->Arg(10)->Arg(15)->Arg(20)->Unit(benchmark::kMillisecond);

// One frame of a stage with six agents walking between far corners of the floor; the frame is
// all but the crowd's update and the agents' transforms.
void CrowdUpdateSixAgents(benchmark::State& state) {
    Stage stage;
    const std::vector<Vector3> corners = {{-19, 0, -18}, {19, 0, 18}, {19, 0, -18}, {-19, 0, 18}};
    std::vector<engine::NavMeshAgent*> agents;
    std::vector<std::size_t> legs;
    for (int i = 0; i < 6; ++i) {
        auto* object = engine::GameObject::Create("assistant " + std::to_string(i));
        object->GetTransform()->SetPosition({-16.0f + 6.0f * i, 0, -18.0f});
        agents.push_back(object->AddComponent<engine::NavMeshAgent>());
        legs.push_back(static_cast<std::size_t>(i));
        agents.back()->SetDestination(corners[legs.back() % corners.size()]);
    }
    stage.Frame();
    for (auto _ : state) {
        stage.Frame();
        state.PauseTiming();
        for (std::size_t i = 0; i < agents.size(); ++i) {
            if (!agents[i]->HasArrived()) continue;
            agents[i]->SetDestination(corners[++legs[i] % corners.size()]);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(CrowdUpdateSixAgents)->Unit(benchmark::kMicrosecond);

}  // namespace
