#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// A visual shake: while enabled, the object swings back and forth about the local position it
// had when it was made, `distance` units from one side to the other once every `interval`
// seconds of game time, along its right axis turned (`moveAngleOffset` - 20) degrees about the
// up axis. Each enabling starts afresh from the middle, out to the first side in half an
// interval; from then on each swing runs side to side with an eased start and stop, and every
// round sets off from where the last one ended. Switched off, it stands exactly where it
// started. Not the phone's vibration (that is PhoneVibrator, behind Sound).
class Vibrator : public engine::Component {
public:
    float interval = 0.2f;
    float distance = 0.08f;
    float moveAngleOffset = 0.0f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Where on its line the object is after `time` seconds of shaking, from -1 to 1.
    float Swing(float time) const;

    engine::Vector3 _initialPosition{0.0f};
    engine::Vector3 _direction{1.0f, 0.0f, 0.0f};
    float _shakeTime = 0.0f;
};
