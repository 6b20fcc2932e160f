/*
 * Gives the physics a ball whose radius follows the largest axis of the object's scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsNative.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& center) {
    _center = center;
}

void SphereCollider::SetRadius(float radius) {
    _radius = std::abs(radius);
    MarkShapeDirty();
}

std::unique_ptr<ColliderShape> SphereCollider::BuildShape(const Vector3& lossyScale) const {
    const Vector3 scale = glm::abs(lossyScale);
    auto shape = std::make_unique<ColliderShape>();
    // The scale is made positive first: a radius of 0.5 at scale (-3, 1, 2) gives 1.5.
    shape->shape = std::make_unique<btSphereShape>(_radius * std::max({scale.x, scale.y, scale.z}));
    return shape;
}

}  // namespace engine
