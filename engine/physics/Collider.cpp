/*
 * Keeps a collider registered with the physics world while it is enabled, and works out its body
 * and bounds from the Transform hierarchy. OnEnable registers it; OnDisable, OnDestroy and the
 * destructor each unregister it only if _world is still set, so they may follow one another.
 * GetBounds borrows the shape in _native while that is current.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsNative.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Creation order of the physics components; only ever compared, so one counter for the whole
// program is enough.
std::uint64_t g_nextCreationIndex = 1;
[[maybe_unused]] const bool kCounterRegistered =
    ProcessState::Register({"Collider creation index", ProcessState::Kind::Counter,
                            [] { return "next " + std::to_string(g_nextCreationIndex); }, nullptr});

}  // namespace

// ColliderNative is an incomplete type in the header, so the constructor and destructor have to be
// defined here.
Collider::Collider() : _creationIndex(g_nextCreationIndex++), _native(std::make_unique<ColliderNative>()) {}

Collider::~Collider() {
    if (_world) _world->Unregister(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
    _isTrigger = isTrigger;
}

void Collider::SetFriction(float friction) {
    // With 0 as the first argument a NaN also becomes 0; there is no upper limit.
    _friction = std::max(0.0f, friction);
}

void Collider::SetBounciness(float bounciness) {
    _bounciness = std::clamp(bounciness, 0.0f, 1.0f);
}

Rigidbody* Collider::AttachedRigidbody() const {
    for (const Transform* at = GetTransform(); at; at = at->Parent()) {
        if (auto* body = at->GetGameObject()->GetComponent<Rigidbody>()) {
            // The nearest body decides even when it is switched off: the search does not go on to
            // one higher up.
            return body->IsActiveAndEnabled() ? body : nullptr;
        }
    }
    return nullptr;
}

Bounds Collider::GetBounds() const {
    const Pose pose = PoseRelativeTo(*GetTransform(), nullptr);
    if (!IsActiveAndEnabled()) return Bounds(pose.position, Vec3::zero);

    // Use the shape the physics holds when it is current; otherwise make one just for this.
    std::unique_ptr<ColliderShape> scratch;
    const ColliderShape* shape = _native->shape.get();
    if (!shape || _shapeDirty || _native->builtScale != pose.scale ||
        _native->builtSourceVersion != ShapeSourceVersion()) {
        // The temporary shape is not stored and _shapeDirty stays as it was, so the physics still
        // does its own rebuild.
        scratch = BuildShape(pose.scale);
        shape = scratch.get();
    }
    // The shape is already scaled but the centre is not: a centre of (1, 0, 0) at scale 2 lies 2
    // units along the object's rotated X axis.
    btTransform placement(ToBullet(pose.rotation),
                          ToBullet(pose.position + pose.rotation * (LocalCenter() * pose.scale)));
    btVector3 min, max;
    shape->shape->getAabb(placement, min, max);
    Bounds bounds;
    bounds.SetMinMax(FromBullet(min), FromBullet(max));
    return bounds;
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Register(*this);
}

void Collider::OnDisable() {
    if (_world) _world->Unregister(*this);
}

void Collider::OnDestroy() {
    if (_world) _world->Unregister(*this);
}

Rigidbody* RaycastHit::GetRigidbody() const {
    return collider ? collider->AttachedRigidbody() : nullptr;
}

}  // namespace engine
