/*
 * Stores placement relative to the parent and derives world placement by walking up the parent
 * links. World setters do the reverse: they convert the wanted value through the parent's current
 * world placement and store the local result. The tree is held twice, as a parent pointer and as
 * the parent's ordered child list, and the two must change together. Reparenting also passes the
 * new parent's active state to the engine, which may then have to refresh the object.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Divides axis by axis and gives 0 for a zero divisor, so a flattened parent axis does not put
// infinity or NaN into the local scale.
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    auto divide = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {divide(a.x, b.x), divide(a.y, b.y), divide(a.z, b.z)};
}

}  // namespace

void Transform::SetLocalRotation(const Quaternion& rotation) {
    // Kept at unit length because the rotation is multiplied down the hierarchy and turned into
    // matrices, where another length would distort the result.
    _localRotation = glm::normalize(rotation);
}

Vector3 Transform::LocalEulerAngles() const {
    return engine::EulerAngles(_localRotation);
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    _localRotation = Euler(degrees);
}

Vector3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vector3& position) {
    // Goes through the inverse of the parent's full matrix, so the parent's position, rotation and
    // scale are all undone.
    _localPosition = _parent ? _parent->InverseTransformPoint(position) : position;
}

Quaternion Transform::Rotation() const {
    return _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    Quaternion unit = glm::normalize(rotation);
    // World rotation is parent times local, so the parent's inverse goes on the left. With the
    // parent turned 90 degrees about an axis and 120 wanted about the same axis, 30 is stored.
    _localRotation = _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * unit) : unit;
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::EulerAngles() const {
    return engine::EulerAngles(Rotation());
}

void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Euler(degrees));
}

Vector3 Transform::LossyScale() const {
    // Multiplied per axis: a parent scale of (2, 2, 2) and a local scale of (1, 3, 1) give (2, 6,
    // 2).
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

Vector3 Transform::Forward() const {
    return Rotation() * Vec3::forward;
}
Vector3 Transform::Right() const {
    return Rotation() * Vec3::right;
}
Vector3 Transform::Up() const {
    return Rotation() * Vec3::up;
}

void Transform::SetForward(const Vector3& direction) {
    SetRotation(LookRotation(direction, Vec3::up));
}

// Unlinks both sides and keeps the order of the remaining siblings. The local values are
// untouched, so the caller decides whether the world placement is kept.
void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // A loop in the hierarchy would make every walk up the parents endless.
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Log::Error("core",
                   "cannot put '" + Name() + "' under '" + parent->Name() + "', which lies inside it");
        return;
    }
    GameObject& object = *GetGameObject();
    // Nothing is moved out of or into an object that is being destroyed; the call returns without
    // a log entry.
    if (object._destroying || (parent && parent->GetGameObject()->_destroying)) return;

    // Read before the links change, since these values are worked out through the old parent.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    DetachFromParent();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    if (worldPositionStays) {
        // These convert through _parent, so the new link must already be in place. World x 10
        // under an unrotated, unscaled parent at x 4 becomes local x 6.
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        _localScale = parent ? SafeDivide(worldScale, parent->LossyScale()) : worldScale;
    }

    // The root level counts as active, so an object moved there depends on its own flag alone.
    const bool parentActive = parent ? parent->GetGameObject()->ActiveInHierarchy() : true;
    // Taken before the flags are updated, so that Refresh runs only when the move really switched
    // the object on or off.
    const bool before = object.ActiveInHierarchy();
    Engine& engine = object.GetEngine();
    engine.UpdateHierarchyFlags(object, parentActive);
    if (before != object.ActiveInHierarchy()) engine.Refresh(object);
}

Transform* Transform::Root() {
    Transform* at = this;
    while (at->_parent) at = at->_parent;
    return at;
}

Transform* Transform::GetChild(int index) const {
    // Checked while still signed; a negative index cast to size_t would become a huge one.
    if (index < 0 || index >= ChildCount()) {
        throw ArgumentOutOfRangeException("index", "'" + Name() + "' has " + std::to_string(ChildCount()) +
                                                       " children, asked for " + std::to_string(index));
    }
    return _children[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : _children) {
        if (child->Name() == name) return child;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    // Taken out first, so the index counts places among the other siblings. Moving A to 1 in A, B,
    // C leaves B, C and then gives B, A, C; an index of 5 is cut to 2, the end.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this object, so it counts as its own child, which SetParent's loop check
    // also covers. A null ancestor gives false.
    for (const Transform* at = this; at; at = at->_parent) {
        if (at == ancestor) return true;
    }
    return false;
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 direction = worldPoint - Position();
    // The limit is a squared length, so it stands for a distance of 1e-6.
    if (SqrMagnitude(direction) < 1e-12f) return;  // looking at itself: keep the rotation
    SetRotation(LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.Position(), worldUp);
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    Quaternion turn = Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // A turn multiplied on the right acts about the object's own axes; on the left, as in the
        // other branch, about the world's.
        _localRotation = glm::normalize(_localRotation * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    Quaternion turn = AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        _localRotation = glm::normalize(_localRotation * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    // Self turns the offset with the object but does not scale it, so the distance moved is in
    // world units either way.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    // Read from right to left: scale, then rotate, then move. Unrotated, with scale 2 and position
    // 5 on an axis, local 1 lands at 7.
    Matrix4x4 local = glm::translate(Matrix4x4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(Matrix4x4(1.0f), _localScale);
    return _parent ? _parent->LocalToWorldMatrix() * local : local;
}

Matrix4x4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
    // The fourth component 1 lets the matrix's translation apply; the vector versions pass 0 to
    // leave it out.
    return Vector3(LocalToWorldMatrix() * Vector4(localPoint, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    return Vector3(WorldToLocalMatrix() * Vector4(worldPoint, 1.0f));
}

Vector3 Transform::TransformDirection(const Vector3& localDirection) const {
    return Rotation() * localDirection;
}

Vector3 Transform::InverseTransformDirection(const Vector3& worldDirection) const {
    return glm::inverse(Rotation()) * worldDirection;
}

Vector3 Transform::TransformVector(const Vector3& localVector) const {
    return Vector3(LocalToWorldMatrix() * Vector4(localVector, 0.0f));
}

Vector3 Transform::InverseTransformVector(const Vector3& worldVector) const {
    return Vector3(WorldToLocalMatrix() * Vector4(worldVector, 0.0f));
}

}  // namespace engine
