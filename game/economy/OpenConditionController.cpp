/*
 * Runs a purchasable lock from its saved grade to the revealed place behind it. Start binds the
 * saved state, builds the grade table and shows the locked or bought look. OnGradeUp then plays
 * effects at each step, and at the max grade it swaps the models, moves the camera, reveals the
 * next areas, saves and reports. Purchases restored by Start skip the effects, camera and events.
 * The setters must have supplied index, price and player grade before Start, because the table is
 * built only there.
 */
#include "game/economy/OpenConditionController.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/Game.h"
#include "game/guests/Bed.h"
#include "game/guests/CustomerMove.h"
#include "game/publishing/PlayEventTracker.h"
#include "game/store/PermanentStore.h"

namespace {

// How long the camera shows each place a purchase reveals.
constexpr float kFocusDuration = 2.0f;

// Null when no object carries the tag or the tagged object lacks the component, so callers test
// the result.
template <class T>
T* FindByTag(const char* tag) {
    engine::GameObject* object = engine::GameObject::FindWithTag(tag);
    return object ? object->GetComponent<T>() : nullptr;
}

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Wording for the index error in StateListEntry, which has already thrown for a type outside the
// three.
const char* ListName(OpenConditionType type) {
    switch (type) {
        case OpenConditionType::Area:
            return "area";
        case OpenConditionType::Bed:
            return "bed";
        case OpenConditionType::Assistant:
            return "assistant";
    }
    return "?";
}

}  // namespace

// A row's position is the grade it leads to, so the table's size sets the max grade. Player grade
// 0 with a price of 500 gives three rows and max grade 2, reached by paying. Player grade 2 gives
// four rows: OpenCondition2 at grade 2, then the price at grade 3. A player grade outside 1 to 3
// adds no condition row.
std::vector<OpenConditionController::GradeUpStep> OpenConditionController::ConstructGradeUpTargetsTable(
    int targetPlayerGrade, int money) {
    std::vector<GradeUpStep> table;
    table.push_back({GradeUpTarget::None, 0, {}});  // grade 0, never used
    table.push_back({GradeUpTarget::None, 0, {}});  // grade 1, locked
    switch (targetPlayerGrade) {
        case 1:
            table.push_back({GradeUpTarget::OpenCondition1, 1, {}});
            break;
        case 2:
            table.push_back({GradeUpTarget::OpenCondition2, 1, {}});
            break;
        case 3:
            table.push_back({GradeUpTarget::OpenCondition3, 1, {}});
            break;
        default:
            break;
    }
    ItemCountList price;
    // A free lock gets an empty requirement list, not a money entry with count 0.
    if (money > 0) price.emplace_back(ItemType::Money, money);
    table.push_back({GradeUpTarget::SelfGrade, 1, std::move(price)});
    return table;
}

// One list per grade in table order, so an index here means the same grade as in GradeUpTargets.
// Rows without a price give empty lists.
std::vector<ItemCountList> OpenConditionController::RequiredContributions() const {
    std::vector<ItemCountList> required;
    required.reserve(_gradeUpTargets.size());
    for (const GradeUpStep& step : _gradeUpTargets) required.push_back(step.requirements);
    return required;
}

std::vector<BaseContributable::GradeUpTargetEntry> OpenConditionController::GradeUpTargets() const {
    std::vector<GradeUpTargetEntry> targets;
    targets.reserve(_gradeUpTargets.size());
    for (const GradeUpStep& step : _gradeUpTargets) targets.emplace_back(step.target, step.level);
    return targets;
}

// Null until Start has fetched the saved entry.
Store::BaseContributableState* OpenConditionController::ContributableState() const {
    return _state.get();
}

// The game reference is set in Start, so before that, or when no Game was found, this is false
// whatever the grade.
bool OpenConditionController::IsContributable() const {
    return _gameScript && Grade() < MaxGrade();
}

// Picks the saved list by type and returns the entry itself, not a copy. The caller shares
// ownership of that object with the store, so both see the same state.
std::shared_ptr<Store::OpenConditionState>& OpenConditionController::StateListEntry() {
    Store::PermanentStore& store = Store::PermanentStore::Instance();
    std::vector<std::shared_ptr<Store::OpenConditionState>>* list = nullptr;
    switch (openConditionType) {
        case OpenConditionType::Area:
            list = &store.areaOpenConditions;
            break;
        case OpenConditionType::Bed:
            list = &store.bedOpenConditions;
            break;
        case OpenConditionType::Assistant:
            list = &store.assistantOpenConditions;
            break;
    }
    // The list stays null when the type matches none of the cases, for example a raw number set in
    // a scene.
    if (!list) {
        throw engine::ArgumentOutOfRangeException(
            "openConditionType", std::to_string(static_cast<int>(openConditionType)) + " on '" +
                                     GetGameObject()->Name() + "' is not Area (1), Bed (2) or Assistant (3)");
    }
    const int index = _openConditionIndex;
    // A null entry inside the list's range is refused like a bad index, so the returned pointer
    // can be used without a check.
    if (index < 0 || index >= static_cast<int>(list->size()) || !(*list)[static_cast<std::size_t>(index)]) {
        throw engine::ArgumentOutOfRangeException(
            "index", "OpenConditionIndex " + std::to_string(index) + " of '" + GetGameObject()->Name() +
                         "' is outside the " + std::to_string(list->size()) + " saved " +
                         ListName(openConditionType) + " conditions");
    }
    return (*list)[static_cast<std::size_t>(index)];
}

