/*
 * Runs the character: what it carries, how its model looks and what happens when it touches
 * things. Counts live in the permanent store's player state, while the items seen on the back are
 * a separate list, so code that adds or removes an item has to change both. Trigger contacts pick
 * up items, serve beds, collect money or start a stumble, and Update turns the mover's state into
 * facing, animation, effects and footsteps. A stumble switches the mover off and moves the
 * backpack to another parent; Getup undoes both when the timeout set by the stumble has run down
 * in Update.
 */
#include "game/player/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/core/Cashier.h"
#include "game/core/Game.h"
#include "game/core/Goal.h"
#include "game/core/Helper.h"
#include "game/core/ItemBin.h"
#include "game/core/ItemTypeExtension.h"
#include "game/data/MasterData.h"
#include "game/economy/Collectable.h"
#include "game/economy/ContributionArea.h"
#include "game/economy/ItemBox.h"
#include "game/guests/Bed.h"
#include "game/guests/Customer.h"
#include "game/guests/CustomerMove.h"
#include "game/guests/WantedItemBalloon.h"
#include "game/player/HumanAnimation.h"
#include "game/player/PlayerMove.h"
#include "game/sound/Sound.h"
#include "game/store/PermanentStore.h"

namespace {

using engine::Vector3;

// Turning closes 20 % of the angle to the move direction every 1/100 s.
constexpr float kTurnCoefficient = 0.2f;
constexpr float kGraduallyBaseTime = 0.01f;
// A stumble's push stops this far short of the first solid thing in its way, and sweeps the
// character's body from this high above its feet (lower things are floor and steps).
constexpr float kPushSkin = 0.05f;
constexpr float kPushStepHeight = 0.2f;
// The body swept when the character has no capsule of its own.
constexpr float kPushRadius = 0.4f;
constexpr float kPushHeight = 1.8f;

// Below this squared move length the character is not being steered.
constexpr float kSteeringSqrThreshold = 1e-4f;
// The speed that starts and stops the footsteps.
constexpr float kFootfallSpeed = 1.0f;
constexpr float kFootfallFirst = 0.15f;
constexpr float kFootfallInterval = 0.5f;
// Money can be carried while below this; adding clips at maxMoney.
constexpr int kMoneyRoom = 100000;
constexpr float kSellingSparkleTime = 0.2f;

// The backpack container moves to its grade's place as fast as an item moves onto the stack.
constexpr float kPlaceTime = carried_stack::kPlaceTime;
constexpr float kGatherTime = 0.2f;

// A dropped item leaves in two hops: high to 70 % of the way, then low to the landing point.
constexpr float kThrowReach = 2.0f;
constexpr float kFirstHopShare = 0.7f;

constexpr const char* kFootfallMethod = "PlayFootfall";

// The character's sounds and vibration, in one place.
void PlayFootstepSound() {
    Sound::PlaySE(SE::Walk);
}

void PlayPutFeedback() {
    Sound::PlaySE(SE::Pop);
    Sound::PlayVibration(6);
}

// Looks on the touched collider's own object first and then up its parents, so a trigger may sit
// on a child of the object that holds the component. The result is null when neither has one, and
// callers check for that.
template <class T>
T* ComponentOf(engine::Collider& other) {
    if (T* component = other.GetComponent<T>()) return component;
    return other.GetComponentInParent<T>();
}

}  // namespace

// --- the stock ---

Store::PlayerState& Player::State() const {
    // Bound on first use rather than in Start, so the stock can be asked for before Start has run.
    if (!_state) _state = Store::PermanentStore::Instance().player;
    if (!_state->stock) _state->stock = std::make_shared<Store::PlayerStock>();
    // The list is only ever lengthened, with new types starting at 0, so a stored list with fewer
    // types keeps its counts and FieldItemCount finds a slot for each field item type.
    const std::size_t fieldItemTypes = ItemTypeExtension::FieldItemTypes().size();
    if (_state->stock->fieldItems.size() < fieldItemTypes)
        _state->stock->fieldItems.resize(fieldItemTypes, 0);
    return *_state;
}

// Hands out the stored counter itself, so adding to the result changes the stock. It has no check
// of its own: callers test IsFieldItem first or take the type from FieldItemTypes.
int& Player::FieldItemCount(ItemType itemType) const {
    return State()
        .stock->fieldItems[static_cast<std::size_t>(ItemTypeExtension::GetFieldItemIndex(itemType))];
}

