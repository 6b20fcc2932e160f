#include "game/guests/CustomerMove.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/Game.h"
#include "game/core/Helper.h"
#include "game/guests/Bed.h"
#include "game/guests/Customer.h"
#include "game/store/PermanentStore.h"
#include "game/store/StoreRecords.h"

namespace {

using engine::Vector3;

// The lane a guest walks in by, left of its bed; the one it leaves by, right of it; and the
// one a VIP who gave up walks back by, further left, so the three never overlap.
constexpr float kInLane = -1.25f;
constexpr float kOutLane = 1.25f;
constexpr float kReturnLane = -2.25f;
// The way back to the exit runs beside the way in, not over it.
constexpr float kOutwardShift = 0.65f;
// Guests asked for within this many seconds of real time after the last one that set off at
// once wait their turn.
constexpr float kSpacingWindow = 1.0f;
// Each guest waiting its turn holds the end of the VIP introduction back by this much.
constexpr float kTutorialDelayPerWaiting = 5.0f;
constexpr float kTutorialFocusSeconds = 2.5f;
// The introduction looks only at the first beds, which are near the start of the stage.
constexpr int kTutorialBedLimit = 4;

Vector3 Floor(float x, float z) {
    return Vector3(x, 0.0f, z);
}

}  // namespace

CustomerMove::MovePositions CustomerMove::MakeMovePositions(const Vector3& bed, const Vector3& start,
                                                            const Vector3& first, const Vector3& second,
                                                            const Vector3& third, const Vector3& cashier,
                                                            const Vector3& end) {
    BeforeMovePositions in;
    in.pos1 = Floor(start.x, start.z);
    in.pos2 = Floor(first.x, first.z);
    in.pos3 = Floor(second.x, second.z);
    in.pos4 = Floor(bed.x + kInLane, third.z);
    in.pos5 = Floor(bed.x + kInLane, bed.z);
    in.pos6 = Floor(bed.x, bed.z);
    in.pos7 = Floor(bed.x, bed.z + kInLane);

    AfterMovePositions out;
    out.pos1 = Floor(bed.x + kOutLane, bed.z);
    out.pos2 = Floor(bed.x + kOutLane, third.z);
    out.pos3 = Floor(cashier.x, cashier.z);
    out.pos4 = Floor(second.x + kOutwardShift, second.z);
    out.pos5 = Floor(first.x + kOutwardShift, first.z);
    out.pos6 = Floor(end.x, end.z);

    ReturnMovePositions back;
    back.pos1 = Floor(bed.x + kReturnLane, bed.z);
    back.pos2 = Floor(bed.x + kReturnLane, third.z);
    back.pos3 = Floor(second.x + kOutwardShift, second.z);
    back.pos4 = Floor(first.x + kOutwardShift, first.z);
    back.pos5 = Floor(end.x, end.z);
    return {in, out, back};
}

void CustomerMove::Start() {
    Prepare();
}

void CustomerMove::Prepare() {
    if (_prepared) return;
    if (!startStep || !firseStep || !secondStep || !thirdStep || !cashierStep || !endStep) {
        engine::Misuse(Describe() + " is missing one of its way points");
    }
    engine::GameObject* controller = engine::GameObject::FindWithTag("GameController");
    _gameScript = controller ? controller->GetComponent<Game>() : nullptr;
    if (!_gameScript) engine::Misuse(Describe() + " found no Game on the object tagged GameController");
    _state = Store::PermanentStore::Instance().customerMove.get();
    _prepared = true;

    const Vector3 start = startStep->Position();
    const Vector3 first = firseStep->Position();
    const Vector3 second = secondStep->Position();
    const Vector3 third = thirdStep->Position();
    const Vector3 cashier = cashierStep->Position();
    const Vector3 end = endStep->Position();
    _movePositions.clear();
    for (Bed* bed : _gameScript->BedList()) {
        _movePositions.push_back(
            MakeMovePositions(bed->GetTransform()->Position(), start, first, second, third, cashier, end));
    }
}

void CustomerMove::SetCustomerMove(Bed* bed) {
    if (!bed) engine::Misuse("CustomerMove::SetCustomerMove needs a bed");
    Prepare();

    if (_state->isTutorial) {
        ++_tutorialActionCount;
        // May send the introduction's VIP guest before this call's own guest.
        if (_tutorialActionCount == vipTutorialStartCount) tutorialAction();
    }

    const int index = bed->Index();
    if (index < 0 || index >= static_cast<int>(_movePositions.size())) {
        throw engine::ArgumentOutOfRangeException(
            "index", "bed " + std::to_string(index) + " of " + std::to_string(_movePositions.size()));
    }
    const bool isVip = bed->IsVip();
    Customer* customer = isVip ? _gameScript->InstantiateVipCustomer(nullptr, true)
                               : _gameScript->InstantiateCustomer(nullptr, true);
    if (!customer) {
        engine::Log::Error("guests", "a guest template has no Customer component; bed " +
                                         std::to_string(index) + " gets no guest");
        return;
    }
    const auto& [before, after, back] = _movePositions[static_cast<std::size_t>(index)];
    customer->GetTransform()->SetPosition(before.pos1);

    const float now = engine::Time::RealtimeSinceStartup();
    if (_speedUpCustmerCount != 0) {
        customer->SetSpeed(defaultSpeed * speedUpRate);
        customer->SetWaitTime(defaultWaitTime / speedUpRate);
    } else {
        customer->SetSpeed(defaultSpeed);
        customer->SetWaitTime(defaultWaitTime);
    }
    if (_speedUpCustmerCount > 0) --_speedUpCustmerCount;

    customer->SetMovePositions(before, after, back, bed);

    engine::Ref<Customer> guest(customer);
    if (now > _lastTime + kSpacingWindow) {
        customer->BeforeMove();
        _lastTime = engine::Time::RealtimeSinceStartup();
        if (_tutorialFocus && isVip) {
            Helper::DelayCall(*this, static_cast<float>(_waitCount) * kTutorialDelayPerWaiting,
                              [this, guest] { EndTutorial(guest, true); });
        }
        return;
    }
    ++_waitCount;
    engine::Ref<Bed> target(bed);
    Helper::DelayCall(*this, static_cast<float>(_waitCount), [this, guest, target] {
        // The guest's own object may have gone (a scene reload takes this timer with it anyway).
        if (guest) guest->BeforeMove();
        --_waitCount;
        if (_tutorialFocus && target && target->IsVip()) {
            Helper::DelayCall(*this, static_cast<float>(_waitCount) * kTutorialDelayPerWaiting,
                              [this, guest] { EndTutorial(guest, false); });
        }
    });
}

void CustomerMove::EndTutorial(engine::Ref<Customer> customer, bool finish) {
    // The camera shows the first VIP guest on its way.
    if (customer) _gameScript->TemporarilyFocusTo(customer->GetTransform(), kTutorialFocusSeconds);
    _tutorialFocus = false;
    if (finish) _state->isTutorial = false;
    _state->vipEnable = true;
    _gameScript->OpenVip();
}

void CustomerMove::tutorialAction() {
    Prepare();
    std::vector<Bed*> candidates;
    for (Bed* bed : _gameScript->BedList()) {
        if (bed->GetGameObject()->ActiveInHierarchy() && !bed->IsBlank() && !bed->ComingAssistant() &&
            bed->Index() < kTutorialBedLimit) {
            candidates.push_back(bed);
        }
    }
    if (candidates.empty()) {
        Helper::DelayCall(*this, 1.0f, [this] { tutorialAction(); });
        return;
    }
    _tutorialFocus = true;
    candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))]
        ->VipTutorial();
}
