#pragma once

#include "engine/core/Math.h"

namespace engine {

// Where a finger is in its life, as seen by one frame.
enum class TouchPhase {
    Began,       // it touched the screen in this frame
    Moved,       // it moved in this frame
    Stationary,  // it is down and did not move in this frame
    Ended,       // it left the screen in this frame; gone from the next
    Canceled,    // the system took it away in this frame; gone from the next
};

// One finger on the screen, in pixels (origin lower left, y up).
struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f, 0.0f};
    // Movement since the previous frame.
    Vector2 deltaPosition{0.0f, 0.0f};
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
