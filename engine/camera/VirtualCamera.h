#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

// A place the main camera can be: the main rig that follows the character, the facility-focus
// camera that shows a place for a while. The camera brain (CameraBrain) puts the real camera
// where the live virtual camera is: the enabled one with the highest priority, on an active
// object; between equal priorities the one switched on or re-prioritised last.
//
// A virtual camera with a follow target keeps its own object at the target's position plus
// `followOffset` (world axes), lagging behind on each axis by its `damping` (seconds to close
// all but 1 % of a gap; 0 keeps it rigidly in place). It looks the way its own object is
// turned. Without a target it stays where its object is.
class VirtualCamera : public Component {
public:
    struct Lens {
        float orthographicSize = 5.0f;
        float fieldOfView = 60.0f;
        float nearClipPlane = 0.3f;
        float farClipPlane = 1000.0f;
        // On a screen narrower than this (width / height), the view widens, in height too, until
        // it is as wide as on a screen of this shape: a phone held upright still sees the width a
        // wide screen does. 0: never.
        float minimumAspect = 0.0f;

        // How many times its size (orthographic) or the tangent of half its field of view
        // (perspective) the view takes on a screen of `aspect`: 1 or more.
        float WideningFor(float aspect) const {
            return aspect > 0.0f && minimumAspect > aspect ? minimumAspect / aspect : 1.0f;
        }
    };

    Ref<Transform> follow;
    Vector3 followOffset{0.0f};
    Vector3 damping{0.0f};
    Lens lens;

    int Priority() const { return _priority; }
    // A change of priority also puts the camera ahead of others of its priority.
    void SetPriority(int priority);

    // The enabled virtual camera that should be live, or none.
    static VirtualCamera* FindLive();
    static const std::vector<VirtualCamera*>& AllEnabled();

    // Follows its target by one step of `deltaTime` seconds; the camera brain calls it every
    // frame after LateUpdate for every enabled virtual camera.
    void UpdateFollow(float deltaTime);

    Vector3 StatePosition() const;
    Quaternion StateRotation() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int _priority = 10;
    std::uint64_t _stamp = 0;  // when it was last switched on or given a new priority
    bool _snap = true;
};

}  // namespace engine
