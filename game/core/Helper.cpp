#include "game/core/Helper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tweens.h"

void Helper::DelayCall(engine::Component& owner, float seconds, std::function<void()> action) {
    owner.DelayCall(seconds, std::move(action));
}

void Helper::Reload() {
    engine::Tweens::KillAll();
    engine::Tweens::Reset();
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
}

float Helper::Gradually(float time, float coefficient, float baseTime, float from, float to) {
    const float c = std::clamp(coefficient, 0.0f, 1.0f);
    const float w = std::clamp(std::pow(1.0f - c, time / baseTime), 0.0f, 1.0f);
    return to + (from - to) * w;
}
