#pragma once

#include "engine/core/Component.h"
#include "game/economy/ItemCountRow.h"

class SmoothScaler;

// The count balloon over a factory's receiver: one count held against its capacity.
class ItemCountBalloon : public engine::Component {
public:
    ItemCountRow* itemCountRow = nullptr;

    void ShowAsFraction(ItemType itemType, int numerator, int denominator);
    void Expand();
    void Shrink();

    // The size it starts at and shrinks back to, as a fraction of full size: a scene setting,
    // taken when the balloon is enabled.
    float ShrinkRatio() const { return _shrinkRatio; }
    void SetShrinkRatio(float ratio) { _shrinkRatio = ratio; }

protected:
    void OnEnable() override;

private:
    SmoothScaler* _smoothScaler = nullptr;
    float _shrinkRatio = 0.55f;
};
