/*
 * Ties a body to the physics world while its component is enabled: OnEnable registers it, and
 * disabling, destroying or destructing it unregisters it if a world still holds it. The setters
 * only store values, kept in range.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/physics/PhysicsNative.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

std::uint64_t g_nextBodyIndex = 1;
[[maybe_unused]] const bool kCounterRegistered =
    ProcessState::Register({"Rigidbody creation index", ProcessState::Kind::Counter,
                            [] { return "next " + std::to_string(g_nextBodyIndex); }, nullptr});

}  // namespace

Rigidbody::Rigidbody() : _creationIndex(g_nextBodyIndex++), _native(std::make_unique<RigidbodyNative>()) {}

Rigidbody::~Rigidbody() {
    if (_world) _world->Unregister(*this);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated test so that NaN, for which mass > 0 is false, is refused together with
    // 0 and negatives; infinity needs the second test.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Warning("physics", "the mass of the Rigidbody on '" + Name() + "' must be above 0, got " +
                                    std::to_string(mass) + "; kept at " + std::to_string(_mass));
        return;
    }
    _mass = mass;
}

void Rigidbody::SetDrag(float drag) {
    // Negative and NaN drags become 0.
    _drag = drag > 0.0f ? drag : 0.0f;
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    _angularDrag = angularDrag > 0.0f ? angularDrag : 0.0f;
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().Register(*this);
}

void Rigidbody::OnDisable() {
    if (_world) _world->Unregister(*this);
}

void Rigidbody::OnDestroy() {
    if (_world) _world->Unregister(*this);
}

}  // namespace engine