int Player::FieldItemTotal() const {
    int total = 0;
    for (int count : State().stock->fieldItems) total += count;
    return total;
}

bool Player::CanPutItem(ItemType itemType, int count) const {
    Store::PlayerState& state = State();
    // Money ignores the count: any amount is accepted while the purse is below the limit, and
    // AddStock clips the sum. Field items share one limit across all types: with room for 10 and 8
    // carried, 2 more fit and 3 do not.
    if (itemType == ItemType::Money) return state.stock->money < kMoneyRoom;
    return state.maxTotalStock >= count + FieldItemTotal();
}

bool Player::CanPopItem(ItemType itemType, int count) const {
    if (itemType == ItemType::None) return false;
    // Taking the last one is allowed: 3 carried and 3 asked for leaves 0 and passes.
    if (itemType == ItemType::Money) return State().stock->money - count >= 0;
    if (!ItemTypeExtension::IsFieldItem(itemType)) return false;
    return FieldItemCount(itemType) - count >= 0;
}

// A negative count takes stock away. Nothing here stops at zero, so ask CanPopItem before
// removing. A type that is neither money nor a field item throws before the model or the display
// is touched.
void Player::AddStock(ItemType itemType, int count) {
    Store::PlayerState& state = State();
    if (itemType == ItemType::Money) {
        state.stock->money += count;
        if (state.stock->money > maxMoney) state.stock->money = maxMoney;
    } else if (ItemTypeExtension::IsFieldItem(itemType)) {
        FieldItemCount(itemType) += count;
    } else {
        throw engine::ArgumentOutOfRangeException(
            "itemType", std::to_string(static_cast<int>(itemType)) + " is not carried");
    }
    if (_activeModel) _activeModel->SetIsItem(FieldItemTotal() > 0);
    if (_gameScript) _gameScript->UpdateDisplayCounts();
}

void Player::PutItem(ItemType itemType, Collectable* item) {
    // A field item without an object gets a new one, which appears in its place on the stack at
    // once, while an existing object flies there. The count rises even if no object could be made,
    // so the stock does not depend on the visible stack.
    if (ItemTypeExtension::IsFieldItem(itemType)) {
        const bool made = item == nullptr;
        if (made && _gameScript) item = _gameScript->InstantiateCollectable(itemType, nullptr, false);
        if (item) PutToBackpack(itemType, item, made, false);
    } else if (itemType == ItemType::Money && item) {
        item->Mow();
    }
    AddStock(itemType, 1);
}

Collectable* Player::PopItem(ItemType itemType) {
    Collectable* item = PopBackpack(itemType);
    // The count falls by one whatever the stack hands back, so the caller makes sure beforehand
    // that one is carried.
    AddStock(itemType, -1);
    return item;
}

void Player::OnSellItemToGoal(ItemType itemType) {
    Store::PlayerState& state = State();
    const int index = ItemTypeExtension::GetItemIndex(itemType);
    if (index < 0) throw engine::ArgumentOutOfRangeException("itemType", "not an item that is sold");
    // The sales list grows on demand: index 5 on a list of 3 lengthens it to 6, and the skipped
    // types start at 0.
    if (state.soldItems.size() <= static_cast<std::size_t>(index)) {
        state.soldItems.resize(static_cast<std::size_t>(index) + 1, 0);
    }
    state.soldItems[static_cast<std::size_t>(index)] += 1;
    if (_gameScript) _gameScript->UpdateDisplayCounts();
    // Each sale sets the time afresh instead of adding to it, so the sparkle ends 0.2 s after the
    // last sale of a quick run. Update does the playing and stopping.
    _effectTimeoutMoney = kSellingSparkleTime;
}

// --- the stack on the back ---

int Player::StackHeight() const {
    const int height =
        MasterData::At(MasterData::PlayerMaxStackHeightOfGrade(), State().maxStockGrade, "grade");
    // A table entry of 0 or less counts as 1, so the stack code is always given a height of at
    // least 1.
    return height > 0 ? height : 1;
}

void Player::PlaceBackpackItemAt(int index, bool skipMotion, std::function<void()> onComplete) {
    carried_stack::PlaceAt(_backpack, index, StackHeight(), skipMotion, std::move(onComplete));
}

