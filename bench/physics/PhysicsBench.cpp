// What one physics step of a busy stage costs: the character walking among the loose items,
// twenty guests and four assistants moved by their Transforms, about sixty pieces of furniture.
// The step must stay well under a millisecond. Also the price of a ray, which first brings the
// physics up to date with the scene.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::GameObject;
using engine::Vector3;

struct Stage {
    Stage() {
        engine::EngineSettings settings;
        settings.clock = std::make_shared<engine::ManualClock>();
        engine = std::make_unique<engine::Engine>(settings);

        auto* floor = Place("floor", {0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
        // Furniture: beds, counters and walls on a loose grid.
        for (int i = 0; i < 60; ++i) {
            auto* piece = Place("furniture", {-18.0f + 6.0f * static_cast<float>(i % 7), 0.5f,
                                              -18.0f + 4.5f * static_cast<float>(i / 7)});
            piece->AddComponent<engine::BoxCollider>()->SetSize({1.5f, 1.0f, 2.0f});
        }
        // Loose items lying about, each in its own pick-up volume.
        for (int i = 0; i < 100; ++i) {
            auto* item = Place("item", {-9.0f + 2.0f * static_cast<float>(i % 10), 0.25f,
                                        -9.0f + 2.0f * static_cast<float>(i / 10)});
            item->SetTag("Collectable");
            auto* volume = item->AddComponent<engine::BoxCollider>();
            volume->SetSize({0.6f, 0.5f, 0.6f});
            volume->SetIsTrigger(true);
        }
        for (int i = 0; i < 24; ++i) {
            auto* walker = Place(i < 20 ? "guest" : "assistant", {0, 0.9f, 0});
            auto* capsule = walker->AddComponent<engine::CapsuleCollider>();
            capsule->SetRadius(0.3f);
            capsule->SetHeight(1.8f);
            walker->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
            if (i >= 20) AddFeeler(walker);
            walkers.push_back(walker);
        }
        character = Place("character", {0, 0.9f, 0});
        character->SetLayer(10);
        auto* capsule = character->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        capsule->SetFriction(0.0f);
        body = character->AddComponent<engine::Rigidbody>();
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        AddFeeler(character);

        world = &engine::PhysicsWorld::Get();
        for (int i = 0; i < 10; ++i) Step();
    }

    GameObject* Place(const char* name, const Vector3& position) {
        auto* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        return object;
    }

    static void AddFeeler(GameObject* owner) {
        auto* feeler = owner->AddComponent<engine::SphereCollider>();
        feeler->SetRadius(0.6f);
        feeler->SetIsTrigger(true);
    }

    // One physics step, with everybody moved on as the game would before it.
    void Step() {
        time += 0.02f;
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            const float phase = time * 0.3f + static_cast<float>(i) * 0.26f;
            const float radius = 4.0f + static_cast<float>(i % 4) * 3.0f;
            walkers[i]->GetTransform()->SetPosition(
                {radius * std::cos(phase), 0.9f, radius * std::sin(phase)});
        }
        body->SetVelocity({3.0f * std::cos(time * 0.5f), -1.5f, 3.0f * std::sin(time * 0.5f)});
        world->PhysicsStep(0.02f);
    }

    std::unique_ptr<engine::Engine> engine;
    engine::PhysicsWorld* world = nullptr;
    std::vector<GameObject*> walkers;
    GameObject* character = nullptr;
    engine::Rigidbody* body = nullptr;
    float time = 0.0f;
};

void BM_StageStep(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) stage.Step();
    state.counters["colliders"] = 1 + 60 + 100 + 24 + 4 + 2;
}
BENCHMARK(BM_StageStep)->Unit(benchmark::kMicrosecond);

void BM_StageRaycast(benchmark::State& state) {
    Stage stage;
    engine::RaycastHit hit;
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 8.0f ? -8.0f : x + 0.37f;
        benchmark::DoNotOptimize(engine::Physics::Raycast({x, 10.0f, 1.0f}, {0, -1, 0}, hit));
    }
}
BENCHMARK(BM_StageRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace
