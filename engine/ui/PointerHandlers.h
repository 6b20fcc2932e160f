#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// Interfaces a component implements (beside deriving from Component) to hear the pointer. The
// event system finds, from the raycast target under the pointer upwards, the first object with
// an active and enabled component of the interface and calls every such component on it.
//
//   press      OnPointerDown on the pressed handler
//   move       OnInitializePotentialDrag at the press, OnBeginDrag once past the drag
//              threshold, then OnDrag on every sample that moves
//   release    OnPointerUp on the object that took the press (wherever the pointer is now),
//              OnPointerClick when released over the same click handler it was pressed on,
//              OnEndDrag when a drag was running
//
// A full-screen panel with down, drag and up handlers gets the whole gesture of a finger
// anywhere on the screen, which is what an on-screen joystick needs.

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
