#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/core/ItemType.h"

// One bed of the motel, inside the finished model of its unlock controller. The stage set-up
// numbers it and gives it the stage's wanted items, VIP rate and dirt looks.
class Bed : public engine::Component {
public:
    // VIP guests are allowed on this bed; once on, never off again.
    bool enabledVip = false;
    // Positions in the bed's list of dirt models that this stage may show: the stage's own list,
    // shared by every bed of the stage.
    const std::vector<int>* dirtyPatterns = nullptr;

    // The bed's number in the stage, equal to its place in the stage's bed list.
    int Index() const { return _index; }
    void SetIndex(int index) { _index = index; }
    bool IsRecording() const { return _isRecording; }
    void SetIsRecording(bool isRecording) { _isRecording = isRecording; }
    // The field item that cleans the bed.
    ItemType TargetItemType() const { return _targetItemType; }
    void SetTargetItemType(ItemType itemType) { _targetItemType = itemType; }
    // Percent chance that the bed, made dirty, calls a VIP guest.
    float VipRate() const { return _vipRate; }
    void SetVipRate(float vipRate) { _vipRate = vipRate; }
    // Clean and ready for a guest; false at first and while dirty.
    bool IsBlank() const { return _isBlank; }
    // The bed's current or next guest is a VIP.
    bool IsVip() const { return _isVip; }
    void SetIsVip(bool isVip) { _isVip = isVip; }
    // Makes the bed clean.
    void Initialization() { _isBlank = true; }

private:
    int _index = 0;
    bool _isRecording = false;
    ItemType _targetItemType = ItemType::None;
    float _vipRate = 0.0f;
    bool _isBlank = false;
    bool _isVip = false;
};
