/*
 * Switches a bed between made and dirty and decides whether its next guest is a VIP. Dirty shows a
 * mess, forgets whoever was coming and holds the draw, so a VIP can be chosen while the bed still
 * waits to be cleaned. Initialization shows the made bed, sends the coming assistant elsewhere and
 * calls that VIP in.
 */
#include "game/guests/Bed.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/assistants/Assistant.h"
#include "game/guests/Customer.h"
#include "game/guests/CustomerMove.h"

namespace {

constexpr const char* kLog = "guests";

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

Customer* Bed::TargetVipCustomer() const {
    return _targetVipCustomer.Get();
}
void Bed::SetTargetVipCustomer(Customer* customer) {
    _targetVipCustomer = customer;
}
Assistant* Bed::ComingAssistant() const {
    return _comingAssistant.Get();
}
void Bed::SetComingAssistant(Assistant* assistant) {
    _comingAssistant = assistant;
}

void Bed::Start() {
    Spawner();
    _position = GetTransform()->Position();
}

// The lookup is repeated on each call until it succeeds, and the result can be null, so callers
// test it.
CustomerMove* Bed::Spawner() {
    if (!_customerMoveScript) {
        engine::GameObject* object = engine::GameObject::FindWithTag("CustomerMove");
        _customerMoveScript = object ? object->GetComponent<CustomerMove>() : nullptr;
    }
    return _customerMoveScript.Get();
}

// Pattern numbers come from the stage's list, so one this bed has no model for is logged and
// skipped rather than indexed.
void Bed::SetYogosiActive(int pattern, bool active) {
    if (pattern < 0 || pattern >= static_cast<int>(yogosiModels.size())) {
        engine::Log::Warning(kLog, "bed " + std::to_string(_index) + " on '" + GetGameObject()->Name() +
                                       "' has no dirt look " + std::to_string(pattern) + " (it has " +
                                       std::to_string(yogosiModels.size()) + "): the stage's dirty list");
        return;
    }
    SetActive(yogosiModels[static_cast<std::size_t>(pattern)], active);
}

void Bed::Initialization() {
    _isBlank = true;
    SetActive(baseModel, true);
    SetActive(sheetsModel, true);
    for (engine::GameObject* look : yogosiModels) SetActive(look, false);
    if (Assistant* assistant = _comingAssistant.Get()) {
        // Cleared after the call: the assistant may look through the beds while it chooses.
        assistant->ChangeDestination();
    }
    _comingAssistant.Reset();
    if (_isVip) {
        if (Customer* vip = _targetVipCustomer.Get()) vip->VipComeIn();
    }
}

void Bed::Dirty() {
    SetActive(baseModel, false);
    SetActive(sheetsModel, false);
    SetYogosiActive(0, false);
    const int patternCount = dirtyPatterns ? static_cast<int>(dirtyPatterns->size()) : 0;
    for (int i = 0; i < patternCount; ++i)
        SetYogosiActive((*dirtyPatterns)[static_cast<std::size_t>(i)], false);

    // Outside recording half of the dirtyings show the default mess, the other half one of the
    // stage's patterns, each equally likely.
    if (_isRecording || engine::Random::Range(0, 2) == 1) {
        if (patternCount > 0) {
            // The upper bound is excluded, so with three patterns the draw gives 0, 1 or 2.
            SetYogosiActive(
                (*dirtyPatterns)[static_cast<std::size_t>(engine::Random::Range(0, patternCount))], true);
        } else {
            engine::Log::Warning(kLog, "bed " + std::to_string(_index) +
                                           " has no dirty patterns for this stage: showing the default mess");
            SetYogosiActive(0, true);
        }
    } else {
        SetYogosiActive(0, true);
    }

    _isBlank = false;
    _comingAssistant.Reset();
    // Cleared before the draw, which may put the next VIP guest on this bed; clearing afterwards
    // would lose them.
    _targetVipCustomer.Reset();
    VipLottery();
}

void Bed::VipLottery() {
    if (!enabledVip) return;
    const int r = engine::Random::Range(0, 100);
    // The draw is a whole number from 0 to 99, so the rate reads as a percentage: 5 wins on 0 to
    // 4, 0 never wins and 100 always does.
    if (_vipRate > static_cast<float>(r)) {
        _isVip = true;
        if (CustomerMove* spawner = Spawner()) spawner->SetCustomerMove(this);
    } else {
        _isVip = false;
    }
}

void Bed::VipGaveUp(Customer* leaving) {
    VipLottery();
    // When the draw sends no one, the leaving guest may still be recorded here, so finding them
    // counts as nobody coming.
    Customer* coming = _targetVipCustomer.Get();
    if (coming && coming != leaving) return;  // the draw sent the next VIP guest
    // Nobody is coming: a bed left marked for a VIP would never be sent a guest again.
    _isVip = false;
    _targetVipCustomer.Reset();
}

// Marks the bed and asks for the guest without a draw, whatever the rate or enabledVip say.
void Bed::VipTutorial() {
    _isVip = true;
    if (CustomerMove* spawner = Spawner()) spawner->SetCustomerMove(this);
}
