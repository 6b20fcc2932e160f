#include "game/effects/SelfDestroyTimer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void SelfDestroyTimer::Update() {
    if (_isSetTimer) return;
    _isSetTimer = true;
    // Not Helper::DelayCall: that wait would die with the object's activity.
    engine::Destroy(GetGameObject(), destroyTime);
}
