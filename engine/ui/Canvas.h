#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode {
    // Drawn over the whole scene in screen pixels; the canvas covers the screen.
    ScreenSpaceOverlay,
    // A flat panel placed in the world like any object (balloons over places, money texts),
    // seen through `worldCamera`.
    WorldSpace,
};

// The root of a tree of interface elements. A root canvas in screen space lays itself over the
// screen: its rectangle is the screen size divided by the scale factor, its Transform sits at
// the screen's centre in pixels with the scale factor as its scale, so world units of its
// elements are screen pixels. A world-space canvas is laid out by its designer like any
// rectangle and placed by its Transform.
//
// Canvases are drawn and hit from the bottom up: world-space canvases under screen-space ones,
// then by sortingOrder, then the canvas made earlier first. A canvas inside another canvas is
// laid out and drawn as a part of its root canvas (its own sorting order does not apply).
class Canvas final : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    // The camera a world-space canvas is seen through (the camera module's main camera); the
    // pointer reaches a world-space canvas only with a camera and the event system's
    // projection (EventSystem::SetWorldToScreen).
    Camera* worldCamera = nullptr;

    // From the CanvasScaler on the same object when it is enabled, else the value set here
    // (1 by default). Only a screen-space root canvas uses it.
    float ScaleFactor() const;
    void SetScaleFactor(float factor);

    // No canvas above it.
    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    RectTransform* GetRectTransform() const;
    // Order of making, among all canvases: the tie-break of equal sorting orders.
    std::uint64_t Serial() const { return _serial; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RectTransform;

    // A screen-space root canvas takes the screen's size and the scale factor: true when its
    // rectangle or Transform differ from that, and with `apply` they are made so.
    bool Drive(RectTransform& rect, bool apply);

    float _scaleFactor = 1.0f;
    std::uint64_t _serial = 0;
};

}  // namespace engine
