#include "game/economy/ItemCountBalloon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/ui/SmoothScaler.h"

void ItemCountBalloon::ShowAsFraction(ItemType itemType, int numerator, int denominator) {
    if (itemCountRow) itemCountRow->ShowAsFraction(itemType, numerator, denominator);
}

void ItemCountBalloon::Expand() {
    if (_smoothScaler) _smoothScaler->ScaleTo(1.0f);
}

void ItemCountBalloon::Shrink() {
    if (_smoothScaler) _smoothScaler->ScaleTo(_shrinkRatio);
}

void ItemCountBalloon::OnEnable() {
    _smoothScaler = GetComponent<SmoothScaler>();
    // Starts small at once; only the player's coming and going animates it.
    GetTransform()->SetLocalScale(engine::Vec3::one * _shrinkRatio);
}
