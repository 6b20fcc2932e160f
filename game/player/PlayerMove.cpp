/*
 * Turns a pointer drag into a velocity for the character's body, or into tweened steps while it is
 * on a climb volume. Update handles press and release, the body's constraints and the joystick's
 * display; FixedUpdate samples the held pointer and acts on the result of GetMoveVector. _dragging
 * and _enabled together gate steering. _climbing lasts for the whole climb and brings the body's
 * own velocity to rest, while _nowClimbing covers a single step's tween and keeps a second one
 * from starting over it.
 */
#include "game/player/PlayerMove.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/core/Helper.h"
#include "game/player/Climb.h"
#include "game/player/Joystick.h"

namespace {

using engine::RigidbodyConstraints;
using engine::Vector2;
using engine::Vector3;

// Locomotion closes 40 % of the gap to the target velocity every 1/100 s.
constexpr float kVelocityCoefficient = 0.4f;
constexpr float kGraduallyBaseTime = 0.01f;
// The character is always pressed to the ground at this speed while it walks.
constexpr float kDownForce = 1.5f;
// How far the move vector must point along z to take a step on a climb volume.
constexpr float kClimbThreshold = 0.1f;
constexpr float kClimbStepTime = 0.2f;

}  // namespace

void PlayerMove::Start() {
    _transform = GetTransform();
    _rigidbody = GetComponent<engine::Rigidbody>();
    _camera = engine::Camera::Main();
    // Taken once: the mapping of drag to direction assumes the camera keeps its heading.
    Vector3 forward = _camera ? _camera->GetTransform()->Forward() : engine::Vec3::forward;
    forward.y = 0.0f;
    // A camera looking straight down leaves nothing after flattening, and normalising a zero
    // vector has no valid result, so the default forward stands in.
    _forward = engine::SqrMagnitude(forward) > 0.0f ? engine::Normalized(forward) : engine::Vec3::forward;
}

// Viewport units make a drag's length independent of the resolution. Without a camera the pixels
// are divided by the screen size: x = 250 on a screen 1000 wide gives 0.25.
Vector2 PlayerMove::PointerViewportPosition() const {
    const Vector2 pixels = engine::Input::MousePosition();
    if (_camera) {
        const Vector3 viewport = _camera->ScreenToViewportPoint(Vector3(pixels, 0.0f));
        return Vector2(viewport.x, viewport.y);
    }
    return pixels /
           Vector2(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
}

void PlayerMove::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        _dragging = true;
        // Frees the height that a release froze, so the downward speed set in FixedUpdate can act
        // again.
        if (_rigidbody) _rigidbody->SetConstraints(RigidbodyConstraints::FreezeRotation);
        // Both points start equal, so a press alone has zero length and moves nothing until a
        // physics step samples a new position.
        _dragStartMousePosition = _mousePosition = PointerViewportPosition();
        if (joystick) {
            joystick->SetVisible(true);
            joystick->SetOuterPosition(_dragStartMousePosition);
        }
    }
    if (engine::Input::GetMouseButton(0) && joystick) joystick->SetVisible(_enabled);
    // Also taken on each frame while input is refused, which cancels a press made in the same
    // frame: the drag begun above ends here before it can steer.
    if (engine::Input::GetMouseButtonUp(0) || !_enabled) {
        // Not steered: the height is held so the character neither sinks nor drifts up.
        _dragging = false;
        if (_rigidbody) {
            _rigidbody->SetConstraints(RigidbodyConstraints::FreezeRotation |
                                       RigidbodyConstraints::FreezePositionY);
        }
        if (joystick) joystick->SetVisible(false);
    }

    if (joystick) {
        const Vector3 move = GetMoveVector();
        const Vector2 offset = _mousePosition - _dragStartMousePosition;
        const float length = glm::length(offset);
        const Vector2 direction = length > 0.0f ? offset / length : Vector2(0.0f);
        // Dividing by speed brings the knob back to a 0 to 1 range, whatever the speed grade. Its
        // direction comes from the raw screen offset, not from the move vector, which is already
        // turned to the camera's heading.
        const float deflection = speed > 0.0f ? glm::length(move) / speed : 0.0f;
        joystick->SetInnerPosition(direction * deflection);
    }
}

void PlayerMove::FixedUpdate() {
    // The finger is sampled here and at the press only.
    if (engine::Input::GetMouseButton(0)) _mousePosition = PointerViewportPosition();
    const Vector3 move = GetMoveVector();

    if (_rigidbody) {
        // During a climb the tween moves the character, so the body is brought to rest, without
        // the downward press, rather than pulling against it.
        const Vector3 target = _climbing ? Vector3(0.0f) : Vector3(move.x, -kDownForce, move.z);
        const Vector3 velocity = _rigidbody->Velocity();
        const float dt = engine::Time::DeltaTime();
        _rigidbody->SetVelocity(
            Vector3(Helper::Gradually(dt, kVelocityCoefficient, kGraduallyBaseTime, velocity.x, target.x),
                    Helper::Gradually(dt, kVelocityCoefficient, kGraduallyBaseTime, velocity.y, target.y),
                    Helper::Gradually(dt, kVelocityCoefficient, kGraduallyBaseTime, velocity.z, target.z)));
    }

    // Starts at most one step per physics step, and none while a step's tween still runs. The sign
    // of the world z of the move vector picks the direction, so the character can turn back
    // halfway; sideways steering leaves it waiting on its step.
    if (_climbing && _dragging && _enabled && !_nowClimbing) {
        if (move.z >= kClimbThreshold) {
            ClimbUp();
        } else if (move.z <= -kClimbThreshold) {
            ClimbDown();
        }
    }
}

