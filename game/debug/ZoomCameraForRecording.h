#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class VirtualCamera;
}  // namespace engine

// A camera zoom for recording videos: the view widens and rises as the character's carried
// stack grows, so a tall stack stays in the picture; on either lens (the orthographic size, or a
// perspective field of view that widens as much). It is switched off until a developer
// switches it on from the debug menu; switched off again, the cameras go back to the size and
// offsets they had.
class ZoomCameraForRecording : public engine::Component {
public:
    // --- set by the scene ---
    engine::Camera* mainCamera = nullptr;
    engine::Camera* worldUICamera = nullptr;  // the world-space interface's own camera, if it has one
    engine::VirtualCamera* mainVirtualCamera = nullptr;
    engine::VirtualCamera* facilityVirtualCamera = nullptr;
    float stack0Size = 7.0f;
    float stack20Size = 10.0f;
    float stack20OffsetY = 4.0f;

    // The carried field items that count: at most the stack height of the character's max-stock
    // grade.
    int GetStackHeight() const;
    float CurrentSize() const { return _currentSize; }
    float CurrentYOffset() const { return _currentYOffset; }

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Apply(float size, float yOffset);
    // The field of view that widens the view at a given distance as `size` widens an
    // orthographic one.
    float FieldOfViewFor(float size) const;

    engine::Vector3 _initialMainCameraOffset{0.0f};
    engine::Vector3 _initialFacilityCameraOffset{0.0f};
    float _initialSize = 0.0f;
    float _initialFieldOfView = 60.0f;
    float _currentSize = 0.0f;
    float _currentYOffset = 0.0f;
    bool _started = false;
};
