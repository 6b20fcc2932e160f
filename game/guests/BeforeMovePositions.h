#pragma once

#include "engine/core/Math.h"

// A guest's way in to its bed: the entrance turns, the corridor, the lane beside the bed, the
// bed itself. pos7, a step past the bed, is worked out with the rest but no walk uses it.
struct BeforeMovePositions {
    engine::Vector3 pos1{0.0f};
    engine::Vector3 pos2{0.0f};
    engine::Vector3 pos3{0.0f};
    engine::Vector3 pos4{0.0f};
    engine::Vector3 pos5{0.0f};
    engine::Vector3 pos6{0.0f};
    engine::Vector3 pos7{0.0f};
};