void Player::PutToBackpack(ItemType itemType, Collectable* item, bool skipMotion, bool skipSound) {
    // The item must not be null here. It changes parent before it is placed, so that its motion
    // runs in the container's space and follows the character.
    if (backpackContainer) item->GetTransform()->SetParent(backpackContainer->GetTransform(), true);
    _backpack.push_back({itemType, item});
    const int index = static_cast<int>(_backpack.size()) - 1;
    // The callback keeps the item's index in the list, and the looks are refreshed only once the
    // item has arrived. The item before it is refreshed too, since the newcomer may change how it
    // should look: the third item refreshes indices 2 and 1.
    PlaceBackpackItemAt(index, skipMotion, [this, index, skipSound] {
        if (!skipSound) PlayPutFeedback();
        UpdateItemBoxContentsAppearanceAt(index);
        UpdateItemBoxContentsAppearanceAt(index - 1);
    });
}

Collectable* Player::PopBackpack(ItemType itemType) {
    return carried_stack::Pop(_backpack, itemType, StackHeight());
}

void Player::UpdateItemBoxContentsAppearanceAt(int index) {
    carried_stack::UpdateBoxContentsAt(_backpack, index, StackHeight());
}

void Player::GatherAroundBackpack(engine::GameObject* item, std::function<void()> onComplete) {
    // With no item the call ends here and onComplete does not run.
    if (!item) return;
    engine::Transform* transform = item->GetTransform();
    engine::Transform* previousParent = transform->Parent();
    engine::Transform* anchor = backpackLockedRotationAnchor ? backpackLockedRotationAnchor : GetTransform();
    transform->SetParent(anchor, true);
    // The goal is worked out in the anchor's space because the tween moves the local position. As
    // a child of the anchor, the item keeps up with the character during the flight.
    const Vector3 target = backpackContainer
                               ? anchor->InverseTransformPoint(backpackContainer->GetTransform()->Position())
                               : Vector3(0.0f);
    // Held as a Ref, not a bare pointer, because the former parent may be destroyed during the 0.2
    // s flight.
    engine::Ref<engine::Transform> keptParent(previousParent);
    engine::Tweens::LocalMove(transform, target, kGatherTime)
        .SetEase(engine::Ease::InSine)
        .SetLink(item)
        .OnComplete([transform, keptParent, onComplete = std::move(onComplete)] {
            transform->SetParent(keptParent.Get(), true);
            if (onComplete) onComplete();
        });
}

// --- grades and model ---

void Player::UpdatePlayerMoveSpeedGrade(int grade) {
    Store::PlayerState& state = State();
    // The table is read before anything is written, so if the lookup throws, the old grade and
    // speed stay together. The two methods below keep the same order.
    const float speed = MasterData::At(MasterData::PlayerSpeedOfGrade(), grade, "grade");
    state.moveSpeedGrade = grade;
    if (playerMove) playerMove->SetSpeed(speed);
}

void Player::UpdatePlayerMaxStockGrade(int grade) {
    Store::PlayerState& state = State();
    const int maxStocks = MasterData::At(MasterData::PlayerMaxStocksOfGrade(), grade, "grade");
    state.maxStockGrade = grade;
    state.maxTotalStock = maxStocks;
}

void Player::UpdatePlayerStockTimeGrade(int grade) {
    Store::PlayerState& state = State();
    const float stockTime = MasterData::At(MasterData::PlayerStockTimeOfGrade(), grade, "grade");
    state.stockTimeGrade = grade;
    _itemStockCooltime = stockTime;
}

void Player::UpdatePlayerModel() {
    // The old model is switched off only if it is a different one, so the model in use does not
    // blink off and on.
    if (_activeModel && _activeModel != modelNormal1) _activeModel->GetGameObject()->SetActive(false);
    if (modelNormal1) {
        modelNormal1->GetGameObject()->SetActive(true);
        modelNormal1->SetIsStayingInGarden(false);
    }
    _activeModel = modelNormal1;

    // The rest hangs the backpack on the place that belongs to the grade. Getup relies on this to
    // bring it back from the parent it was given for the stumble.
    if (!backpackContainer) return;
    engine::Transform* parent = backpackContainerGrade1Parent;
    Vector3 position(0.0f);
    switch (State().grade) {
        case 0:
            position = backpackContainerLocalPositionGrade1;
            break;
        case 1:
            parent = backpackContainerGrade2Parent;
            position = backpackContainerLocalPositionGrade2;
            break;
        case 2:
            parent = backpackContainerGrade3Parent;
            position = backpackContainerLocalPositionGrade3;
            break;
        case 3:
            parent = backpackContainerGrade4Parent;
            position = backpackContainerLocalPositionGrade4;
            break;
        default:
            break;
    }
    engine::Transform* container = backpackContainer->GetTransform();
    container->SetParent(parent, true);
    container->SetLocalRotation(engine::QuaternionIdentity());
    // An earlier move still under way would pull towards the old place, so it is ended before the
    // new one begins.
    engine::Tweens::Kill(container);
    engine::Tweens::LocalMove(container, position, kPlaceTime).SetEase(engine::Ease::Linear);
}

