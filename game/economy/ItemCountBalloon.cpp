/*
 * Passes a held count and its capacity to the balloon's row, which formats them; without a row
 * nothing happens.
 */
#include "game/economy/ItemCountBalloon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/ui/SmoothScaler.h"

void ItemCountBalloon::ShowAsFraction(ItemType itemType, int numerator, int denominator) {
    if (itemCountRow) itemCountRow->ShowAsFraction(itemType, numerator, denominator);
}
