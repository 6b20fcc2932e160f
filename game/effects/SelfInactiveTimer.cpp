#include "game/effects/SelfInactiveTimer.h"

#include "engine/core/GameObject.h"
#include "game/core/Helper.h"

void SelfInactiveTimer::OnEnable() {
    // A wait still running from an earlier enabling was dropped when the object went off.
    Helper::DelayCall(*this, destroyTime, [this] { GetGameObject()->SetActive(false); });
}
