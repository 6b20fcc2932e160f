#pragma once

#include <vector>

#include "engine/camera/Ray.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A camera that draws the scene. It looks along its object's forward (+Z) with its up (+Y)
// upwards; the game's cameras are orthographic, and a perspective field of view is there for
// tools and tests. The aspect ratio is the screen's (engine::Screen).
//
// Points come in three spaces:
//   screen    pixels, origin at the lower left of the screen, y up (as the pointer counts);
//   viewport  0..1 across the view, (0.5, 0.5) its centre;
//   world     the scene's units.
// For screen and viewport points, z is the distance in world units in front of the camera,
// along its forward.
class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    bool orthographic = true;
    float orthographicSize = 5.0f;  // half the view's height in world units
    float fieldOfView = 60.0f;      // vertical, in degrees, when not orthographic
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;          // cameras draw from low to high depth
    unsigned cullingMask = ~0u;  // the physics layers it draws

    // The first enabled camera, active in the hierarchy, on an object tagged "MainCamera";
    // none if there is no such camera.
    static Camera* Main();
    // Every enabled camera on an active object, in the order they were switched on.
    static const std::vector<Camera*>& AllCameras();

    float Aspect() const;

    // World to the camera's view space, in the renderer's convention (OpenGL: looking down -Z),
    // and the projection from there to clip space.
    Matrix4x4 ViewMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // The ray from the near plane through a pixel (z is ignored). An orthographic camera's rays
    // all run along its forward.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Half the view's width and height at one unit in front (perspective) or in all (orthographic).
    Vector2 HalfExtents() const;
};

}  // namespace engine
