#pragma once

#include "engine/core/Math.h"

// A guest's way out after sleeping: the lane on the far side of the bed, the corridor, the
// cashier, the entrance turns shifted aside, the exit.
struct AfterMovePositions {
    engine::Vector3 pos1{0.0f};
    engine::Vector3 pos2{0.0f};
    engine::Vector3 pos3{0.0f};
    engine::Vector3 pos4{0.0f};
    engine::Vector3 pos5{0.0f};
    engine::Vector3 pos6{0.0f};
};
