#pragma once

#include "engine/core/Math.h"

// The way back of a VIP guest who gave up waiting: a lane further from the bed, the corridor,
// then the way out past the cashier (without stopping there) to the exit.
struct ReturnMovePositions {
    engine::Vector3 pos1{0.0f};
    engine::Vector3 pos2{0.0f};
    engine::Vector3 pos3{0.0f};
    engine::Vector3 pos4{0.0f};
    engine::Vector3 pos5{0.0f};
};
