#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/economy/BaseContributable.h"
#include "game/economy/ItemCountRow.h"
#include "game/economy/OpenConditionType.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Store {
struct OpenConditionState;
}

class Bed;
class CustomerMove;
class FieldSet;
class Game;

// The lock on a central area, a bed or an assistant slot: bought once with money, it swaps its
// locked model for its finished one and reveals what lies behind it. The stage set-up gives it
// its index, price and the lists of what it reveals.
//
// Grades: 1 is locked; a lock that asks for a player grade passes to 2 once the player has it
// and stands in the contribution area; paying the price reaches the max grade, which is bought.
// A free lock (price 0) is bought from the start. The state is the saved OpenConditionState at
// OpenConditionIndex of the list its type names, so bought things stay bought.
class OpenConditionController : public BaseContributable {
public:
    // One row of the grade table: what reaching the grade stands for, its level, its price.
    struct GradeUpStep {
        GradeUpTarget target = GradeUpTarget::None;
        int level = 0;
        ItemCountList requirements;
    };

    OpenConditionType openConditionType = OpenConditionType::Area;
    engine::GameObject* unOpenModel = nullptr;
    engine::GameObject* completeModel = nullptr;
    // The finished model's root: an area's beds hang under it, a slot's assistant sits in it.
    engine::Transform* completeModelTransform = nullptr;
    // Floor pieces of a central area, re-skinned per stage.
    std::vector<FieldSet*> fieldSets;

    int OpenMoney() const { return _openMoney; }
    void SetOpenMoney(int openMoney) { _openMoney = openMoney; }
    int AreaNum() const { return _areaNum; }
    void SetAreaNum(int areaNum) { _areaNum = areaNum; }
    // The player grade asked for before the price can be paid: 0 none, or 1, 2 or 3.
    int TargetPlayerGrade() const { return _targetPlayerGrade; }
    void SetTargetPlayerGrade(int grade) { _targetPlayerGrade = grade; }
    int OpenConditionIndex() const { return _openConditionIndex; }
    void SetOpenConditionIndex(int index) { _openConditionIndex = index; }

    std::vector<engine::Transform*>& EffectTransforms() { return _effectTransforms; }
    const std::vector<engine::Transform*>& EffectTransforms() const { return _effectTransforms; }
    void SetEffectTransforms(std::vector<engine::Transform*> transforms) {
        _effectTransforms = std::move(transforms);
    }
    std::vector<engine::GameObject*>& NextAreas() { return _nextAreas; }
    const std::vector<engine::GameObject*>& NextAreas() const { return _nextAreas; }
    void SetNextAreas(std::vector<engine::GameObject*> nextAreas) { _nextAreas = std::move(nextAreas); }
    std::vector<engine::Transform*>& NextAreaFocusTransforms() { return _nextAreaFocusTransforms; }
    const std::vector<engine::Transform*>& NextAreaFocusTransforms() const {
        return _nextAreaFocusTransforms;
    }
    void SetNextAreaFocusTransforms(std::vector<engine::Transform*> transforms) {
        _nextAreaFocusTransforms = std::move(transforms);
    }

    // The bed this controller unlocks, if it is a bed's.
    Bed* GetBed() const { return _bed; }
    void SetBed(Bed* bed) { _bed = bed; }

    // The grade table for a player grade condition (0 for none) and a price in money (0: free).
    static std::vector<GradeUpStep> ConstructGradeUpTargetsTable(int targetPlayerGrade, int money);

    std::vector<ItemCountList> RequiredContributions() const override;
    std::vector<GradeUpTargetEntry> GradeUpTargets() const override;
    void OnGradeUp(int newGrade) override;
    Store::BaseContributableState* ContributableState() const override;
    // After start, until bought.
    bool IsContributable() const override;

    // Where the unlock effects have played, over every grade-up so far.
    const std::vector<engine::Vector3>& EffectPositions() const { return _effectPositions; }

protected:
    // Takes the saved state; a type outside Area, Bed and Assistant or an index outside the
    // saved list is an out-of-range error.
    void Start() override;

private:
    std::shared_ptr<Store::OpenConditionState>& StateListEntry();
    void ShowBought();
    void ShowLocked();
    void ReportPurchase();

    int _targetPlayerGrade = 0;
    int _openMoney = 0;
    int _areaNum = 0;
    int _openConditionIndex = 0;
    std::vector<engine::Transform*> _effectTransforms;
    std::vector<engine::GameObject*> _nextAreas;
    std::vector<engine::Transform*> _nextAreaFocusTransforms;
    Bed* _bed = nullptr;
    engine::Ref<Game> _gameScript;
    engine::Ref<CustomerMove> _customerMoveScript;
    std::shared_ptr<Store::OpenConditionState> _state;
    std::vector<engine::Vector3> _effectPositions;
    std::vector<GradeUpStep> _gradeUpTargets;
};
