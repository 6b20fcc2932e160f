#pragma once

#include <vector>

#include "game/economy/CountBalloon.h"
#include "game/economy/ItemCountRow.h"

namespace engine {
class Image;
}

// The count balloon over the selling point: what the stage still wants sold.
class SalesGoalBalloon : public CountBalloon {
public:
    SalesGoalBalloon() : CountBalloon(1.0f) {}

    // The balloon's body for 1, 2, 3 ... rows, at rows - 1.
    std::vector<engine::Image*> balloons;
    std::vector<ItemCountRow*> itemCountRows;

    // Shows the body for `count` rows with every row hidden; fewer than one row hides the balloon.
    void Show(int count);
    void UpdateRequiredCounts(const ItemCountList& remains);
    void Hide();
};
