#pragma once

#include "engine/core/Math.h"

namespace engine {

// A half-line in world space: where it starts and the unit direction it goes.
struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
};

}  // namespace engine
