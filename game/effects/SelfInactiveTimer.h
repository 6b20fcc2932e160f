#pragma once

#include "engine/core/Component.h"

// Switches its object off `destroyTime` seconds of game time after every enabling: how pooled
// effects (the rising money text) give themselves back to their pool.
class SelfInactiveTimer : public engine::Component {
public:
    float destroyTime = 0.0f;

protected:
    void OnEnable() override;
};
