#include "engine/camera/FollowFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// A step this fast is a jump (a reload, a placement), not a walk: it leaves no lead.
constexpr float kJumpSpeed = 40.0f;

// One step of a critically damped spring from `current` (moving at `velocity`) towards
// `target`, settling in about `smoothTime`; exact for any step, so the frame rate does not
// change the glide.
Vector3 Spring(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
               float deltaTime) {
    const float omega = 2.0f / std::max(smoothTime, 1e-4f);
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 change = current - target;
    const Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    return target + (change + temp) * decay;
}

}  // namespace

void FollowFraming::OnEnable() {
    _hasLast = false;
}

void FollowFraming::OnDisable() {
    if (auto* camera = GetComponent<VirtualCamera>()) camera->followOffset -= _share;
    _share = Vector3(0.0f);
    _lead = Vector3(0.0f);
    _leadVelocity = Vector3(0.0f);
    _hasLast = false;
}

// The lens kind is the main camera's: the virtual camera's lens carries both sizes.
float FollowFraming::HalfWidth(const VirtualCamera& camera, const Vector3& offset) const {
    const float aspect = Screen::Height() > 0 ? float(Screen::Width()) / float(Screen::Height()) : 1.0f;
    const float widen = camera.lens.WideningFor(aspect);
    const Camera* main = Camera::Main();
    if (!main || main->orthographic) return camera.lens.orthographicSize * widen * aspect;
    const float halfHeight = std::tan(glm::radians(camera.lens.fieldOfView) * 0.5f) * widen;
    return glm::length(offset) * halfHeight * aspect;
}

void FollowFraming::LateUpdate() {
    auto* camera = GetComponent<VirtualCamera>();
    Transform* target = camera ? camera->follow.Get() : nullptr;
    if (!target) return;
    const Vector3 base = camera->followOffset - _share;
    const Vector3 position = target->Position();
    const float deltaTime = Time::DeltaTime();

    if (deltaTime > 0.0f) {
        Vector3 wanted(0.0f);
        if (_hasLast) {
            Vector3 velocity = (position - _lastTarget) / deltaTime;
            velocity.y = 0.0f;
            const float speed = glm::length(velocity);
            if (speed < kJumpSpeed) {
                wanted = velocity * leadTime;
                const float length = glm::length(wanted);
                if (length > maxLead) wanted *= maxLead / length;
            }
        }
        _lead = Spring(_lead, wanted, _leadVelocity, leadSmoothTime, deltaTime);
        _lastTarget = position;
        _hasLast = true;
    }

    Vector3 share = _lead;
    if (boundsMinX <= boundsMaxX) {
        const float half = HalfWidth(*camera, base);
        // The middle of the view, sideways, with the lead alone.
        const float framed = position.x + base.x + _lead.x;
        const float low = boundsMinX + half;
        const float high = boundsMaxX - half;
        float x = low <= high ? std::clamp(framed, low, high) : (boundsMinX + boundsMaxX) * 0.5f;
        const float reach = std::max(half - edgeMargin, 0.0f);
        x = std::clamp(x, position.x - reach, position.x + reach);
        share.x = x - position.x - base.x;
    }
    camera->followOffset = base + share;
    _share = share;
}

}  // namespace engine
