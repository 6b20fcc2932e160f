#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}
class Bed;

// The guest spawner, on the object tagged "CustomerMove". Its way points mark the guests' road:
// the entrance, the first and second turn, the corridor in front of the beds, the cashier and
// the exit.
class CustomerMove : public engine::Component {
public:
    engine::Transform* startStep = nullptr;
    engine::Transform* firseStep = nullptr;
    engine::Transform* secondStep = nullptr;
    engine::Transform* thirdStep = nullptr;
    engine::Transform* cashierStep = nullptr;
    engine::Transform* endStep = nullptr;

    // Sends a guest to the bed, which was just made.
    void SetCustomerMove(Bed* bed) { (void)bed; }
};
