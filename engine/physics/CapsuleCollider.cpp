/*
 * Builds a Bullet capsule from radius, height and axis with the object's scale baked in; setting
 * any of those three marks the shape dirty.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsNative.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& center) {
    // No dirty mark here: the centre is not part of the shape but comes in through LocalCenter()
    // when the shape is placed.
    _center = center;
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = std::abs(radius);
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float height) {
    _height = std::abs(height);
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(Axis direction) {
    _direction = direction;
    MarkShapeDirty();
}

std::unique_ptr<ColliderShape> CapsuleCollider::BuildShape(const Vector3& lossyScale) const {
    const Vector3 scale = glm::abs(lossyScale);
    const int axis = static_cast<int>(_direction);
    // The cross axes are found by wrapping round modulo 3. Radius 0.5, height 2, axis Y and scale
    // (1, 3, 2) give across 2, radius 1 and straight 6 - 2 = 4.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float radius = _radius * across;
    // Bullet measures the straight part between the two cap centres.
    const float straight = std::max(0.0f, _height * scale[axis] - 2.0f * radius);
    auto shape = std::make_unique<ColliderShape>();
    switch (_direction) {
        case Axis::X:
            shape->shape = std::make_unique<btCapsuleShapeX>(radius, straight);
            break;
        case Axis::Y:
            shape->shape = std::make_unique<btCapsuleShape>(radius, straight);
            break;
        case Axis::Z:
            shape->shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
            break;
    }
    return shape;
}

}  // namespace engine
