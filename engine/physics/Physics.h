#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Whether a query reports trigger volumes as well as solid colliders.
enum class QueryTriggerInteraction { Ignore, Collide };

// The physics settings and queries of the running engine. The first call installs the physics
// subsystem on Engine::Current() if it is not there yet, so game code never has to.
class Physics {
public:
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The collision matrix: whether objects on `layer1` and `layer2` pass through each other
    // (solid bodies) and ignore each other (trigger contacts). Symmetric; every pair collides
    // until the scene says otherwise. Layers outside 0..31 throw ArgumentOutOfRangeException
    // naming "layer1" or "layer2". A change takes effect at the next physics step.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);

    // The nearest collider along the ray from `origin` in `direction` (need not be unit length)
    // within `maxDistance`, on a layer of `layerMask`. The scene is brought up to date first, so
    // a collider moved this frame is found where it is now. A zero direction hits nothing.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, std::uint32_t layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        std::uint32_t layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // The nearest collider that a sphere of `radius` meets when moved from `origin` along
    // `direction` within `maxDistance`; hit.distance is how far the sphere's centre got, and
    // hit.point the point of contact. A collider the sphere already touches or overlaps where it
    // starts is met at distance 0. A zero direction hits nothing.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, std::uint32_t layerMask = AllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // The same for a capsule whose end spheres are centred on `point1` and `point2`.
    static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                            const Vector3& direction, RaycastHit& hit, float maxDistance = Infinity,
                            std::uint32_t layerMask = AllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Every collider touching or inside the sphere, on a layer of `layerMask`, in the order the
    // colliders were created.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, std::uint32_t layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // The layer mask of one layer, for the queries above.
    static std::uint32_t LayerBit(int layer);
};

}  // namespace engine
