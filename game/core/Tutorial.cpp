#include "game/core/Tutorial.h"

#include <algorithm>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/Cashier.h"
#include "game/core/Game.h"
#include "game/core/Goal.h"
#include "game/core/Helper.h"
#include "game/core/ItemTypeExtension.h"
#include "game/economy/OpenConditionController.h"
#include "game/guests/Bed.h"
#include "game/guests/CustomerMove.h"
#include "game/store/PermanentStore.h"
#include "game/store/StoreRecords.h"

namespace {

constexpr const char* kLog = "tutorial";
// The stage that teaches the game.
constexpr int kTutorialStage = 0;
constexpr float kSkipCheckDelay = 1.0f;
constexpr float kFocusSeconds = 2.0f;
// The skip check looks at this many beds from the front of the line.
constexpr std::size_t kCheckedBeds = 4;
// Where the camera looks when the lesson ends: a child of the second area's object.
constexpr const char* kTriggerArea = "Trigger Area";

template <class T>
T* FindByTag(const char* tag) {
    engine::GameObject* object = engine::GameObject::FindWithTag(tag);
    return object ? object->GetComponent<T>() : nullptr;
}

bool IsShown(const engine::GameObject* object) {
    return object && object->ActiveInHierarchy();
}

}  // namespace

void Tutorial::Start() {
    _gameScript = FindByTag<Game>("GameController");
    _customerMoveScript = FindByTag<CustomerMove>("CustomerMove");
    _store = &Store::PermanentStore::Instance();
    if (!_gameScript || !_customerMoveScript) {
        engine::Log::Error(kLog, Describe() + " found no Game or no CustomerMove: no lesson on this stage");
        SetEnabled(false);
        return;
    }
    Store::CustomerMoveState& guests = *_store->customerMove;
    const int stage = _store->stageIndex;
    const auto& flags = _store->stageTutorialClearFlags;
    const bool done =
        stage >= 0 && stage < static_cast<int>(flags.size()) && flags[static_cast<std::size_t>(stage)];

    if (done) {
        SetEnabled(false);
        if (!guests.vipEnable) guests.isTutorial = true;
        return;
    }
    if (stage == kTutorialStage) {
        // The stage's unlocks show their saved state at their first frame; a second later it is
        // plain whether this game has got past the lesson.
        SetEnabled(false);
        Helper::DelayCall(*this, kSkipCheckDelay, [this] { SkipCheck(); });
        return;
    }
    // A later stage: no lesson here, but the VIP guests still have to be introduced.
    if (!guests.vipEnable) guests.isTutorial = true;
}

void Tutorial::SkipCheck() {
    _skipCheckObjList.clear();
    const std::vector<Bed*>& beds = _gameScript->BedList();
    for (std::size_t i = 0; i < beds.size() && i < kCheckedBeds; ++i)
        _skipCheckObjList.push_back(beds[i]->GetGameObject());
    const auto& areas = _gameScript->AreaList();
    if (areas.size() >= 2) {
        const OpenConditionController* second = std::get<0>(areas[1]);
        if (second && !second->NextAreas().empty()) _skipCheckObjList.push_back(second->NextAreas().front());
    }
    if (Goal* goal = _gameScript->GetGoal()) _skipCheckObjList.push_back(goal->GetGameObject());

    if (CountActive() < 2) {
        SetEnabled(true);
        return;
    }
    SetStageFlag();
    _store->customerMove->isTutorial = true;
}

void Tutorial::Update() {
    StepUpdate(true);
}

