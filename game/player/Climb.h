#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

// A stair or ladder: a trigger volume tagged "Climb" with the step points the character moves
// along, bottom first. A volume at the foot of the stair climbs up (isClimb), one at its head
// climbs down. The character walks the steps one at a time while the player pushes up or down
// the world z axis, so climb volumes are laid out along z.
class Climb : public engine::Component {
public:
    // True: entered at the bottom, the character climbs up; false: entered at the top.
    bool isClimb = true;
    // Step positions from bottom to top; a volume needs at least two.
    std::vector<engine::Transform*> steps;

    // The local Euler angles of the volume's parent, taken at start: the facing while climbing.
    engine::Vector3 ParentAngles() const { return _parentAngles; }

protected:
    void Start() override;

private:
    engine::Vector3 _parentAngles{0.0f};
};
