/*
 * Turns the choice of live virtual camera into the pose and lens of the real camera on the brain's
 * object. UpdateBrain asks VirtualCamera::FindLive which camera to show, starts a blend or cuts
 * when the answer changes, mixes two states while a blend runs, and passes the result to Apply.
 * Apply also keeps that result in _output, from which an interrupted blend goes on.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void CameraBrain::OnEnable() {
    CameraSystem::Get().Register(this);
}

void CameraBrain::OnDisable() {
    if (auto* system = CameraSystem::Find()) system->Unregister(this);
}

VirtualCamera* CameraBrain::LiveCamera() const {
    return _live.Get();
}

CameraBrain::State CameraBrain::StateOf(const VirtualCamera& camera) {
    return {camera.StatePosition(), camera.StateRotation(), camera.lens.orthographicSize,
            camera.lens.fieldOfView};
}

void CameraBrain::UpdateBrain(float deltaTime) {
    VirtualCamera* live = VirtualCamera::FindLive();
    if (!live) return;  // nothing to show: the camera stays as it is
    if (live != _live.Get()) {
        // Until the first Apply, _output holds only default values, and a blend from them would
        // sweep in from the world's origin.
        const bool first = !_hasOutput;
        VirtualCamera* previous = _live.Get();
        _live = live;
        if (first || defaultBlend.seconds <= 0.0f) {
            _blending = false;
        } else {
            // Interrupting a blend freezes the point reached; otherwise the camera left keeps
            // moving while the view glides away from it.
            _from = _blending || !previous ? nullptr : previous;
            _fromState = _output;
            // A copy, so a later change of defaultBlend leaves the running blend alone; its
            // seconds are above 0 here, which the division below relies on.
            _blend = defaultBlend;
            _blendTime = 0.0f;
            _blending = true;
        }
    }

    State state = StateOf(*live);
    if (_blending) {
        _blendTime += deltaTime;
        if (_blendTime >= _blend.seconds) {
            _blending = false;
            _from = nullptr;
        } else {
            VirtualCamera* from = _from.Get();
            if (from && !from->IsActiveAndEnabled()) from = nullptr;
            const State start = from ? StateOf(*from) : _fromState;
            const float t = Easing::Evaluate(_blend.ease, _blendTime / _blend.seconds);
            state.position = start.position + (state.position - start.position) * t;
            state.rotation = glm::slerp(start.rotation, state.rotation, t);
            // The same mix as for the position, written from the live end: start 5, live 8 and t
            // 0.25 give 8 + (5 - 8) * 0.75 = 5.75.
            state.orthographicSize += (start.orthographicSize - state.orthographicSize) * (1.0f - t);
            state.fieldOfView += (start.fieldOfView - state.fieldOfView) * (1.0f - t);
        }
    }
    Apply(state, *live);
}

void CameraBrain::Apply(const State& state, const VirtualCamera& lensSource) {
    // Kept before widening; a blend that starts from a widened size would be widened again below.
    _output = state;
    _hasOutput = true;
    GetTransform()->SetPositionAndRotation(state.position, state.rotation);
    if (Camera* camera = GetComponent<Camera>()) {
        // The lens as the live camera fits it to the screen's shape.
        const float widen = lensSource.lens.WideningFor(camera->Aspect());
        camera->orthographicSize = state.orthographicSize * widen;
        // Widening scales the tangent of the half angle, not the angle: 60 degrees widened 2 times
        // becomes about 98, not 120.
        camera->fieldOfView =
            widen == 1.0f
                ? state.fieldOfView
                : glm::degrees(2.0f * std::atan(std::tan(glm::radians(state.fieldOfView) * 0.5f) * widen));
        camera->nearClipPlane = lensSource.lens.nearClipPlane;
        camera->farClipPlane = lensSource.lens.farClipPlane;
    }
}

}  // namespace engine
