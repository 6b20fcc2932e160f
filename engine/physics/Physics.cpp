/*
 * Gives game code static access to the physics of the running engine. Apart from LayerBit, each
 * function fetches the world through PhysicsWorld::Get() on every call and keeps nothing itself,
 * so a change of engine leaves no stale pointer here. The hit reference of a query is handed on as
 * a pointer, which lets one world function serve callers with and without a hit.
 */
#include "engine/physics/Physics.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorld::Get().GetIgnoreLayerCollision(layer1, layer2);
}

Vector3 Physics::Gravity() {
    return PhysicsWorld::Get().Gravity();
}

void Physics::SetGravity(const Vector3& gravity) {
    PhysicsWorld::Get().SetGravity(gravity);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    // The null pointer tells the world's Raycast that the caller wants only the yes or no, not the
    // details of the hit.
    return PhysicsWorld::Get().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance,
                          std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().CapsuleCast(point1, point2, radius, direction, &hit, maxDistance, layerMask,
                                           triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, std::uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().OverlapSphere(center, radius, layerMask, triggers);
}

std::uint32_t Physics::LayerBit(int layer) {
    // The check has to come before the shift, because shifting a 32-bit value by a negative count
    // or by 32 and more is undefined in C++.
    if (layer < 0 || layer > 31) {
        throw ArgumentOutOfRangeException("layer",
                                          "physics layers are 0 to 31, got " + std::to_string(layer));
    }
    // Layer 3 gives 8, and layers 0 and 3 joined with | give 9. The literal is unsigned so that
    // layer 31 yields the top bit as a plain positive value.
    return 1u << layer;
}

}  // namespace engine