void Tutorial::StepUpdate(bool withFocus) {
    if (_store->stageIndex != kTutorialStage) return;
    if (_step < 1) _step = 1;

    // Each check sees the step the one before may have just set: several can pass in a frame.
    if (_step == 1 && !IsShown(gameStartPanel)) {
        _fieldItemIndex = WantedFieldItemIndex();
        const auto& servers = _gameScript->ItemServers();
        engine::Transform* server = nullptr;
        if (_fieldItemIndex < static_cast<int>(servers.size()) &&
            servers[static_cast<std::size_t>(_fieldItemIndex)])
            server = servers[static_cast<std::size_t>(_fieldItemIndex)]->GetTransform();
        ShowPointerAt(server);
        _step = 2;
        Focus(server, withFocus);
    }
    if (_step == 2) {
        const std::vector<int>& carried = _store->player->stock->fieldItems;
        if (_fieldItemIndex < static_cast<int>(carried.size()) &&
            carried[static_cast<std::size_t>(_fieldItemIndex)] > 0) {
            _step = 3;
            engine::Transform* bed = BedTransform(0);
            ShowPointerAt(bed);
            _customerMoveScript->SetSpeedUpCustmerCount(_customerMoveScript->SpeedUpCustmerCount() + 1);
            Focus(bed, withFocus);
        }
    }
    if (_step == 3) {
        const std::vector<Bed*>& beds = _gameScript->BedList();
        if (!beds.empty() && beds.front()->IsBlank()) {
            HidePointer();
            _step = 4;
        }
    }
    if (_step == 4 && IsShown(firstMoney)) {
        Cashier* cashier = _gameScript->GetCashier();
        ShowPointerAt(cashier ? cashier->GetTransform() : nullptr);
        _step = 5;
        Focus(firstMoney->GetTransform(), withFocus);
    }
    if (_step == 5 && !IsShown(firstMoney)) {
        // A stage with a single bed has no second one to show; the pointer waits out of sight.
        engine::Transform* bed = BedTransform(1);
        if (bed) {
            ShowPointerAt(bed);
        } else {
            HidePointer();
        }
        _step = 6;
        Focus(bed, withFocus);
    }
    if (_step == 6) {
        const bool secondBedBought = _gameScript->BedList().size() >= 2 && _skipCheckObjList.size() >= 2 &&
                                     IsShown(_skipCheckObjList[1]);
        if (secondBedBought) {
            const auto& areas = _gameScript->AreaList();
            if (areas.size() >= 2 && withFocus) {
                const OpenConditionController* second = std::get<0>(areas[1]);
                engine::Transform* place = second ? second->GetTransform()->Find(kTriggerArea) : nullptr;
                if (place) {
                    Focus(place, withFocus);
                } else {
                    engine::Log::Warning(kLog, "the second area has no \"Trigger Area\" to show");
                }
            }
            Finish();
        } else if (CountActive() >= 2) {
            Finish();
        }
    }
}

void Tutorial::Finish() {
    HidePointer();
    SetStageFlag();
    _store->customerMove->isTutorial = true;
    SetEnabled(false);
}

void Tutorial::SetStageFlag() {
    auto& flags = _store->stageTutorialClearFlags;
    const int stage = _store->stageIndex;
    if (stage < 0) return;
    if (stage >= static_cast<int>(flags.size())) flags.resize(static_cast<std::size_t>(stage) + 1, false);
    flags[static_cast<std::size_t>(stage)] = true;
}

void Tutorial::ShowPointerAt(engine::Transform* target) {
    if (!Instruction1) return;
    if (!target) {
        HidePointer();
        return;
    }
    Instruction1->GetTransform()->SetPosition(target->Position());
    Instruction1->SetActive(true);
}

void Tutorial::HidePointer() {
    if (Instruction1) Instruction1->SetActive(false);
}

void Tutorial::Focus(engine::Transform* target, bool withFocus) {
    if (withFocus && target) _gameScript->TemporarilyFocusTo(target, kFocusSeconds);
}

int Tutorial::WantedFieldItemIndex() const {
    const std::vector<Bed*>& beds = _gameScript->BedList();
    if (beds.empty()) return 0;
    return std::max(0, ItemTypeExtension::GetFieldItemIndex(beds.front()->TargetItemType()));
}

engine::Transform* Tutorial::BedTransform(std::size_t index) const {
    const std::vector<Bed*>& beds = _gameScript->BedList();
    return index < beds.size() ? beds[index]->GetTransform() : nullptr;
}

int Tutorial::CountActive() const {
    return static_cast<int>(std::count_if(_skipCheckObjList.begin(), _skipCheckObjList.end(), IsShown));
}
