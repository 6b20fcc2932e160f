#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;
class GameObject;

// What the event system knows about the pointer (the finger, or the mouse on a desktop) when it
// calls a handler. Positions are screen pixels, origin at the lower left. The objects are safe
// references: one destroyed since the press reads as none.
struct PointerEventData {
    Vector2 position{0.0f, 0.0f};
    Vector2 pressPosition{0.0f, 0.0f};
    // Movement since the previous sample.
    Vector2 delta{0.0f, 0.0f};

    // The topmost raycast target under the pointer at this sample.
    Ref<GameObject> pointerCurrentRaycast;
    // The object that took the press (its down handler, else its click handler), the raycast
    // target that was hit, and the object that takes the drag.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    // The camera of the pressed canvas when it is a world-space one, else none.
    Camera* pressEventCamera = nullptr;

    bool dragging = false;
    // Still a click if released over the pressed element (a drag taken by another object
    // cancels it).
    bool eligibleForClick = false;
    // A drag starts only after the pointer has moved EventSystem::pixelDragThreshold pixels;
    // a potential-drag handler may switch that off (a slider follows the finger at once).
    bool useDragThreshold = true;
};

}  // namespace engine