// --- the frame ---

void Player::Start() {
    if (engine::GameObject* controller = engine::GameObject::FindWithTag("GameController")) {
        _gameScript = controller->GetComponent<Game>();
    }
    if (engine::GameObject* spawner = engine::GameObject::FindWithTag("CustomerMove")) {
        _customerMoveScript = spawner->GetComponent<CustomerMove>();
    }
    // The name must be registered before UpdateFootfall repeats it, as the call is looked up by
    // that name.
    RegisterMethod(kFootfallMethod, [] { PlayFootstepSound(); });
    Store::PlayerState& state = State();
    // Running the stored grades through the update methods again works out speed, stock limit and
    // pick-up interval from the tables, so the stored grades decide them.
    UpdatePlayerMoveSpeedGrade(state.moveSpeedGrade);
    UpdatePlayerMaxStockGrade(state.maxStockGrade);
    UpdatePlayerStockTimeGrade(state.stockTimeGrade);
    UpdatePlayerModel();
}

// The share of the angle to close depends on the frame's length, which keeps the turning speed
// independent of the frame rate: at 20 % per 0.01 s, a frame of 0.02 s closes 1 - 0.8 * 0.8 = 36
// %. The move must not be zero, since it would give no direction to look in; Update checks that.
void Player::Turn(const Vector3& move) {
    engine::Transform* transform = GetTransform();
    const float k =
        1.0f - Helper::Gradually(engine::Time::DeltaTime(), kTurnCoefficient, kGraduallyBaseTime, 1.0f, 0.0f);
    const engine::Quaternion from = engine::LookRotation(transform->Forward());
    const engine::Quaternion to = engine::LookRotation(move);
    transform->SetRotation(glm::normalize(glm::slerp(from, to, k)));
}

void Player::Update() {
    const Vector3 move = playerMove ? playerMove->GetMoveVector() : Vector3(0.0f);
    const bool jumping = playerMove && playerMove->Jump();
    const bool climbing = playerMove && playerMove->Climbing();
    const float sqrMove = engine::SqrMagnitude(move);

    // The threshold is squared, so a move shorter than 0.01 counts as none. On a climb the facing
    // comes from the stair and only the sign of z picks up or down; with z exactly 0 the last
    // climb speed stays.
    if (sqrMove > kSteeringSqrThreshold) {
        if (climbing) {
            GetTransform()->SetLocalEulerAngles(playerMove->ClimbingAngles());
            if (_activeModel && move.z > 0.0f) _activeModel->SetClimbSpeed(1.0f);
            if (_activeModel && move.z < 0.0f) _activeModel->SetClimbSpeed(-1.0f);
        } else {
            Turn(move);
        }
    } else if (climbing && _activeModel) {
        _activeModel->SetClimbSpeed(0.0f);
    }

    if (_activeModel) {
        _activeModel->SetSqrSpeed(sqrMove);
        _activeModel->SetIsClimb(climbing);
        _activeModel->SetIsJump(jumping);
        _activeModel->SetIsMowing(false);
    }

    _effectTimeoutMoney -= engine::Time::DeltaTime();
    if (pickEffectMoney) {
        // The emitting checks make Play and Stop run only on a change, not in every frame.
        if (_effectTimeoutMoney > 0.0f && !pickEffectMoney->IsEmitting()) pickEffectMoney->Play();
        if (_effectTimeoutMoney <= 0.0f && pickEffectMoney->IsEmitting()) pickEffectMoney->Stop();
    }

    // Getup runs once per stumble: the frame that brings the timeout to 0 or below calls it, and
    // from then on the outer test fails.
    if (stumbleNum != 0 && _timeoutStumble > 0.0f) {
        _timeoutStumble -= engine::Time::DeltaTime();
        if (_timeoutStumble <= 0.0f) Getup();
    }

    UpdateFootfall();
}

