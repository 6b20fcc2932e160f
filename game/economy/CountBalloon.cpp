#include "game/economy/CountBalloon.h"

#include "engine/core/Transform.h"
#include "game/ui/SmoothScaler.h"

void CountBalloon::Expand() {
    if (_smoothScaler) _smoothScaler->ScaleTo(1.0f);
}

void CountBalloon::Shrink() {
    if (_smoothScaler) _smoothScaler->ScaleTo(_shrinkRatio);
}

void CountBalloon::OnEnable() {
    _smoothScaler = GetComponent<SmoothScaler>();
    // Starts small at once; only the player's coming and going animates it.
    GetTransform()->SetLocalScale(engine::Vec3::one * _shrinkRatio);
}
