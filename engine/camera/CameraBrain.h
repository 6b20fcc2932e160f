#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Easing.h"

namespace engine {

class Camera;
class VirtualCamera;

// Sits on the real camera's object and puts it, every frame after LateUpdate, where the live
// virtual camera is: position, rotation and lens (widened to the screen's shape as the live
// camera's lens asks). When the live camera changes, the camera
// glides from where it was to the new one over the default blend (1 s, InOutSine unless set);
// the camera it leaves keeps moving during the blend. A change in the middle of a blend starts
// a new blend from the point reached. The first live camera, and a blend of 0 s, cut at once.
class CameraBrain : public Component {
public:
    struct Blend {
        Ease ease = Ease::InOutSine;
        float seconds = 1.0f;
    };

    Blend defaultBlend;

    VirtualCamera* LiveCamera() const;
    bool IsBlending() const { return _blending; }

    // The brain's step (called by CameraSystem).
    void UpdateBrain(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct State {
        Vector3 position{0.0f};
        Quaternion rotation = QuaternionIdentity();
        float orthographicSize = 5.0f;
        float fieldOfView = 60.0f;
    };

    static State StateOf(const VirtualCamera& camera);
    void Apply(const State& state, const VirtualCamera& lensSource);

    Ref<VirtualCamera> _live;
    // The blend: from a camera that still moves, or from a frozen state when a blend was cut
    // short or the camera left is gone.
    Ref<VirtualCamera> _from;
    State _fromState;
    State _output;
    bool _hasOutput = false;
    bool _blending = false;
    float _blendTime = 0.0f;
    Blend _blend;
};

}  // namespace engine
