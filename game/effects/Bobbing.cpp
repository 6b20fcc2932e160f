#include "game/effects/Bobbing.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

void Bobbing::Awake() {
    _restLocalPosition = GetTransform()->LocalPosition();
}

void Bobbing::OnEnable() {
    _time = 0.0f;
    GetTransform()->SetLocalPosition(_restLocalPosition);
}

void Bobbing::Update() {
    if (period <= 0.0f) return;
    _time = std::fmod(_time + engine::Time::DeltaTime(), period);
    // A cosine from the bottom: slow at both ends of the way, like a bounce on a spring.
    const float up = height * 0.5f * (1.0f - std::cos(kTwoPi * _time / period));
    GetTransform()->SetLocalPosition(_restLocalPosition + engine::Vector3(0.0f, up, 0.0f));
}
