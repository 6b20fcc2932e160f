#pragma once

#include <vector>

#include "engine/core/Component.h"

class FieldSet;

// The selling point at the end of the stage's line of areas, where money is handed over
// towards the sales goal. Its trigger volume is tagged "Goal".
class Goal : public engine::Component {
public:
    // The selling point's own floor pieces, skinned with the stage's floor.
    std::vector<FieldSet*> fieldSets;

    // The character stands still in the volume for one physics step.
    void OnPlayerStay() {}
};
