#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// What a pointer did, as the platform (SDL events), a test or the autoplay reports it. Every
// source goes through the same queue (InputSystem::Push), and the input subsystem applies the
// queue at the start of the next frame.
enum class PointerEventType {
    MouseDown,      // id: the button (0 left, 1 right, 2 middle)
    MouseUp,        // id: the button
    MouseMove,      // no id
    TouchBegan,     // id: the finger
    TouchMoved,     // id: the finger
    TouchEnded,     // id: the finger
    TouchCanceled,  // id: the finger; the system took the touch away (a call, the app left)
};

// Positions are screen pixels with the origin at the lower left and y up, like engine::Screen
// and the interface; the platform flips its window's top-left coordinates before pushing.
struct PointerEvent {
    PointerEventType type = PointerEventType::MouseMove;
    int id = 0;
    Vector2 position{0.0f, 0.0f};

    static PointerEvent MouseDown(Vector2 position, int button = 0) {
        return {PointerEventType::MouseDown, button, position};
    }
    static PointerEvent MouseUp(Vector2 position, int button = 0) {
        return {PointerEventType::MouseUp, button, position};
    }
    static PointerEvent MouseMove(Vector2 position) { return {PointerEventType::MouseMove, 0, position}; }
    static PointerEvent TouchBegan(int fingerId, Vector2 position) {
        return {PointerEventType::TouchBegan, fingerId, position};
    }
    static PointerEvent TouchMoved(int fingerId, Vector2 position) {
        return {PointerEventType::TouchMoved, fingerId, position};
    }
    static PointerEvent TouchEnded(int fingerId, Vector2 position) {
        return {PointerEventType::TouchEnded, fingerId, position};
    }
    static PointerEvent TouchCanceled(int fingerId, Vector2 position) {
        return {PointerEventType::TouchCanceled, fingerId, position};
    }

    bool IsMouse() const {
        return type == PointerEventType::MouseDown || type == PointerEventType::MouseUp ||
               type == PointerEventType::MouseMove;
    }
    bool HasId() const { return type != PointerEventType::MouseMove; }

    friend bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

// The event's word in recordings and logs: "mouse-down", "touch-moved" ...
std::string_view PointerEventName(PointerEventType type);
std::optional<PointerEventType> PointerEventTypeFromName(std::string_view name);
// "mouse-down 0 540 960.5": the word, the id (if the type has one) and the position, with the
// shortest decimal form that reads back to the same float.
std::string ToString(const PointerEvent& event);

}  // namespace engine
