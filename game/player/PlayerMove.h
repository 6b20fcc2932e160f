#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Rigidbody;
class Transform;
}  // namespace engine

class Climb;
class Joystick;

// The character's locomotion. A drag anywhere on the screen steers it: where the finger lands
// becomes the joystick's centre, the finger's offset from there gives the direction (turned
// from the camera's view) and the speed (up to `speed` at `maxSwipeDistance`). The move vector
// drives the rigid body in the physics step; on a Climb volume the character walks its steps
// instead; a Bridge moves the character to its own physics layer. Player turns and animates
// the character from GetMoveVector().
class PlayerMove : public engine::Component {
public:
    // The character's physics layers: on the ground, and while it touches a bridge.
    static constexpr int GroundLayer = 10;
    static constexpr int BridgeLayer = 11;

    // Full-deflection speed in world units per second; the move-speed grade sets it.
    float speed = 4.0f;
    // Drag length, in viewport units, that gives the full speed.
    float maxSwipeDistance = 0.15f;
    Joystick* joystick = nullptr;

    // World units per second; zero while not dragging or while input is refused.
    engine::Vector3 GetMoveVector() const;
    engine::Vector3 GetVelocity() const;
    void SetSpeed(float value) { speed = value; }
    // Accepts or refuses the player's input (panels, camera focus, stumbling). Refusing ends a
    // drag at once; accepting again waits for a new press. This is not the component's own
    // switch: the character keeps moving under the physics while input is refused.
    void SetEnabled(bool isEnabled) { _enabled = isEnabled; }
    bool InputEnabled() const { return _enabled; }
    // Standing still: neither moving nor being steered faster than `threshold`.
    bool IsSlowerThan(float threshold) const;
    bool IsFasterThan(float threshold) const { return !IsSlowerThan(threshold); }
    // A jump of height 2 to `jumppPosition` in 1 s; `onComplete` (if any) runs at the landing.
    void EscapeJump(const engine::Vector3& jumppPosition, std::function<void()> onComplete = {});

    bool Climbing() const { return _climbing; }
    bool Jump() const { return _jump; }
    // The facing while climbing: the climb volume's parent's angles.
    engine::Vector3 ClimbingAngles() const { return _climbingAngles; }

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Vector2 PointerViewportPosition() const;
    void ClimbUp();
    void ClimbDown();
    void MoveToStep(bool endsAtTop);

    engine::Transform* _transform = nullptr;
    engine::Rigidbody* _rigidbody = nullptr;
    engine::Camera* _camera = nullptr;
    engine::Vector2 _dragStartMousePosition{0.0f};
    engine::Vector2 _mousePosition{0.0f};
    bool _dragging = false;
    engine::Ref<Climb> _climbScript;
    bool _climbing = false;
    bool _jump = false;
    bool _nowClimbing = false;
    int _climbstep = 0;
    engine::Vector3 _climbingAngles{0.0f};
    bool _enabled = true;
    engine::Vector3 _forward{0.0f, 0.0f, 1.0f};
};
