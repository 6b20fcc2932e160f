#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// A constant spin about the object's own axes: `rotateVector3` degrees per second of game
// time about x, y and z, so it turns as fast at 30 frames a second as at 60.
class ItemRotate : public engine::Component {
public:
    engine::Vector3 rotateVector3{0.0f};

protected:
    void Update() override;
};