void Player::UpdateFootfall() {
    if (!playerMove) return;
    // The flag keeps a second repetition from being started while one runs. Steps sound 0.15 s
    // after the start and then every 0.5 s: at 0.15, 0.65 and 1.15 s.
    if (!_isPlayingFootfall && playerMove->IsFasterThan(kFootfallSpeed)) {
        _isPlayingFootfall = true;
        InvokeRepeating(kFootfallMethod, kFootfallFirst, kFootfallInterval);
    } else if (_isPlayingFootfall && playerMove->IsSlowerThan(kFootfallSpeed)) {
        _isPlayingFootfall = false;
        CancelInvoke(kFootfallMethod);
    }
}

// --- contacts ---

void Player::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = *other.GetGameObject();
    if (object.CompareTag("Bed")) {
        ServeBed(other);
        return;
    }
    if (object.CompareTag("GameShop")) {
        if (_gameScript) _gameScript->GameShopPanelOpen();
        return;
    }
    // A stumble in progress holds the timeout above 0, so bumping into more guests neither
    // restarts it nor angers them. A stumbleNum of 0 turns stumbling off.
    if (object.CompareTag("Customer") && _timeoutStumble <= 0.0f && stumbleNum != 0) {
        Stumble();
        if (auto* customer = ComponentOf<Customer>(other)) customer->Angry(GetTransform());
    }
}

void Player::ServeBed(engine::Collider& other) {
    Bed* bed = ComponentOf<Bed>(other);
    if (!bed || bed->IsBlank()) return;
    // The wanted type is read before Initialization is called on the bed further down, and the
    // same value serves the check, the stack and the count.
    const ItemType target = bed->TargetItemType();
    if (!CanPopItem(target, 1)) {
        // Come with items, none of them the wanted one: the bed's balloon shakes its head.
        if (FieldItemTotal() > 0) {
            if (auto* balloon = bed->GetComponent<WantedItemBalloon>()) balloon->Refuse();
        }
        return;
    }

    Collectable* item = PopBackpack(target);
    AddStock(target, -1);
    if (item) {
        // The item is hidden and put back under the pool's parent instead of being destroyed.
        item->GetGameObject()->SetActive(false);
        if (_gameScript) item->GetTransform()->SetParent(_gameScript->CollectableItemPool(), true);
    }
    bed->Initialization();
    if (_gameScript) _gameScript->PlayActivatedEffectAt(bed->GetTransform()->Position());
    // Only a bed that is not a VIP's is passed on to the customer mover.
    if (!bed->IsVip() && _customerMoveScript) _customerMoveScript->SetCustomerMove(bed);
}

void Player::OnTriggerStay(engine::Collider& other) {
    engine::GameObject& object = *other.GetGameObject();
    if (object.CompareTag("Collectable")) {
        if (Collectable* collectable = ComponentOf<Collectable>(other)) {
            const ItemType itemType = collectable->GetItemType();
            const int count = collectable->PutCount();
            // Room is checked for the source's whole count, so with room for 1 a source that gives
            // 2 yields nothing. Money skips the interval and is taken at once.
            if (CanPutItem(itemType, count)) {
                if (itemType == ItemType::Money) {
                    if (_gameScript) _gameScript->PlayAddMoneyEffectAt(GetTransform()->Position(), count);
                } else {
                    // The interval runs on the source's gauge; nothing more this step until it is full.
                    if (!collectable->SetCoolTime(_itemStockCooltime)) return;
                    collectable->ResetCoolTime();
                }
                // A source that is itself picked up goes onto the back; for any other the item
                // stays null, which makes PutItem create a new one.
                Collectable* item = collectable->IsPickUp() ? collectable : nullptr;
                if (itemType == ItemType::Money && item) {
                    // A package gathers onto the backpack once, whatever it is worth: a second
                    // flight of the same object would leave it under the gather anchor instead
                    // of back in its pool.
                    item->Mow();
                    AddStock(ItemType::Money, count);
                } else {
                    for (int i = 0; i < count; ++i) PutItem(itemType, item);
                }
            }
        }
    }
    // Areas, goals, bins and the cashier respond only to a character that is nearly standing, so
    // walking across one does not set it off.
    if (playerMove && playerMove->IsSlowerThan(1.0f)) OnStayWhileIdling(other);
}

