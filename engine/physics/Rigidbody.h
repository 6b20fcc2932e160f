#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
struct RigidbodyNative;

// Axes a body may not move along or turn about (world axes). Frozen axes keep their value
// exactly through every step, whatever velocity the game sets.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<std::uint32_t>(a) &
                                             static_cast<std::uint32_t>(RigidbodyConstraints::FreezeAll));
}
// True when every flag of `flags` is set in `value`.
constexpr bool HasConstraints(RigidbodyConstraints value, RigidbodyConstraints flags) {
    return (value & flags) == flags;
}

// Puts its object under the physics. A dynamic body is moved by the simulation (gravity, its
// velocity, contacts) and its pose is written back to the Transform after every step; a
// kinematic body follows its Transform (or MovePosition) and pushes dynamic bodies out of the way.
// Either way, a Transform the game moves between steps moves the body there. The body's shape
// is every solid collider on its object and below it (down to another Rigidbody). A body that
// is switched off takes no part, and its colliders count as static ones.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // World units per second; frozen axes read 0.
    Vector3 Velocity() const { return _velocity; }
    void SetVelocity(const Vector3& velocity) { _velocity = velocity; }
    // Radians per second about the world axes.
    Vector3 AngularVelocity() const { return _angularVelocity; }
    void SetAngularVelocity(const Vector3& angularVelocity) { _angularVelocity = angularVelocity; }

    float Mass() const { return _mass; }
    // Must be above 0; anything else is logged and ignored.
    void SetMass(float mass);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool isKinematic) { _isKinematic = isKinematic; }
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity) { _useGravity = useGravity; }
    // Slowing per second: each step the velocity is divided by (1 + drag x step).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag);

    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints) { _constraints = constraints; }

    // Moves the body to the pose at the next physics step: a kinematic body sweeps there (and
    // pushes what is in the way), a dynamic one is put there. The Transform follows after the step.
    void MovePosition(const Vector3& position) { _targetPosition = position; }
    void MoveRotation(const Quaternion& rotation) { _targetRotation = rotation; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;

    Vector3 _velocity{0.0f};
    Vector3 _angularVelocity{0.0f};
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _isKinematic = false;
    bool _useGravity = true;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    std::optional<Vector3> _targetPosition;
    std::optional<Quaternion> _targetRotation;

    std::uint64_t _creationIndex;
    PhysicsWorld* _world = nullptr;  // set while registered
    std::unique_ptr<RigidbodyNative> _native;
};

}  // namespace engine
