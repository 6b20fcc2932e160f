#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/ItemType.h"
#include "game/player/CarriedStack.h"
#include "game/store/StoreRecords.h"

namespace engine {
class ParticleSystem;
}
class Collectable;
class CustomerMove;
class Game;
class HumanAnimation;
class PlayerMove;

// The player's character: what it carries and what it does by touching things. The counts of
// the saved PlayerStock are what every rule reads; the stack of item objects on the
// character's back, laid out in columns, shows the field items. Money is only a count. The
// character picks items up from collectables and the cashier, cleans dirty beds, opens the
// upgrade shop, pays by standing still in contribution areas and at the selling point, empties
// its stack by standing still at the bin, stumbles over guests and drops its load, and turns
// and animates from the move vector of PlayerMove. Its object is tagged "Player".
class Player : public engine::Component {
public:
    // The most money the character carries: what the save's stock holds.
    static constexpr int maxMoney = Store::PlayerStock::MaxMoney;

    // One item on the stack, bottom first.
    using BackpackEntry = CarriedItem;

    // --- set by the scene ---
    PlayerMove* playerMove = nullptr;
    HumanAnimation* modelNormal1 = nullptr;
    // Parent of every stacked item.
    engine::GameObject* backpackContainer = nullptr;
    // Where the container hangs for the character's grade 0, 1, 2 and 3.
    engine::Transform* backpackContainerGrade1Parent = nullptr;
    engine::Transform* backpackContainerGrade2Parent = nullptr;
    engine::Transform* backpackContainerGrade3Parent = nullptr;
    engine::Transform* backpackContainerGrade4Parent = nullptr;
    engine::Vector3 backpackContainerLocalPositionGrade1{0.0f};
    engine::Vector3 backpackContainerLocalPositionGrade2{0.0f};
    engine::Vector3 backpackContainerLocalPositionGrade3{0.0f};
    engine::Vector3 backpackContainerLocalPositionGrade4{0.0f};
    // The container's parent while the character stumbles.
    engine::Transform* backpackreRecordingParent = nullptr;
    // The frame items fly in while they gather onto the stack.
    engine::Transform* backpackLockedRotationAnchor = nullptr;
    // The sparkle while money is being sold.
    engine::ParticleSystem* pickEffectMoney = nullptr;
    // Which stumble the character does when it runs into a guest (1 to 3); 0: it never does.
    int stumbleNum = 0;
    // Delay from the stumble to the drop of the load, per variant.
    float DropTime1 = 0.6f;
    float DropTime2 = 0.35f;
    float DropTime3 = 1.1f;

    // --- the stock ---
    // Room for `count` more items of the type (money is only limited by its cap).
    bool CanPutItem(ItemType itemType, int count) const;
    // At least `count` of the type carried.
    bool CanPopItem(ItemType itemType, int count) const;
    // Adds one unit. A field item goes onto the stack: `item` flies there, or a new one is made
    // when there is none; a picked-up money package gathers onto the backpack by itself.
    void PutItem(ItemType itemType, Collectable* item);
    // Removes one unit; for a field item, returns the topmost stack object of the type (taken
    // out of the stack, in the world), for money none. Callers check CanPopItem first.
    Collectable* PopItem(ItemType itemType);
    // The selling point sold one unit.
    void OnSellItemToGoal(ItemType itemType);

    // --- the grades, zero-based; an index outside the table's list is an out-of-range error
    // naming "grade" ---
    void UpdatePlayerMoveSpeedGrade(int grade);
    void UpdatePlayerMaxStockGrade(int grade);
    void UpdatePlayerStockTimeGrade(int grade);

    // Flies `item` to the stack in 0.2 s and puts it back under its parent, then `onComplete`.
    void GatherAroundBackpack(engine::GameObject* item, std::function<void()> onComplete);

    const std::vector<BackpackEntry>& Backpack() const { return _backpack; }
    // Seconds of stumbling left.
    float TimeoutStumble() const { return _timeoutStumble; }
    bool IsPlayingFootfall() const { return _isPlayingFootfall; }

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // The saved record, taken from the store on first use, which a const read may be: the
    // record belongs to the store, the component only holds on to it.
    Store::PlayerState& State() const;
    int& FieldItemCount(ItemType itemType) const;
    int FieldItemTotal() const;
    void AddStock(ItemType itemType, int count);

    int StackHeight() const;
    void PlaceBackpackItemAt(int index, bool skipMotion, std::function<void()> onComplete);
    void PutToBackpack(ItemType itemType, Collectable* item, bool skipMotion, bool skipSound);
    Collectable* PopBackpack(ItemType itemType);
    void UpdateItemBoxContentsAppearanceAt(int index);

    void UpdatePlayerModel();
    void Turn(const engine::Vector3& move);
    void UpdateFootfall();
    void ServeBed(engine::Collider& other);
    void OnStayWhileIdling(engine::Collider& other);
    void Stumble();
    void Getup();
    // How far the character can be pushed along `direction`, up to `distance`, before its body
    // meets something solid.
    float PushDistance(const engine::Vector3& direction, float distance) const;
    void DropAllSheets();
    void ThrowAway(Collectable& item);

    Game* _gameScript = nullptr;
    CustomerMove* _customerMoveScript = nullptr;
    mutable std::shared_ptr<Store::PlayerState> _state;
    HumanAnimation* _activeModel = nullptr;
    float _effectTimeoutMoney = 0.0f;
    float _timeoutStumble = 0.0f;
    CarriedStack _backpack;
    float _itemStockCooltime = 0.0f;
    bool _isPlayingFootfall = false;
};
