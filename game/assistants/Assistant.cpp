#include "game/assistants/Assistant.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/core/Game.h"
#include "game/core/Helper.h"
#include "game/core/ItemTypeExtension.h"
#include "game/data/MasterData.h"
#include "game/economy/Collectable.h"
#include "game/economy/ItemBox.h"
#include "game/guests/Bed.h"
#include "game/guests/CustomerMove.h"
#include "game/player/HumanAnimation.h"
#include "game/store/PermanentStore.h"

namespace {

using engine::Vector3;

// The first walk starts this long after the assistant is hired; with nothing to do it stands
// still after a moment and looks again a while later.
constexpr float kFirstWalkDelay = 1.0f;
constexpr float kIdleStopDelay = 0.1f;
constexpr float kIdleRetryDelay = 3.0f;

template <class T>
T* ComponentOf(engine::Collider& other) {
    if (T* component = other.GetComponent<T>()) return component;
    return other.GetComponentInParent<T>();
}

template <class List>
bool HasRow(const List& list, int grade) {
    return grade >= 0 && grade < static_cast<int>(list.size());
}

}  // namespace

// --- the saved record ---

void Assistant::SetAssistantIndex(int index) {
    if (index != _assistantIndex) _state.reset();
    _assistantIndex = index;
}

Store::AssistantState& Assistant::State() const {
    if (!_state) {
        auto& records = Store::PermanentStore::Instance().assistants;
        if (_assistantIndex >= 0 && _assistantIndex < static_cast<int>(records.size()) &&
            records[static_cast<std::size_t>(_assistantIndex)]) {
            _state = records[static_cast<std::size_t>(_assistantIndex)];
        } else {
            // A slot the saved game keeps no record for (a stage built by hand): a record of its
            // own that is never saved.
            _state = std::make_shared<Store::AssistantState>();
        }
    }
    if (!_state->stock) _state->stock = std::make_shared<Store::PlayerStock>();
    const std::size_t fieldItemTypes = ItemTypeExtension::FieldItemTypes().size();
    if (_state->stock->fieldItems.size() < fieldItemTypes)
        _state->stock->fieldItems.resize(fieldItemTypes, 0);
    return *_state;
}

int Assistant::MoveSpeedGrade() const {
    return State().moveSpeedGrade;
}
int Assistant::MaxStockGrade() const {
    return State().maxStockGrade;
}
int Assistant::StockTimeGrade() const {
    return State().stockTimeGrade;
}

void Assistant::UpdateMoveSpeedGrade(int grade) {
    Store::AssistantState& state = State();
    const float speed = MasterData::At(MasterData::AssistantSpeedOfGrade(), grade, "grade");
    state.moveSpeedGrade = grade;
    if (agent) agent->SetSpeed(speed);
}

void Assistant::UpdateMaxStockGrade(int grade) {
    Store::AssistantState& state = State();
    const int maxStocks = MasterData::At(MasterData::AssistantMaxStocksOfGrade(), grade, "grade");
    state.maxStockGrade = grade;
    state.maxTotalStock = maxStocks;
}

void Assistant::UpdateStockTimeGrade(int grade) {
    Store::AssistantState& state = State();
    const float stockTime = MasterData::At(MasterData::AssistantStockTimeOfGrade(), grade, "grade");
    state.stockTimeGrade = grade;
    _itemStockCooltime = stockTime;
}

void Assistant::ApplyGrades() {
    const Store::AssistantState& state = State();
    if (HasRow(MasterData::AssistantSpeedOfGrade(), state.moveSpeedGrade))
        UpdateMoveSpeedGrade(state.moveSpeedGrade);
    if (HasRow(MasterData::AssistantMaxStocksOfGrade(), state.maxStockGrade))
        UpdateMaxStockGrade(state.maxStockGrade);
    if (HasRow(MasterData::AssistantStockTimeOfGrade(), state.stockTimeGrade))
        UpdateStockTimeGrade(state.stockTimeGrade);
}

