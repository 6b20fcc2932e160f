#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsNative.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& center) {
    _center = center;
}

void BoxCollider::SetSize(const Vector3& size) {
    _size = glm::abs(size);
    MarkShapeDirty();
}

std::unique_ptr<ColliderShape> BoxCollider::BuildShape(const Vector3& lossyScale) const {
    const Vector3 half = glm::abs(_size * lossyScale) * 0.5f;
    auto shape = std::make_unique<ColliderShape>();
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    // Bullet keeps the margin inside the box, rounding its edges by that much; thin boxes (a
    // floor slab) get a thinner margin so they keep their thickness.
    box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
    shape->shape = std::move(box);
    return shape;
}

}  // namespace engine
