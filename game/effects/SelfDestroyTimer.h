#pragma once

#include "engine/core/Component.h"

// Destroys its object `destroyTime` seconds of game time after its first frame: how one-off
// effects that no pool takes back end their life. The wait belongs to the engine, not to the
// object's activity, so an object switched off meanwhile is still destroyed on time.
class SelfDestroyTimer : public engine::Component {
public:
    float destroyTime = 0.0f;

protected:
    void Update() override;

private:
    bool _isSetTimer = false;
};
