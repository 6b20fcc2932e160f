#include "game/effects/Vibrator.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

float InOutSine(float t) {
    return -(std::cos(3.14159265358979f * t) - 1.0f) / 2.0f;
}

}  // namespace

void Vibrator::Awake() {
    _initialPosition = GetTransform()->LocalPosition();
}

void Vibrator::OnEnable() {
    _direction = engine::AngleAxis(moveAngleOffset - 20.0f, engine::Vector3(0.0f, 1.0f, 0.0f)) *
                 engine::Vector3(1.0f, 0.0f, 0.0f);
    _shakeTime = 0.0f;
    GetTransform()->SetLocalPosition(_initialPosition);
}

void Vibrator::OnDisable() {
    GetTransform()->SetLocalPosition(_initialPosition);
}

// Driven by the frame rather than by a looping tween sequence: a sequence starts every round
// again from the values it first began with, which would snap the object back to the middle
// once an interval.
float Vibrator::Swing(float time) const {
    const float half = interval / 2.0f;
    if (time < half) return InOutSine(time / half);
    const float round = std::fmod(time - half, interval);
    if (round < half) return 1.0f - 2.0f * InOutSine(round / half);
    return -1.0f + 2.0f * InOutSine((round - half) / half);
}

void Vibrator::Update() {
    // No time to swing in: stand still rather than divide by it.
    if (!(interval > 0.0f)) return;
    _shakeTime += engine::Time::DeltaTime();
    // Kept within a few rounds so that the float clock stays fine over a long shake.
    const float half = interval / 2.0f;
    if (_shakeTime > half + 64.0f * interval) _shakeTime -= 64.0f * interval;
    GetTransform()->SetLocalPosition(_initialPosition + _direction * (distance / 2.0f * Swing(_shakeTime)));
}
