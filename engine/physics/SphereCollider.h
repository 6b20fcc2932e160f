#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A ball of `Radius` around `Center`. Under a non-uniform scale the ball takes the largest axis.
class SphereCollider : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<ColliderShape> BuildShape(const Vector3& lossyScale) const override;
    Vector3 LocalCenter() const override { return _center; }

private:
    Vector3 _center{0.0f};
    float _radius = 0.5f;
};

}  // namespace engine
