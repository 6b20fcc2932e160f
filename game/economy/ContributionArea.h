#pragma once

#include "engine/core/Component.h"

// Where the player stands still to pay money into an unlock. Its trigger volume is tagged
// "ContributionArea".
class ContributionArea : public engine::Component {
public:
    // The character stands still in the volume for one physics step.
    void OnPlayerStay() {}
};
