#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;

// What a ray met first: the collider, where, the surface normal there and how far along the ray.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;

    // The body the hit collider belongs to, or none for a static collider.
    Rigidbody* GetRigidbody() const;
};

}  // namespace engine