void Player::OnStayWhileIdling(engine::Collider& other) {
    engine::GameObject& object = *other.GetGameObject();
    if (object.CompareTag("ContributionArea")) {
        if (auto* area = ComponentOf<ContributionArea>(other)) area->OnPlayerStay();
    } else if (object.CompareTag("Goal")) {
        if (auto* goal = ComponentOf<Goal>(other)) goal->OnPlayerStay();
    } else if (object.CompareTag("ItemBin")) {
        if (auto* bin = ComponentOf<ItemBin>(other)) bin->OnPlayerStay();
    } else if (object.CompareTag("Cashier")) {
        auto* cashier = ComponentOf<Cashier>(other);
        const int money = cashier ? cashier->GetMoney() : 0;
        if (money <= 0) return;
        // The money is added one by one with no object, so nothing flies to the back, and the
        // effect plays once for the sum: 30 means 30 additions and one effect.
        for (int i = 0; i < money; ++i) PutItem(ItemType::Money, nullptr);
        if (_gameScript) _gameScript->PlayAddMoneyEffectAt(GetTransform()->Position(), money);
    }
}

void Player::OnTriggerExit(engine::Collider& other) {
    if (!other.GetGameObject()->CompareTag("Collectable")) return;
    // Leaving empties the gauge, so a half-finished wait does not count towards the next visit.
    if (Collectable* collectable = ComponentOf<Collectable>(other)) collectable->ResetCoolTime();
}

// --- stumbling ---

void Player::Stumble() {
    engine::Transform* transform = GetTransform();
    const Vector3 position = transform->Position();
    Vector3 pushTo;
    float pushTime = 0.0f;
    float dropTime = 0.0f;
    bool dropAtPushEnd = true;
    // Each timeout (2.5, 2.5 and 3 s) outlasts its push (1, 0.5 and 1.5 s), so the slide is over
    // before Getup gives control back. Keep that order when changing the numbers.
    switch (stumbleNum) {
        case 1:
            _timeoutStumble = 2.5f;
            pushTo = position + transform->Forward() * 2.0f;
            pushTime = 1.0f;
            dropTime = DropTime1;
            dropAtPushEnd = false;
            break;
        case 2:
            _timeoutStumble = 2.5f;
            pushTo = position - transform->Forward() * 1.75f;
            pushTime = 0.5f;
            dropTime = DropTime2;
            break;
        case 3:
            _timeoutStumble = 3.0f;
            pushTo = position + transform->Right() * 2.0f;
            pushTime = 1.5f;
            dropTime = DropTime3;
            break;
        default:
            engine::Log::Warning("player", "stumbleNum " + std::to_string(stumbleNum) + " on '" +
                                               GetGameObject()->Name() + "' is not a stumble (1 to 3)");
            return;
    }

    // Cut short where the body would meet a fence or a wall, at the same speed.
    const float fullPush = glm::length(pushTo - position);
    const float pushLength = PushDistance(pushTo - position, fullPush);
    // Time shrinks with distance: a push of 2 in 1 s with room for only 0.5 becomes 0.5 in 0.25 s,
    // still 2 per second.
    if (fullPush > 0.0f && pushLength < fullPush) {
        pushTo = position + (pushTo - position) * (pushLength / fullPush);
        pushTime *= pushLength / fullPush;
    }

    auto push = engine::Tweens::Move(transform, pushTo, pushTime).SetEase(engine::Ease::Linear);
    push.SetLink(GetGameObject());
    // Kinds 2 and 3 drop the load at the end of the push as well as at dropTime. Whichever comes
    // second finds the counts at zero and drops only what was picked up in between.
    if (dropAtPushEnd) push.OnComplete([this] { DropAllSheets(); });
    DelayCall(dropTime, [this] { DropAllSheets(); });

    if (_activeModel) {
        _activeModel->SetIsStumble(true);
        _activeModel->SetStumbleNum(stumbleNum);
    }
    if (playerMove) playerMove->SetEnabled(false);
    if (backpackContainer) {
        // A container still settling onto its grade place would be dragged along into the new parent.
        engine::Tweens::Kill(backpackContainer->GetTransform());
        backpackContainer->GetTransform()->SetParent(backpackreRecordingParent, true);
    }
}