void OpenConditionController::Start() {
    // 1.
    _gameScript = FindByTag<Game>("GameController");
    _customerMoveScript = FindByTag<CustomerMove>("CustomerMove");

    // 2.-4.
    _state = StateListEntry();
    _gradeUpTargets = ConstructGradeUpTargetsTable(_targetPlayerGrade, _openMoney);
    // Row 0 counts as a grade, hence the minus one: four rows give max grade 3. This must come
    // before the checks below, which compare against the max grade.
    SetMaxGrade(static_cast<int>(_gradeUpTargets.size()) - 1);
    _effectPositions.clear();

    // 5. Free: open at once, quietly (no effects, focus or events).
    if (_openMoney == 0) SetGrade(MaxGrade());

    // 6.-7. A grade above the table (a saved state from other tables) counts as bought too,
    // rather than leaving a lock that can neither be paid nor opened.
    if (Grade() >= MaxGrade()) {
        ShowBought();
        for (engine::GameObject* next : _nextAreas) SetActive(next, true);
        // A restored bed waits for cleaning before guests come.
        if (_bed) _bed->Dirty();
    } else {
        // The next areas are left as the scene has them; only the bought path switches them on.
        ShowLocked();
    }
}

void OpenConditionController::ShowBought() {
    SetActive(unOpenModel, false);
    SetActive(completeModel, true);
}

void OpenConditionController::ShowLocked() {
    SetActive(unOpenModel, true);
    SetActive(completeModel, false);
}

void OpenConditionController::OnGradeUp(int newGrade) {
    Game* game = _gameScript.Get();

    // 1. Effects where something is about to appear; earlier grade-ups' places play again.
    for (engine::Transform* transform : _effectTransforms) {
        // Tested before ShowBought and the reveal below, since afterwards these places could
        // already be active and would be passed over. The hierarchy is checked, so a place under a
        // hidden parent counts as hidden too.
        if (transform && !transform->GetGameObject()->ActiveInHierarchy())
            _effectPositions.push_back(transform->Position());
    }
    if (game) game->PlayAreaActivatedEffectsAt(_effectPositions);

    // 2. The player-grade step of a lock ends here.
    if (newGrade != MaxGrade()) return;

    // 3.
    ShowBought();

    // 4. Before anything is revealed, so exactly what this purchase reveals is visited.
    if (game) {
        // Places whose own active flag is already set get no camera visit; the state of their
        // parents does not matter here.
        for (engine::Transform* transform : _nextAreaFocusTransforms) {
            if (transform && !transform->GetGameObject()->ActiveSelf())
                game->TemporarilyFocusTo(transform, kFocusDuration, {});
        }
    }

    // 5.
    for (engine::GameObject* next : _nextAreas) SetActive(next, true);

    // 6. A bought bed is clean and gets its first guest.
    if (_bed) {
        _bed->Initialization();
        if (CustomerMove* spawner = _customerMoveScript.Get()) spawner->SetCustomerMove(_bed);
    }

    // 7.-9. The purchase is on disk before it is reported: a game killed now neither asks for
    // it again nor reports it twice.
    Store::PermanentStore::Instance().SaveNow();
    ReportPurchase();
}

// Sends up to two kinds of event: a custom one by type, then one by stage and area number. A bed
// lock sends no custom event but still reaches the second part.
void OpenConditionController::ReportPurchase() {
    // Without a game the stage is 0, which matches neither stage branch at the end.
    const int stageNum = _gameScript ? _gameScript->NowStageNum() : 0;
    const std::string stage = std::to_string(stageNum);
    if (openConditionType == OpenConditionType::Area) {
        PlayEventTracker::SendCustomEventToAnalytics("Progress:AreaOpen:StageNumber_" + stage +
                                                     ":AreaNumber_" + std::to_string(_areaNum));
    }
    if (openConditionType == OpenConditionType::Assistant) {
        PlayEventTracker::SendCustomEventToAnalytics("Progress:AssistantOpen:StageNumber_" + stage);
    }

    // The attribution events of the first two stages' bed areas go by area number alone.
    if (stageNum == 1) {
        // Areas 2, 3 and 4 map to events 01, 02 and 03; other area numbers send nothing.
        switch (_areaNum) {
            case 2:
                PlayEventTracker::Stage01BedAreaOpen01();
                break;
            case 3:
                PlayEventTracker::Stage01BedAreaOpen02();
                break;
            case 4:
                PlayEventTracker::Stage01BedAreaOpen03();
                break;
            default:
                break;
        }
    } else if (stageNum == 2) {
        switch (_areaNum) {
            case 2:
                PlayEventTracker::Stage02BedAreaOpen01();
                break;
            case 3:
                PlayEventTracker::Stage02BedAreaOpen02();
                break;
            case 4:
                PlayEventTracker::Stage02BedAreaOpen03();
                break;
            default:
                break;
        }
    }
}
