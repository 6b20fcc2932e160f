#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/ItemType.h"

namespace engine {
class GameObject;
}
class Assistant;
class Customer;
class CustomerMove;

// One bed of the motel, inside the finished model of its unlock controller. It is either clean
// and ready for a guest (blank) or dirty and waiting for one field item of its wanted type. The
// bed only keeps its flags, switches its looks, draws VIP guests and asks the guest spawner for
// guests; whoever cleans it (the character, an assistant) does the rest: take one wanted item
// off the stack, Initialization(), the cleaning sparkle, and a new guest unless IsVip(), since a
// VIP bed's guest is already on the way or waiting.
//
// Its object carries the trigger volume tagged "Bed"; the bed counts only while that object is
// active in the hierarchy, which it is once the bed has been bought.
class Bed : public engine::Component {
public:
    // VIP guests are allowed on this bed; once on, never off again.
    bool enabledVip = false;
    // Positions in yogosiModels that this stage may show as dirt: the stage's own list, shared
    // by every bed of the stage.
    const std::vector<int>* dirtyPatterns = nullptr;
    // The clean bed's looks, and the dirt looks: entry 0 is the default mess, the others the
    // patterns dirtyPatterns picks from.
    engine::GameObject* baseModel = nullptr;
    engine::GameObject* sheetsModel = nullptr;
    std::vector<engine::GameObject*> yogosiModels;

    // The bed's number in the stage, equal to its place in the stage's bed list.
    int Index() const { return _index; }
    void SetIndex(int index) { _index = index; }
    // Recording mode: every dirtying shows one of the stage's patterns, never the default mess.
    bool IsRecording() const { return _isRecording; }
    void SetIsRecording(bool isRecording) { _isRecording = isRecording; }
    // The field item that cleans the bed.
    ItemType TargetItemType() const { return _targetItemType; }
    void SetTargetItemType(ItemType itemType) { _targetItemType = itemType; }
    // Percent chance (0..100) that the bed, made dirty, calls a VIP guest.
    float VipRate() const { return _vipRate; }
    void SetVipRate(float vipRate) { _vipRate = vipRate; }
    // Clean and ready for a guest; false at first and while dirty.
    bool IsBlank() const { return _isBlank; }
    // The bed's current or next guest is a VIP.
    bool IsVip() const { return _isVip; }
    // The bed's world position, recorded before its first frame: where assistants head for.
    const engine::Vector3& Position() const { return _position; }
    // The VIP guest coming to or waiting at this bed; it names itself when given the bed.
    Customer* TargetVipCustomer() const;
    void SetTargetVipCustomer(Customer* customer);
    // The assistant on its way to clean this bed.
    Assistant* ComingAssistant() const;
    void SetComingAssistant(Assistant* assistant);

    // Makes the bed clean: the clean looks, the coming assistant sent to choose again, and a
    // VIP guest waiting beside the bed called in. IsVip stays as it is.
    void Initialization();
    // Makes the bed dirty with one dirt look, forgets its assistant and VIP guest, and draws
    // for a VIP guest.
    void Dirty();
    // The VIP draw: with VIP guests allowed, a VIP guest comes at once for VipRate percent of
    // the draws; otherwise the bed's next guest is a normal one.
    void VipLottery();
    // The VIP guest `leaving` gave up waiting: the bed draws again (VipLottery). When that sent
    // no new VIP guest -- VIP guests not yet allowed (the introduction's VIP came regardless),
    // or the draw failed -- the bed's next guest is a normal one, so cleaning it sends one.
    void VipGaveUp(Customer* leaving);
    // Sends a VIP guest to the bed whatever the rate (the tutorial's first VIP).
    void VipTutorial();

protected:
    void Start() override;

private:
    CustomerMove* Spawner();
    // Switches one dirt look, skipping (with a log) a pattern index the bed has no look for.
    void SetYogosiActive(int pattern, bool active);

    int _index = 0;
    bool _isRecording = false;
    ItemType _targetItemType = ItemType::None;
    float _vipRate = 0.0f;
    bool _isBlank = false;
    bool _isVip = false;
    engine::Vector3 _position{0.0f};
    engine::Ref<Customer> _targetVipCustomer;
    engine::Ref<Assistant> _comingAssistant;
    engine::Ref<CustomerMove> _customerMoveScript;
};