float Player::PushDistance(const Vector3& direction, float distance) const {
    // Written as a negated test so that a distance that is not a number also gives 0.
    if (!(distance > 0.0f)) return 0.0f;
    engine::GameObject* self = GetGameObject();
    // Every layer the character's body bumps into, but its own two.
    std::uint32_t mask = 0;
    for (int layer = 0; layer < 32; ++layer) {
        if (layer == PlayerMove::GroundLayer || layer == PlayerMove::BridgeLayer) continue;
        if (!engine::Physics::GetIgnoreLayerCollision(self->Layer(), layer))
            mask |= engine::Physics::LayerBit(layer);
    }
    float radius = kPushRadius;
    float height = kPushHeight;
    Vector3 centre(0.0f, kPushHeight / 2.0f, 0.0f);
    if (const auto* capsule = GetComponent<engine::CapsuleCollider>()) {
        radius = capsule->Radius();
        height = capsule->Height();
        centre = capsule->Center();
    }
    const engine::Transform* transform = GetTransform();
    const Vector3 feet = transform->Position();
    const Vector3 middle = transform->TransformPoint(centre);
    // With the default body and the feet at height 0, the sweep runs from 0.2 to 1.8. The radius
    // stays 0.4, and the two sphere centres lie at 0.6 and 1.4.
    const float bottom = std::max(middle.y - height / 2.0f, feet.y) + kPushStepHeight;
    const float top = middle.y + height / 2.0f;
    // A short body is swept with a smaller radius, at most half the height that is left, so the
    // lower centre does not end up above the upper one.
    radius = std::min(radius, (top - bottom) / 2.0f);
    const Vector3 low(middle.x, bottom + radius, middle.z);
    const Vector3 high(middle.x, std::max(top - radius, bottom + radius), middle.z);
    engine::RaycastHit hit;
    if (!engine::Physics::CapsuleCast(low, high, radius, direction, hit, distance, mask,
                                      engine::QueryTriggerInteraction::Ignore)) {
        return distance;
    }
    // A hit at 1.0 allows 0.95. One at 0.03 would give -0.02, and the clamp makes that 0, so the
    // character is not pushed backwards.
    return std::clamp(hit.distance - kPushSkin, 0.0f, distance);
}

void Player::Getup() {
    if (_activeModel) _activeModel->SetIsStumble(false);
    if (playerMove) playerMove->SetEnabled(true);
    // Puts the backpack, which Stumble hung elsewhere, back on the place for its grade.
    UpdatePlayerModel();
}

void Player::DropAllSheets() {
    for (ItemType itemType : ItemTypeExtension::FieldItemTypes()) {
        // A copy, because AddStock lowers the stored counter inside the loop; a live value would
        // end the loop halfway. Money is not among these types and stays with the character.
        const int count = FieldItemCount(itemType);
        for (int i = 0; i < count; ++i) {
            if (!CanPopItem(itemType, 1)) continue;
            Collectable* item = PopBackpack(itemType);
            AddStock(itemType, -1);
            // The count has already fallen, so a missing object only means that nothing is seen
            // flying.
            if (item) ThrowAway(*item);
        }
    }
}

void Player::ThrowAway(Collectable& item) {
    engine::Transform* transform = item.GetTransform();
    const Vector3 from = transform->Position();
    const engine::Vector2 a = engine::Random::InsideUnitCircle();
    const engine::Vector2 b = engine::Random::InsideUnitCircle();
    // The landing point lies up to 2 away along x and along z, at world height 0 whatever height
    // the item starts from.
    const Vector3 landing(from.x + kThrowReach * a.x, 0.0f, from.z + kThrowReach * b.y);
    const Vector3 facing(landing.x - from.x, 0.0f, landing.z - from.z);
    // A landing point straight below gives no direction to normalise, so the item then keeps its
    // facing.
    if (engine::SqrMagnitude(facing) > 0.0f) transform->SetForward(engine::Normalized(facing));

    engine::GameObject* object = item.GetGameObject();
    // From (0, 1, 0) to a landing at (2, 0, 0), the first hop ends at (1.4, 0.3, 0) after 0.6 s
    // and the second lands 0.3 s later. The object is destroyed 1 s after that, and the links tie
    // the motion to the object's life.
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Jump(transform, from + (landing - from) * kFirstHopShare, 2.0f, 1, 0.6f)
                    .SetEase(engine::Ease::Linear)
                    .SetLink(object))
        .Append(engine::Tweens::Jump(transform, landing, 0.5f, 1, 0.3f)
                    .SetEase(engine::Ease::Linear)
                    .SetLink(object)
                    .OnComplete([object] { engine::Destroy(object, 1.0f); }))
        .SetLink(object);
}
