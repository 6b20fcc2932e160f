#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/ItemType.h"
#include "game/player/CarriedStack.h"

namespace engine {
class GameObject;
class NavMeshAgent;
class Transform;
}  // namespace engine
namespace Store {
struct AssistantState;
}
class Bed;
class Collectable;
class CustomerMove;
class Game;
class HumanAnimation;

// A hired worker that does the character's carrying by itself. It waits in the finished model
// of its assistant slot; the stage set-up numbers it and tells it where the items are. Once its
// slot is bought it steps out of the slot onto the stage and walks on its navigation agent to the item
// server, fills its stack there, walks to one of the nearest dirty beds that want what it carries and that no
// other assistant is heading to, cleans it as the character does, and goes on to the next bed or back for
// more.
//
// Its grades (speed, capacity, pick-up interval) are those of the saved record assistants[i];
// every assistant copies assistant 0's grades when it starts, and the shop raises them for all
// of them at once. The carried stock starts empty at every start.
class Assistant : public engine::Component {
public:
    static constexpr int DefaultTargetCandidateNum = 8;

    // One item on the stack, bottom first.
    using BackpackEntry = CarriedItem;

    // --- set by the scene ---
    engine::NavMeshAgent* agent = nullptr;
    HumanAnimation* animation = nullptr;
    // Parent of every stacked item; hung under the animation's object before the first frame,
    // so the stack follows the model.
    engine::GameObject* backpackContainer = nullptr;
    // How many of the nearest suitable dirty beds a choice is drawn from.
    int TargetCandidateNum = DefaultTargetCandidateNum;

    // --- set by the stage set-up ---
    // Where the assistant fetches its items.
    engine::Transform* itemServerTransform = nullptr;
    int AssistantIndex() const { return _assistantIndex; }
    // A new number lets go of the saved record held for the old one.
    void SetAssistantIndex(int index);

    // --- the grades, zero-based; an index outside the table's list is an out-of-range error
    // naming "grade". Each is written to the assistant's saved record. ---
    void UpdateMoveSpeedGrade(int grade);
    void UpdateMaxStockGrade(int grade);
    void UpdateStockTimeGrade(int grade);
    int MoveSpeedGrade() const;
    int MaxStockGrade() const;
    int StockTimeGrade() const;
    // Seconds between two batches at an item server.
    float ItemStockCooltime() const { return _itemStockCooltime; }

    // Chooses the next destination (a bed while it carries field items, else the item server)
    // and walks there. Also called by a bed it was heading to when someone else cleaned it.
    void ChangeDestination();
    // Stops the agent where it stands.
    void StopAgent();

    // --- the stock ---
    // Room for `count` more field items (whatever the type).
    bool CanPutItem(ItemType itemType, int count) const;
    // At least `count` of the type carried (money or a field item).
    bool CanPopItem(ItemType itemType, int count) const;
    // Adds one unit. A field item goes onto the stack: `item` moves there, or a new one from the
    // pool is put there at once when there is none; a given money package is destroyed.
    void PutItem(ItemType itemType, Collectable* item);
    // Removes one unit; for a field item returns its topmost stack object (out of the stack).
    Collectable* PopItem(ItemType itemType);
    // The pick-up interval by hand: adds the time step, true once the interval is full.
    bool SetItemCoolTime();
    void ResetItemCoolTime() { _itemCooltime = 0.0f; }

    const std::vector<BackpackEntry>& Backpack() const { return _backpack; }
    int FieldItemTotal() const;
    // Index of the bed last chosen; -1 before the first choice.
    int SearchBedIndex() const { return _searchBedIndex; }
    float ItemCooltime() const { return _itemCooltime; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // The saved record, taken from the store on first use, which a const read may be: the
    // record belongs to the store, the component only holds on to it.
    Store::AssistantState& State() const;
    int& FieldItemCount(ItemType itemType) const;
    void AddStock(ItemType itemType, int count);
    // The grades of the record applied, each only when its table has the row.
    void ApplyGrades();
    void UpdateAnimation();
    void CancelIdleCalls();
    // Gives back the stack's objects to the item pool.
    void ClearBackpack();

    engine::Vector3 SearchBed();
    engine::Vector3 SearchItemServer() const;
    void StayAtCollectable(Collectable& collectable);
    void StayAtBed(Bed& bed);

    int StackHeight() const;
    void PlaceBackpackItemAt(int index, bool skipMotion, std::function<void()> onComplete);
    void PutToBackpack(ItemType itemType, Collectable* item, bool skipMotion);
    Collectable* PopBackpack(ItemType itemType);
    void UpdateItemBoxContentsAppearanceAt(int index);

    Game* _gameScript = nullptr;
    CustomerMove* _customerMoveScript = nullptr;
    mutable std::shared_ptr<Store::AssistantState> _state;
    std::vector<Bed*> _bedList;
    CarriedStack _backpack;
    int _assistantIndex = 0;
    int _searchBedIndex = -1;
    float _itemCooltime = 0.0f;
    float _itemStockCooltime = 0.0f;
    // The pending calls of an assistant that found nothing to do.
    std::uint64_t _stopCall = 0;
    std::uint64_t _retryCall = 0;
};
