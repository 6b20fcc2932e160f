#pragma once

#include "game/economy/CountBalloon.h"
#include "game/economy/ItemCountRow.h"

// The count balloon over a factory's receiver: one count held against its capacity.
class ItemCountBalloon : public CountBalloon {
public:
    ItemCountBalloon() : CountBalloon(0.55f) {}

    ItemCountRow* itemCountRow = nullptr;

    void ShowAsFraction(ItemType itemType, int numerator, int denominator);
};
