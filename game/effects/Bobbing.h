#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Floats its object up and down over the place it was put: from its local position up by
// `height` and back, once every `period` seconds of game time, starting at the bottom at every
// enabling. Pointers and markers use it to catch the eye.
class Bobbing : public engine::Component {
public:
    float height = 0.4f;
    float period = 0.8f;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Vector3 _restLocalPosition{0.0f};
    float _time = 0.0f;
};
