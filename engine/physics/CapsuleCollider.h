#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `Center`: `Height` from end to end along the `Direction` axis (the caps
// included), `Radius` across. A height below two radii makes a ball. The radius scales with the
// larger of the two cross axes, the height with the capsule's own axis.
class CapsuleCollider : public Collider {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    Axis Direction() const { return _direction; }
    void SetDirection(Axis direction);

protected:
    std::unique_ptr<ColliderShape> BuildShape(const Vector3& lossyScale) const override;
    Vector3 LocalCenter() const override { return _center; }

private:
    Vector3 _center{0.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
    Axis _direction = Axis::Y;
};

}  // namespace engine
