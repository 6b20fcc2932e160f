#pragma once

#include "engine/core/Component.h"

// Turns a prop to a random heading about the vertical axis when it first runs, so that props
// set out in rows do not all face the same way. The angle comes from EffectRandom, never from
// the game's random stream.
class RandomRota : public engine::Component {
protected:
    void Start() override;
};
