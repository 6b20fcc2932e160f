#pragma once

// Shared pieces of the physics tests: an engine whose frames are exactly one physics step long,
// small builders for colliders and bodies, and a component that writes down the trigger
// contacts its object hears.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "tests/support/EngineTest.h"

namespace test {

// Writes "Phase(other)" for every trigger contact of its object, into its own list and, with
// its label in front, into a journal shared by the scene (to see the order across objects).
class ContactProbe : public engine::Component {
public:
    ContactProbe(Journal& journal, std::string label) : _journal(journal), _label(std::move(label)) {}

    std::vector<std::string> heard;
    std::vector<engine::Collider*> others;
    // Runs after an event is written down.
    std::function<void(engine::TriggerPhase, engine::Collider&)> onContact;

protected:
    void OnTriggerEnter(engine::Collider& other) override {
        Note(engine::TriggerPhase::Enter, "Enter", other);
    }
    void OnTriggerStay(engine::Collider& other) override { Note(engine::TriggerPhase::Stay, "Stay", other); }
    void OnTriggerExit(engine::Collider& other) override { Note(engine::TriggerPhase::Exit, "Exit", other); }

private:
    void Note(engine::TriggerPhase phase, const char* name, engine::Collider& other) {
        const std::string event = std::string(name) + "(" + other.Name() + ")";
        heard.push_back(event);
        others.push_back(&other);
        _journal.Mark(_label + "." + event);
        if (onContact) onContact(phase, other);
    }

    Journal& _journal;
    std::string _label;
};

// Sets a body's velocity (or moves its Transform) before every physics step, as game code does.
class FixedDriver : public engine::Component {
public:
    std::function<void(FixedDriver&)> step;
    int steps = 0;

protected:
    void FixedUpdate() override {
        ++steps;
        if (step) step(*this);
    }
};

class PhysicsFixture : public EngineTest {
protected:
    static constexpr double kStep = 0.02;

    // One physics step per frame.
    void RunSteps(int count) { RunFrames(count, kStep); }

    engine::GameObject* Make(const std::string& name, const engine::Vector3& position) {
        auto* object = engine::GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        return object;
    }

    engine::BoxCollider* AddBox(engine::GameObject* object, const engine::Vector3& size,
                                bool trigger = false) {
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }

    engine::SphereCollider* AddSphere(engine::GameObject* object, float radius, bool trigger = false) {
        auto* sphere = object->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetIsTrigger(trigger);
        return sphere;
    }

    engine::Rigidbody* AddBody(engine::GameObject* object, bool kinematic, bool gravity = false) {
        auto* body = object->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(kinematic);
        body->SetUseGravity(gravity);
        return body;
    }

    ContactProbe* Probe(engine::GameObject* object) {
        return object->AddComponent<ContactProbe>(journal, object->Name());
    }

    FixedDriver* Drive(engine::GameObject* object, std::function<void(FixedDriver&)> step) {
        auto* driver = object->AddComponent<FixedDriver>();
        driver->step = std::move(step);
        return driver;
    }

    // Moves the object's Transform along x by `perStep` before every physics step.
    FixedDriver* SlideTransform(engine::GameObject* object, float perStep) {
        return Drive(object, [perStep](FixedDriver& self) {
            auto* transform = self.GetTransform();
            transform->SetPosition(transform->Position() + engine::Vector3(perStep, 0.0f, 0.0f));
        });
    }
};

// A flat square of two triangles at height 0, `half` to each side, facing up (or down).
inline std::shared_ptr<engine::Mesh> Quad(float half, bool facingDown = false) {
    auto mesh = std::make_shared<engine::Mesh>("quad");
    mesh->SetVertices({{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}});
    std::vector<std::uint32_t> up{0, 1, 2, 0, 2, 3};
    if (facingDown) std::reverse(up.begin(), up.end());
    mesh->SetTriangles(up);
    return mesh;
}

// A closed box of twelve triangles, `half` to each side, faces out (or turned in, as a room
// made from a box model is).
inline std::shared_ptr<engine::Mesh> Room(float half, bool facingIn) {
    auto mesh = std::make_shared<engine::Mesh>("room");
    std::vector<engine::Vector3> corners;
    for (int i = 0; i < 8; ++i) {
        corners.emplace_back(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half);
    }
    mesh->SetVertices(corners);
    // Outward winding, two triangles per face.
    std::vector<std::uint32_t> triangles{0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                         2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    if (facingIn) std::reverse(triangles.begin(), triangles.end());
    mesh->SetTriangles(triangles);
    return mesh;
}

using Heard = std::vector<std::string>;

}  // namespace test
