#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

// A visual shake: while enabled, the object swings back and forth about the local position it
// had when it was made, `distance` units from one side to the other once every `interval`
// seconds of game time, along its right axis turned (`moveAngleOffset` - 20) degrees about the
// up axis. Switched off, it stands exactly where it started. Not the phone's vibration (that is
// PhoneVibrator, behind Sound).
class Vibrator : public engine::Component {
public:
    float interval = 0.2f;
    float distance = 0.08f;
    float moveAngleOffset = 0.0f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Tween _vibrationTween;
    engine::Vector3 _initialPosition{0.0f};
};
