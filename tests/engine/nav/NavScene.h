#pragma once

// Small navigation scenes for the tests: floors, obstacles and agents on a running engine.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Core.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "tests/support/EngineTest.h"

namespace test {

class NavTest : public EngineTest {
protected:
    // A slab whose top is at `top`, centred on (x, z).
    engine::NavMeshSource* Floor(const std::string& name, float x, float z, float width, float depth,
                                 float top = 0.0f) {
        auto* object = engine::GameObject::Create(name);
        object->GetTransform()->SetPosition({x, top - 0.1f, z});
        auto* source = object->AddComponent<engine::NavMeshSource>();
        source->size = {width, 0.2f, depth};
        return source;
    }

    // An upright box standing on the floor at y = 0, turned `yaw` degrees.
    engine::NavMeshSource* Obstacle(const std::string& name, float x, float z, float width, float depth,
                                    float height = 1.0f, float yaw = 0.0f) {
        auto* object = engine::GameObject::Create(name);
        object->GetTransform()->SetPosition({x, height * 0.5f, z});
        object->GetTransform()->SetRotation(engine::AngleAxis(yaw, engine::Vec3::up));
        auto* source = object->AddComponent<engine::NavMeshSource>();
        source->area = engine::NavMeshSource::Area::Obstacle;
        source->size = {width, height, depth};
        return source;
    }

    engine::NavMeshAgent* Agent(const std::string& name, const engine::Vector3& position) {
        auto* object = engine::GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        return object->AddComponent<engine::NavMeshAgent>();
    }

    static engine::Vector3 Position(const engine::Component* component) {
        return component->GetTransform()->Position();
    }

    // Distance in the ground plane from a point to the footprint of a box turned `yaw` degrees
    // (0 inside).
    static float DistanceToFootprint(const engine::Vector3& p, float x, float z, float width, float depth,
                                     float yaw = 0.0f) {
        const engine::Vector3 local =
            engine::AngleAxis(-yaw, engine::Vec3::up) * (p - engine::Vector3(x, p.y, z));
        const float dx = std::max(std::abs(local.x) - width * 0.5f, 0.0f);
        const float dz = std::max(std::abs(local.z) - depth * 0.5f, 0.0f);
        return std::sqrt(dx * dx + dz * dz);
    }

    static float GroundDistance(const engine::Vector3& a, const engine::Vector3& b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    }

    // Runs frames, calling `watch` after each, until it returns true or `seconds` of game time
    // went by; the game time it took.
    template <class Watch>
    float RunUntil(float seconds, Watch watch) {
        const double start = engine->GameTime();
        while (engine->GameTime() - start < seconds) {
            RunFrames(1);
            if (watch()) break;
        }
        return static_cast<float>(engine->GameTime() - start);
    }
};

}  // namespace test
