#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Placement of a game object and its place in the hierarchy. Local values are stored; world
// values are worked out through the parents when asked, so they are never stale.
class Transform final : public Component {
public:
    Transform() = default;

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& position) { _localPosition = position; }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale) { _localScale = scale; }
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    // The product of the scales down the hierarchy (exact for the axis-aligned scales we use).
    Vector3 LossyScale() const;

    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;
    // Turns the object so that its forward points along `direction` (world).
    void SetForward(const Vector3& direction);

    Transform* Parent() const { return _parent; }
    // Moves this object under `parent` (none: to the root), last among its children. With
    // `worldPositionStays` the object keeps its world placement; without it the local values
    // stay and the world placement follows the new parent. A parent inside this object's own
    // subtree is refused with an error in the log.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();

    int ChildCount() const { return static_cast<int>(_children.size()); }
    // The child at `index`; an index outside [0, ChildCount) throws ArgumentOutOfRangeException.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    // The first direct child with this name, or none.
    Transform* Find(std::string_view name) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* ancestor) const;

    // Turns the object so its forward points at `worldPoint`, with its up towards `worldUp`.
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vec3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vec3::up);
    // Rotates by Euler angles (degrees) about the object's own axes or the world's.
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);

    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& localPoint) const;
    Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
    // Directions turn with the rotation only; vectors are rotated and scaled.
    Vector3 TransformDirection(const Vector3& localDirection) const;
    Vector3 InverseTransformDirection(const Vector3& worldDirection) const;
    Vector3 TransformVector(const Vector3& localVector) const;
    Vector3 InverseTransformVector(const Vector3& worldVector) const;

private:
    friend class Engine;
    friend class GameObject;

    void DetachFromParent();

    Vector3 _localPosition{0.0f};
    Quaternion _localRotation = QuaternionIdentity();
    Vector3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};

}  // namespace engine