// --- the stock ---

int& Assistant::FieldItemCount(ItemType itemType) const {
    return State()
        .stock->fieldItems[static_cast<std::size_t>(ItemTypeExtension::GetFieldItemIndex(itemType))];
}

int Assistant::FieldItemTotal() const {
    int total = 0;
    for (int count : State().stock->fieldItems) total += count;
    return total;
}

bool Assistant::CanPutItem(ItemType, int count) const {
    return FieldItemTotal() + count <= State().maxTotalStock;
}

bool Assistant::CanPopItem(ItemType itemType, int count) const {
    if (itemType == ItemType::None) return false;
    if (itemType == ItemType::Money) return State().stock->money - count >= 0;
    if (!ItemTypeExtension::IsFieldItem(itemType)) return false;
    return FieldItemCount(itemType) - count >= 0;
}

void Assistant::AddStock(ItemType itemType, int count) {
    Store::AssistantState& state = State();
    if (itemType == ItemType::Money) {
        state.stock->money += count;
    } else if (ItemTypeExtension::IsFieldItem(itemType)) {
        FieldItemCount(itemType) += count;
    } else {
        throw engine::ArgumentOutOfRangeException(
            "itemType", std::to_string(static_cast<int>(itemType)) + " is not carried");
    }
}

void Assistant::PutItem(ItemType itemType, Collectable* item) {
    if (itemType == ItemType::Money) {
        if (item) engine::Destroy(item->GetGameObject());
    } else if (ItemTypeExtension::IsFieldItem(itemType)) {
        const bool made = item == nullptr;
        if (made && _gameScript) item = _gameScript->InstantiateCollectable(itemType, nullptr, false);
        // A picked-up item rides on the stack now: its volume must not be picked up again.
        if (!made) item->DisableCollider();
        if (item) PutToBackpack(itemType, item, made);
    }
    AddStock(itemType, 1);
}

Collectable* Assistant::PopItem(ItemType itemType) {
    Collectable* item = PopBackpack(itemType);
    AddStock(itemType, -1);
    return item;
}

bool Assistant::SetItemCoolTime() {
    _itemCooltime += engine::Time::DeltaTime();
    return _itemCooltime >= _itemStockCooltime;
}

// --- the stack on the back ---

int Assistant::StackHeight() const {
    const auto& heights = MasterData::AssistantMaxStackHeightOfGrade();
    const int grade = State().maxStockGrade;
    const int height = HasRow(heights, grade) ? heights[static_cast<std::size_t>(grade)] : 1;
    return height > 0 ? height : 1;
}

void Assistant::PlaceBackpackItemAt(int index, bool skipMotion, std::function<void()> onComplete) {
    carried_stack::PlaceAt(_backpack, index, StackHeight(), skipMotion, std::move(onComplete));
}

void Assistant::PutToBackpack(ItemType itemType, Collectable* item, bool skipMotion) {
    if (backpackContainer) item->GetTransform()->SetParent(backpackContainer->GetTransform(), true);
    _backpack.push_back({itemType, item});
    const int index = static_cast<int>(_backpack.size()) - 1;
    PlaceBackpackItemAt(index, skipMotion, [this, index] {
        UpdateItemBoxContentsAppearanceAt(index);
        UpdateItemBoxContentsAppearanceAt(index - 1);
    });
}

Collectable* Assistant::PopBackpack(ItemType itemType) {
    return carried_stack::Pop(_backpack, itemType, StackHeight());
}

void Assistant::UpdateItemBoxContentsAppearanceAt(int index) {
    carried_stack::UpdateBoxContentsAt(_backpack, index, StackHeight());
}

void Assistant::ClearBackpack() {
    for (BackpackEntry& entry : _backpack) {
        Collectable* item = entry.item.Get();
        if (!item) continue;
        engine::Tweens::Kill(item->GetTransform());
        item->GetGameObject()->SetActive(false);
        item->GetTransform()->SetParent(_gameScript ? _gameScript->CollectableItemPool() : nullptr, true);
    }
    _backpack.clear();
}

