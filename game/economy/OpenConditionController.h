#pragma once

#include <utility>
#include <vector>

#include "game/economy/BaseContributable.h"
#include "game/economy/OpenConditionType.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class Bed;
class FieldSet;

// The lock on a central area, a bed or an assistant slot: bought once with money, it swaps its
// locked model for its finished one and reveals what lies behind it. The stage set-up gives it
// its index, price and the lists of what it reveals.
class OpenConditionController : public BaseContributable {
public:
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

private:
    int _openMoney = 0;
    int _areaNum = 0;
    int _openConditionIndex = 0;
    std::vector<engine::Transform*> _effectTransforms;
    std::vector<engine::GameObject*> _nextAreas;
    std::vector<engine::Transform*> _nextAreaFocusTransforms;
    Bed* _bed = nullptr;
};
