/*
 * Turns points between world, viewport and screen space, builds the matrices for rendering and
 * keeps the list of enabled cameras. The viewport is the hub: it runs from 0 to 1 across the view,
 * and the screen variants only scale to and from it. HalfExtents gives the size of the view to
 * both directions of the conversion. The z of a viewport or screen point is the distance along the
 * camera's forward axis in world units, which is what lets a point be turned back into the world.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Cameras enter when they become active and enabled and leave when they stop, which every
// camera does before it is destroyed, so the list never holds a dangling camera.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera* Camera::Main() {
    // Cameras are searched in the order they were enabled, so the first of several tagged ones
    // wins.
    for (Camera* camera : EnabledCameras()) {
        if (camera->GetGameObject()->CompareTag(kMainCameraTag)) return camera;
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::AllCameras() {
    // This is the live list, not a copy: enabling or disabling a camera while looping over it
    // invalidates the loop.
    return EnabledCameras();
}

void Camera::OnEnable() {
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
    std::erase(EnabledCameras(), this);
}

float Camera::Aspect() const {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Vector2 Camera::HalfExtents() const {
    // For a perspective camera this is the half height at distance 1: a vertical field of view of
    // 90 degrees gives tan(45°) = 1. The clamp keeps the tangent finite and above zero, as
    // WorldToViewportPoint divides by it.
    const float halfHeight = orthographic
                                 ? orthographicSize
                                 : std::tan(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)) / 2.0f);
    return {halfHeight * Aspect(), halfHeight};
}

Matrix4x4 Camera::ViewMatrix() const {
    const Transform* transform = GetTransform();
    // The scale of the camera's object does not stretch the view.
    const Matrix4x4 cameraToWorld =
        glm::translate(Matrix4x4(1.0f), transform->Position()) * glm::mat4_cast(transform->Rotation());
    // Our cameras look along +Z; the renderer's view space looks along -Z.
    return glm::scale(Matrix4x4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        const Vector2 half = HalfExtents();
        return glm::ortho(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform* transform = GetTransform();
    // Undoes position and rotation but not scale, in agreement with ViewMatrix.
    const Vector3 local = glm::inverse(transform->Rotation()) * (world - transform->Position());
    const Vector2 half = HalfExtents();
    Vector2 ndc;
    if (orthographic) {
        ndc = {local.x / half.x, local.y / half.y};
    } else {
        // A point level with the camera has no place on the view; keep it finite and far out.
        const float depth = std::abs(local.z) > 1e-6f ? local.z : 1e-6f;
        // The view widens with distance: at depth 2 with a half width of 1, a point 1 to the right
        // lands at 0.5, which is 0.75 in the viewport.
        ndc = {local.x / (depth * half.x), local.y / (depth * half.y)};
    }
    // Moves -1..1 to 0..1 without clamping, so points out of view fall outside that range. A
    // negative z tells that the point is behind the camera.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Transform* transform = GetTransform();
    const Vector2 half = HalfExtents();
    const Vector2 ndc{viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f};
    // The perspective case multiplies by the distance that WorldToViewportPoint divided by. At z =
    // 0 each viewport point therefore becomes the camera's own position.
    const Vector3 local = orthographic
                              ? Vector3(ndc.x * half.x, ndc.y * half.y, viewport.z)
                              : Vector3(ndc.x * half.x * viewport.z, ndc.y * half.y * viewport.z, viewport.z);
    return transform->Position() + transform->Rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    return {screen.x / static_cast<float>(Screen::Width()), screen.y / static_cast<float>(Screen::Height()),
            screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return {viewport.x * static_cast<float>(Screen::Width()),
            viewport.y * static_cast<float>(Screen::Height()), viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // Rays start on the near plane, not at the camera.
    const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return {nearPoint, GetTransform()->Forward()};
    // Perspective rays fan out from the camera through the near point, while orthographic ones run
    // parallel. This needs a nearClipPlane other than 0, or the two points coincide and leave no
    // direction.
    return {nearPoint, Normalized(nearPoint - GetTransform()->Position())};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
