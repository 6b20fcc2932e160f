#pragma once

#include <tuple>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/guests/AfterMovePositions.h"
#include "game/guests/BeforeMovePositions.h"
#include "game/guests/ReturnMovePositions.h"

namespace engine {
class Transform;
}
namespace Store {
struct CustomerMoveState;
}
class Bed;
class Customer;
class Game;

// The guest spawner, on the object tagged "CustomerMove". Its way points mark the guests' road:
// the entrance, the first and second turn, the corridor in front of the beds, the cashier and
// the exit. Before its first frame it works out three routes for every bed of the stage; on
// request it takes a guest from the pool, puts it at the entrance and starts its walk. Guests
// asked for within one second (real time) of the last one that set off at once wait their turn:
// one, two, three... seconds of game time after their own request.
//
// It also runs the VIP introduction: while the saved state says it is pending, the
// vipTutorialStartCount-th guest request of the stage sends a VIP guest to a dirty bed, the
// camera shows that guest, and from then on VIP guests are allowed for good.
class CustomerMove : public engine::Component {
public:
    // One bed's routes: in, out past the cashier, and back out for a VIP who gave up.
    using MovePositions = std::tuple<BeforeMovePositions, AfterMovePositions, ReturnMovePositions>;

    static constexpr float defaultSpeed = 3.0f;
    static constexpr float defaultWaitTime = 3.0f;
    static constexpr float speedUpRate = 1.4f;

    engine::Transform* startStep = nullptr;
    engine::Transform* firseStep = nullptr;
    engine::Transform* secondStep = nullptr;
    engine::Transform* thirdStep = nullptr;
    engine::Transform* cashierStep = nullptr;
    engine::Transform* endStep = nullptr;
    // The guest request of the stage (counted while the introduction is pending) that sends the
    // first VIP guest.
    int vipTutorialStartCount = 3;

    // The three routes for a bed at `bed`, with the way points' world positions. Every point
    // lies on the floor (y = 0).
    static MovePositions MakeMovePositions(const engine::Vector3& bed, const engine::Vector3& start,
                                           const engine::Vector3& first, const engine::Vector3& second,
                                           const engine::Vector3& third, const engine::Vector3& cashier,
                                           const engine::Vector3& end);

    // Sends one guest to the bed: a VIP guest when the bed's IsVip() is set. A bed whose Index()
    // has no routes is an out-of-range error naming "index".
    void SetCustomerMove(Bed* bed);
    // Starts the VIP introduction: a VIP guest for a random dirty bed among the first four that
    // no assistant is heading to; without one, tries again every second.
    void tutorialAction();

    // How many of the next guests walk faster and sleep shorter (the tutorial raises it).
    int SpeedUpCustmerCount() const { return _speedUpCustmerCount; }
    void SetSpeedUpCustmerCount(int count) { _speedUpCustmerCount = count; }

    // The routes, one triple per bed in the order of the stage's bed list (Bed::Index).
    const std::vector<MovePositions>& MovePositionsList() const { return _movePositions; }

protected:
    void Start() override;

private:
    // The stage, the saved flags and the routes; done once, before the first frame or at the
    // first request if a bed asks earlier (a bed bought on an earlier visit draws a VIP guest
    // before this component's first frame).
    void Prepare();
    // The introduction's end, once its VIP guest is on its way: the camera shows the guest and
    // VIP guests are allowed from now on. `finish` also marks the introduction as done.
    void EndTutorial(engine::Ref<Customer> customer, bool finish);

    Game* _gameScript = nullptr;
    Store::CustomerMoveState* _state = nullptr;
    bool _prepared = false;
    std::vector<MovePositions> _movePositions;
    float _lastTime = 0.0f;
    int _waitCount = 0;
    bool _tutorialFocus = false;
    int _tutorialActionCount = 0;
    int _speedUpCustmerCount = 0;
};
