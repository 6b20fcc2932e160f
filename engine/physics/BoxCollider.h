#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `Size` around `Center`, both in the object's own frame (scaled with it).
class BoxCollider : public Collider {
public:
    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& center);
    Vector3 Size() const { return _size; }
    // Negative sizes are taken as their magnitude.
    void SetSize(const Vector3& size);

protected:
    std::unique_ptr<ColliderShape> BuildShape(const Vector3& lossyScale) const override;
    Vector3 LocalCenter() const override { return _center; }

private:
    Vector3 _center{0.0f};
    Vector3 _size{1.0f};
};

}  // namespace engine