// The drag's angle gives the heading and its length the speed, capped at full deflection. With the
// default speed of 4 and maxSwipeDistance of 0.15, a drag of 0.075 gives 0.5 * 4 = 2 units per
// second, and one of 0.3 still gives 4.
Vector3 PlayerMove::GetMoveVector() const {
    if (!_dragging || !_enabled) return Vector3(0.0f);
    const Vector2 drag = _mousePosition - _dragStartMousePosition;
    const float length = glm::length(drag);
    if (length <= 0.0f) return Vector3(0.0f);
    // Signed angle from the screen's up to the drag, counter-clockwise positive; turning the
    // camera's forward by it about the downward axis sends a drag to the left to the left.
    const float degrees = glm::degrees(std::atan2(-drag.x, drag.y));
    const Vector3 direction = engine::AngleAxis(degrees, engine::Vec3::down) * _forward;
    // A maxSwipeDistance of zero or less would make the division meaningless; there, even the
    // smallest drag counts as full deflection.
    const float deflection = maxSwipeDistance > 0.0f ? std::min(1.0f, length / maxSwipeDistance) : 1.0f;
    return direction * (deflection * speed);
}

Vector3 PlayerMove::GetVelocity() const {
    return _rigidbody ? _rigidbody->Velocity() : Vector3(0.0f);
}

// Both the body's real velocity and the steering must be within the limit, so a character pushed
// while not steered, or steered while blocked, does not count as standing still. Comparing squares
// avoids the roots; a speed equal to the threshold passes.
bool PlayerMove::IsSlowerThan(float threshold) const {
    const float limit = threshold * threshold;
    return engine::SqrMagnitude(GetVelocity()) <= limit && engine::SqrMagnitude(GetMoveVector()) <= limit;
}

void PlayerMove::EscapeJump(const Vector3& jumppPosition, std::function<void()> onComplete) {
    _jump = true;
    engine::Tweens::Jump(GetTransform(), jumppPosition, 2.0f, 1, 1.0f)
        .SetLink(GetGameObject())
        .OnComplete([this, onComplete = std::move(onComplete)] {
            // Runs before the flag clears, so Jump() still answers true inside the callback.
            if (onComplete) onComplete();
            _jump = false;
        });
}

void PlayerMove::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject()->CompareTag("Bridge")) GetGameObject()->SetLayer(BridgeLayer);
    // A volume entered during a climb is ignored, so the current climb keeps its steps and index.
    // The bridge check stands before this return and works during a climb too.
    if (!other.GetGameObject()->CompareTag("Climb") || _climbing) return;

    Climb* climb = other.GetComponent<Climb>();
    if (!climb) climb = other.GetComponentInParent<Climb>();
    if (!climb) {
        engine::Log::Warning("player", "climb volume '" + other.GetGameObject()->Name() + "' has no Climb");
        return;
    }
    // Checked for the whole list up front, because MoveToStep dereferences each step without a
    // test of its own. No climb state has changed yet, so a refused volume leaves the character
    // walking.
    for (engine::Transform* step : climb->steps) {
        if (!step) {
            engine::Log::Warning("player", "climb volume '" + other.GetGameObject()->Name() +
                                               "' has a missing step; it cannot be climbed");
            return;
        }
    }
    // The first move goes from one end of the list to its neighbour, which takes at least two
    // steps.
    if (climb->steps.size() < 2) {
        engine::Log::Warning("player", "climb volume '" + other.GetGameObject()->Name() +
                                           "' has fewer than two steps; it cannot be climbed");
        return;
    }
    _climbScript = climb;
    _climbingAngles = climb->ParentAngles();
    _climbing = true;
    // The index starts at the end where the character enters, and ClimbUp or ClimbDown shifts it
    // before moving. With four steps, going up starts at 0 and first moves to step 1; going down
    // starts at 3 and first moves to step 2.
    if (climb->isClimb) {
        _climbstep = 0;
        ClimbUp();
    } else {
        _climbstep = static_cast<int>(climb->steps.size()) - 1;
        ClimbDown();
    }
}

void PlayerMove::OnTriggerExit(engine::Collider& other) {
    if (other.GetGameObject()->CompareTag("Bridge")) GetGameObject()->SetLayer(GroundLayer);
}

void PlayerMove::ClimbUp() {
    ++_climbstep;
    MoveToStep(true);
}

void PlayerMove::ClimbDown() {
    --_climbstep;
    MoveToStep(false);
}

// Tweens to the step at _climbstep, which the caller has already shifted. `endsAtTop` tells which
// end of the list finishes the climb on arrival.
void PlayerMove::MoveToStep(bool endsAtTop) {
    Climb* climb = _climbScript.Get();
    const int last = climb ? static_cast<int>(climb->steps.size()) - 1 : -1;
    if (!climb || _climbstep < 0 || _climbstep > last) {
        // The volume went away under the character: the climb ends where it stands.
        _climbing = false;
        _nowClimbing = false;
        return;
    }
    _nowClimbing = true;
    const Vector3 target = climb->steps[static_cast<std::size_t>(_climbstep)]->Position();
    engine::Tweens::LocalMove(GetTransform(), target, kClimbStepTime)
        .SetEase(engine::Ease::InSine)
        .SetLink(GetGameObject())
        .OnComplete([this, endsAtTop, last] {
            _nowClimbing = false;
            // Arriving at the end the character was heading for returns it to walking. At a step
            // in between, _climbing stays set and FixedUpdate waits for the next push.
            if ((endsAtTop && _climbstep == last) || (!endsAtTop && _climbstep == 0)) _climbing = false;
        });
}
