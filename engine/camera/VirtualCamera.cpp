/*
 * Keeps the list of enabled virtual cameras, picks the live one from it and moves each camera
 * after its target. Switching on and changing priority both take a new stamp from one shared
 * counter, which FindLive uses to decide between equal priorities. UpdateFollow writes to the
 * object's own transform, and StatePosition and StateRotation read the result back from there.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraSystem.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

std::vector<VirtualCamera*>& EnabledCameras() {
    static std::vector<VirtualCamera*> cameras;
    return cameras;
}

// Only counts up, so no two enabled cameras share a stamp and FindLive's answer does not depend on
// list order.
std::uint64_t g_nextStamp = 1;
[[maybe_unused]] const bool kCounterRegistered =
    ProcessState::Register({"Virtual camera priority stamp", ProcessState::Kind::Counter,
                            [] { return "next " + std::to_string(g_nextStamp); }, nullptr});

// What is left of a gap after `deltaTime` with `damping`: 1 % after `damping` seconds, the
// same however the time is cut into frames.
float Remaining(float damping, float deltaTime) {
    if (damping <= 0.0f) return 0.0f;
    // Exponential, so steps multiply: with damping 1, two steps of 0.5 s leave 0.1 * 0.1 = 0.01,
    // as one step of 1 s does.
    return std::exp(std::log(0.01f) * deltaTime / damping);
}

}  // namespace

void VirtualCamera::SetPriority(int priority) {
    // Setting the same priority again takes no new stamp, so it does not move the camera ahead of
    // its equals.
    if (priority == _priority) return;
    _priority = priority;
    _stamp = g_nextStamp++;
}

VirtualCamera* VirtualCamera::FindLive() {
    VirtualCamera* live = nullptr;
    for (VirtualCamera* camera : EnabledCameras()) {
        if (!live || camera->_priority > live->_priority ||
            (camera->_priority == live->_priority && camera->_stamp > live->_stamp)) {
            live = camera;
        }
    }
    return live;
}

const std::vector<VirtualCamera*>& VirtualCamera::AllEnabled() {
    return EnabledCameras();
}

void VirtualCamera::OnEnable() {
    _stamp = g_nextStamp++;
    // The next UpdateFollow that finds a target jumps to it instead of gliding over from where the
    // camera last stood.
    _snap = true;
    EnabledCameras().push_back(this);
    CameraSystem::Get();  // the brain's turn comes with the first camera
}

void VirtualCamera::OnDisable() {
    std::erase(EnabledCameras(), this);
}

void VirtualCamera::UpdateFollow(float deltaTime) {
    Transform* target = follow.Get();
    if (!target) return;
    Transform* own = GetTransform();
    const Vector3 wanted = target->Position() + followOffset;
    if (_snap) {
        _snap = false;
        own->SetPosition(wanted);
        return;
    }
    const Vector3 current = own->Position();
    const Vector3 left{Remaining(damping.x, deltaTime), Remaining(damping.y, deltaTime),
                       Remaining(damping.z, deltaTime)};
    own->SetPosition(wanted + (current - wanted) * left);
}

Vector3 VirtualCamera::StatePosition() const {
    return GetTransform()->Position();
}

Quaternion VirtualCamera::StateRotation() const {
    return GetTransform()->Rotation();
}

}  // namespace engine