// --- the life cycle ---

void Assistant::Awake() {
    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
}

void Assistant::OnEnable() {
    Store::AssistantState& state = State();
    // Every assistant works with the first one's grades.
    if (_assistantIndex != 0) {
        const auto& records = Store::PermanentStore::Instance().assistants;
        if (!records.empty() && records[0] && records[0].get() != &state) {
            state.moveSpeedGrade = records[0]->moveSpeedGrade;
            state.maxStockGrade = records[0]->maxStockGrade;
            state.stockTimeGrade = records[0]->stockTimeGrade;
        }
    }
    // The carried stock is not kept: a hired assistant starts with empty hands.
    state.stock->money = 0;
    std::fill(state.stock->fieldItems.begin(), state.stock->fieldItems.end(), 0);
    ClearBackpack();
    _itemCooltime = 0.0f;
    ApplyGrades();
    Helper::DelayCall(*this, kFirstWalkDelay, [this] { ChangeDestination(); });
}

void Assistant::Start() {
    if (engine::GameObject* controller = engine::GameObject::FindWithTag("GameController")) {
        _gameScript = controller->GetComponent<Game>();
    }
    if (engine::GameObject* spawner = engine::GameObject::FindWithTag("CustomerMove")) {
        _customerMoveScript = spawner->GetComponent<CustomerMove>();
    }
    if (_gameScript) _bedList = _gameScript->BedList();
    // A hired assistant walks the whole stage: it leaves its slot for a place of its own at the
    // scene's root, like the character (its own blob shadow with its stack, and nothing done
    // to the slot's models moves it).
    GetTransform()->SetParent(nullptr, true);
    if (backpackContainer && animation) {
        backpackContainer->GetTransform()->SetParent(animation->GetTransform(), true);
    }
}

void Assistant::LateUpdate() {
    // The walk follows how fast the agent really goes: it stands while it loads, waits or has
    // arrived, whatever its last destination was.
    UpdateAnimation();
}

void Assistant::UpdateAnimation() {
    if (!animation) return;
    float sqrSpeed = 0.0f;
    if (agent && agent->IsActiveAndEnabled() && !agent->IsStopped())
        sqrSpeed = engine::SqrMagnitude(agent->Velocity());
    animation->SetSqrSpeed(sqrSpeed);
    animation->SetIsItem(FieldItemTotal() > 0);
}

// --- choosing where to go ---

void Assistant::CancelIdleCalls() {
    if (_stopCall) CancelDelayCall(_stopCall);
    if (_retryCall) CancelDelayCall(_retryCall);
    _stopCall = 0;
    _retryCall = 0;
}

void Assistant::ChangeDestination() {
    // Only a working assistant walks (a bed may name one whose slot was locked again).
    if (!IsActiveAndEnabled()) return;
    CancelIdleCalls();
    const Vector3 destination = FieldItemTotal() > 0 ? SearchBed() : SearchItemServer();
    if (agent && agent->IsActiveAndEnabled()) {
        agent->SetDestination(destination);
        agent->SetIsStopped(false);
    }
    UpdateAnimation();
}

void Assistant::StopAgent() {
    if (agent && agent->IsActiveAndEnabled()) agent->SetIsStopped(true);
    UpdateAnimation();
}

Vector3 Assistant::SearchItemServer() const {
    if (!itemServerTransform) return GetTransform()->Position();
    // Items are handed out inside the server's pick-up volume, in front of its shelf.
    const Vector3 server = itemServerTransform->Position();
    if (const auto* volume = itemServerTransform->GetGameObject()->GetComponent<engine::Collider>()) {
        if (volume->IsTrigger() && volume->Enabled()) {
            const Vector3 centre = volume->GetBounds().center;
            return Vector3(centre.x, server.y, centre.z);
        }
    }
    return server;
}

