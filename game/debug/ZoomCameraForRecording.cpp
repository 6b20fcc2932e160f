#include "game/debug/ZoomCameraForRecording.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "game/data/MasterData.h"
#include "game/store/PermanentStore.h"

void ZoomCameraForRecording::Start() {
    if (mainVirtualCamera) _initialMainCameraOffset = mainVirtualCamera->followOffset;
    if (facilityVirtualCamera) _initialFacilityCameraOffset = facilityVirtualCamera->followOffset;
    _initialSize = mainVirtualCamera ? mainVirtualCamera->lens.orthographicSize : stack0Size;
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
    const int grade = std::clamp(player.maxStockGrade, 0, static_cast<int>(heights.size()) - 1);
    return std::min(total, heights[static_cast<std::size_t>(grade)]);
}

void ZoomCameraForRecording::Update() {
    const float height = static_cast<float>(GetStackHeight());
    const float targetSize = stack0Size + (stack20Size - stack0Size) * height / 20.0f;
    _currentYOffset += (stack20OffsetY * height / 20.0f - _currentYOffset) * 0.2f;
    _currentSize += (targetSize - _currentSize) * 0.2f;
    Apply(_currentSize, _currentYOffset);
}

void ZoomCameraForRecording::OnDisable() {
    if (!_started) return;
    Apply(_initialSize, 0.0f);
    _currentSize = _initialSize;
    _currentYOffset = 0.0f;
}

void ZoomCameraForRecording::Apply(float size, float yOffset) {
    if (mainVirtualCamera) {
        mainVirtualCamera->followOffset = _initialMainCameraOffset + engine::Vector3(0.0f, yOffset, 0.0f);
        mainVirtualCamera->lens.orthographicSize = size;
    }
    if (facilityVirtualCamera) {
        facilityVirtualCamera->followOffset =
            _initialFacilityCameraOffset + engine::Vector3(0.0f, yOffset, 0.0f);
        facilityVirtualCamera->lens.orthographicSize = size;
    }
    if (mainCamera) mainCamera->orthographicSize = size;
    if (worldUICamera) worldUICamera->orthographicSize = size;
}
