#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/physics/Physics.h"

class btConvexShape;

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
struct PhysicsWorldImpl;

// The physics of one engine, as a subsystem: the Bullet worlds, the collision matrix and the
// trigger contacts. Each physics step it
//   1. brings Bullet in line with the scene (what was switched on or off, moved by its
//      Transform, re-parented, re-layered, re-shaped);
//   2. runs exactly one simulation step of the fixed step;
//   3. writes the dynamic bodies' poses back to their Transforms;
//   4. finds the trigger overlaps and delivers Exit, then Enter / Stay, per pair of colliders.
// Game code reaches it through Physics and the components; Get() installs it on first use.
class PhysicsWorld final : public Subsystem {
public:
    static constexpr SubsystemSlot kSlot = SubsystemSlot::Physics;

    PhysicsWorld();
    ~PhysicsWorld() override;

    // The physics of the running engine, added to it if it has none yet.
    static PhysicsWorld& Get();
    // The physics of the running engine, or none (no engine, or no physics yet).
    static PhysicsWorld* Find();

    void PhysicsStep(float fixedDeltaTime) override;
    // Which body a collider belongs to is worked out again after a move in the hierarchy.
    void OnParentChanged(GameObject& object) override;

    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    Vector3 Gravity() const;
    void SetGravity(const Vector3& gravity);

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 std::uint32_t layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                                         QueryTriggerInteraction triggers);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                    float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers);
    bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                     RaycastHit* hit, float maxDistance, std::uint32_t layerMask,
                     QueryTriggerInteraction triggers);

private:
    friend class Collider;

    // The nearest collider that `shape`, turned by `rotation`, meets moving from `origin`.
    bool Sweep(const btConvexShape& shape, const Vector3& origin, const Quaternion& rotation,
               const Vector3& direction, RaycastHit* hit, float maxDistance, std::uint32_t layerMask,
               QueryTriggerInteraction triggers);

    friend class Rigidbody;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);

    std::unique_ptr<PhysicsWorldImpl> _impl;
};

}  // namespace engine