Vector3 Assistant::SearchBed() {
    const Vector3 here = GetTransform()->Position();
    // Dirty, bought beds nobody is heading to, that want an item the assistant carries.
    std::vector<std::pair<int, float>> candidates;
    for (std::size_t i = 0; i < _bedList.size(); ++i) {
        Bed* bed = _bedList[i];
        if (!bed || !bed->GetGameObject()->ActiveInHierarchy() || bed->IsBlank() || bed->ComingAssistant())
            continue;
        if (!CanPopItem(bed->TargetItemType(), 1)) continue;
        candidates.emplace_back(static_cast<int>(i), engine::SqrMagnitude(bed->Position() - here));
    }

    if (!candidates.empty()) {
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        const int pool = std::min(static_cast<int>(candidates.size()), std::max(TargetCandidateNum, 1));
        const int k = engine::Random::Range(0, pool);
        Bed* chosen = _bedList[static_cast<std::size_t>(candidates[static_cast<std::size_t>(k)].first)];
        _searchBedIndex = chosen->Index();
        chosen->SetComingAssistant(this);
        return chosen->Position();
    }

    // Nothing to do: let go of every claim, stand still in a moment and look again later.
    for (Bed* bed : _bedList) {
        if (bed && bed->ComingAssistant() == this) bed->SetComingAssistant(nullptr);
    }
    _stopCall = DelayCall(kIdleStopDelay, [this] {
        _stopCall = 0;
        StopAgent();
    });
    _retryCall = DelayCall(kIdleRetryDelay, [this] {
        _retryCall = 0;
        ChangeDestination();
    });
    return here;
}

// --- contacts ---

void Assistant::OnTriggerStay(engine::Collider& other) {
    engine::GameObject& object = *other.GetGameObject();
    if (object.CompareTag("Collectable")) {
        if (Collectable* collectable = ComponentOf<Collectable>(other)) StayAtCollectable(*collectable);
    } else if (object.CompareTag("Bed")) {
        if (Bed* bed = ComponentOf<Bed>(other)) StayAtBed(*bed);
    }
}

void Assistant::OnTriggerExit(engine::Collider& other) {
    if (other.GetGameObject()->CompareTag("Collectable")) ResetItemCoolTime();
}

void Assistant::StayAtCollectable(Collectable& collectable) {
    const ItemType itemType = collectable.GetItemType();
    if (!ItemTypeExtension::IsFieldItem(itemType)) return;
    const int count = collectable.PutCount();
    if (!CanPutItem(ItemType::None, count)) return;

    StopAgent();
    if (!SetItemCoolTime()) return;
    ResetItemCoolTime();
    // A pick-up item is itself the first item; any further ones of the batch are new.
    Collectable* item = collectable.IsPickUp() ? &collectable : nullptr;
    for (int i = 0; i < count; ++i) {
        PutItem(itemType, item);
        item = nullptr;
    }
    // On to the beds once the next batch would not fit: an assistant left with room for less
    // than a batch would otherwise wait at the server for ever.
    if (!CanPutItem(ItemType::None, count)) ChangeDestination();
}

void Assistant::StayAtBed(Bed& bed) {
    if (bed.IsBlank()) return;
    const ItemType target = bed.TargetItemType();
    if (!CanPopItem(target, 1)) return;

    Collectable* item = PopBackpack(target);
    AddStock(target, -1);
    if (item) {
        item->GetGameObject()->SetActive(false);
        if (_gameScript) item->GetTransform()->SetParent(_gameScript->CollectableItemPool(), true);
    }
    // Its own claim goes quietly: the bed must not send it to choose again, it does that below.
    if (_searchBedIndex == bed.Index() && bed.ComingAssistant() == this) bed.SetComingAssistant(nullptr);
    bed.Initialization();
    if (_gameScript) _gameScript->PlayActivatedEffectAt(bed.Position());
    if (!bed.IsVip() && _customerMoveScript) _customerMoveScript->SetCustomerMove(&bed);
    ChangeDestination();
}
