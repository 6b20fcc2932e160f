#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class NavMeshPathStatus {
    PathComplete,  // ends at the requested point (as projected onto the mesh)
    PathPartial,   // the point cannot be reached; ends at the nearest place that can
    PathInvalid,   // no path: no mesh, or an end off the mesh
};

// A walking route over the navigation mesh: the corners where it turns, from the start to the
// end, both included.
class NavMeshPath {
public:
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    // Sum of the straight legs between the corners; 0 with fewer than two.
    float Length() const;
    void Clear() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

}  // namespace engine
