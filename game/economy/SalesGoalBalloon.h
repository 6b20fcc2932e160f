#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/economy/ItemCountRow.h"

namespace engine {
class Image;
}

class SmoothScaler;

// The count balloon over the selling point: what the stage still wants sold.
class SalesGoalBalloon : public engine::Component {
public:
    // The balloon's body for 1, 2, 3 ... rows, at rows - 1.
    std::vector<engine::Image*> balloons;
    std::vector<ItemCountRow*> itemCountRows;

    // Shows the body for `count` rows with every row hidden; fewer than one row hides the balloon.
    void Show(int count);
    void UpdateRequiredCounts(const ItemCountList& remains);
    void Hide();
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
    float _shrinkRatio = 1.0f;
};
