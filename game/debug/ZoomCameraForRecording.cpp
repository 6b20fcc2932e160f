/*
 * Eases a recording zoom towards a target set by the carried stack and writes it to the virtual
 * cameras and the two plain cameras. Start records the resting size, field of view and follow
 * offsets that the later calls build on. Each Update turns the stack height into a target, moves
 * the current size and offset part of the way there and applies them; OnDisable applies the
 * resting values again.
 */
#include "game/debug/ZoomCameraForRecording.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "game/data/MasterData.h"
#include "game/store/PermanentStore.h"

void ZoomCameraForRecording::Start() {
    if (mainVirtualCamera) _initialMainCameraOffset = mainVirtualCamera->followOffset;
    if (facilityVirtualCamera) _initialFacilityCameraOffset = facilityVirtualCamera->followOffset;
    _initialSize = mainVirtualCamera ? mainVirtualCamera->lens.orthographicSize : stack0Size;
    _initialFieldOfView = mainVirtualCamera ? mainVirtualCamera->lens.fieldOfView : 60.0f;
    _currentSize = _initialSize;
    _currentYOffset = 0.0f;
    _started = true;
}

int ZoomCameraForRecording::GetStackHeight() const {
    const Store::PlayerState& player = *Store::PermanentStore::Instance().player;
    int total = 0;
    if (player.stock)
        for (const int count : player.stock->fieldItems) total += count;
    const std::vector<int>& heights = MasterData::PlayerMaxStackHeightOfGrade();
    if (heights.empty()) return total;
    // A saved grade outside the table uses its nearest end: with 5 entries, grade 7 reads index 4.
    const int grade = std::clamp(player.maxStockGrade, 0, static_cast<int>(heights.size()) - 1);
    return std::min(total, heights[static_cast<std::size_t>(grade)]);
}

void ZoomCameraForRecording::Update() {
    const float height = static_cast<float>(GetStackHeight());
    // With the default sizes 7 and 10, a height of 10 gives a target of 8.5. Heights above 20
    // extrapolate past stack20Size.
    const float targetSize = stack0Size + (stack20Size - stack0Size) * height / 20.0f;
    // Each update closes a fifth of the remaining gap, so a size of 7 heading for 8.5 becomes 7.3
    // first.
    _currentYOffset += (stack20OffsetY * height / 20.0f - _currentYOffset) * 0.2f;
    _currentSize += (targetSize - _currentSize) * 0.2f;
    Apply(_currentSize, _currentYOffset);
}

void ZoomCameraForRecording::OnDisable() {
    // Before Start the recorded values are still zeros, and applying them would overwrite the
    // cameras' real settings.
    if (!_started) return;
    Apply(_initialSize, 0.0f);
    _currentSize = _initialSize;
    _currentYOffset = 0.0f;
}

float ZoomCameraForRecording::FieldOfViewFor(float size) const {
    // Without a positive resting size there is no ratio to scale by, and the division below would
    // fail.
    if (_initialSize <= 0.0f) return _initialFieldOfView;
    // The visible half-height grows with the tangent of the half angle, so the tangent is scaled,
    // not the angle: 60 degrees at size 7 becomes about 79 at size 10.
    const float halfAngle =
        std::atan(std::tan(glm::radians(_initialFieldOfView) * 0.5f) * size / _initialSize);
    // The limits are in radians and keep the half angle above zero and short of a right angle,
    // where the tangent runs off to infinity.
    return glm::degrees(2.0f * std::clamp(halfAngle, 0.01f, 1.5f));
}

void ZoomCameraForRecording::Apply(float size, float yOffset) {
    // The size zooms an orthographic lens; a perspective one widens its field of view by as
    // much at the same distance. Only the height of the follow offsets is the zoom's: the main
    // rig's framing moves it on the ground.
    const float fieldOfView = FieldOfViewFor(size);
    auto lens = [&](engine::VirtualCamera& camera, const engine::Vector3& initialOffset) {
        camera.followOffset.y = initialOffset.y + yOffset;
        camera.lens.orthographicSize = size;
        camera.lens.fieldOfView = fieldOfView;
    };
    if (mainVirtualCamera) lens(*mainVirtualCamera, _initialMainCameraOffset);
    if (facilityVirtualCamera) lens(*facilityVirtualCamera, _initialFacilityCameraOffset);
    for (engine::Camera* camera : {mainCamera, worldUICamera}) {
        if (!camera) continue;
        camera->orthographicSize = size;
        camera->fieldOfView = fieldOfView;
    }
}
