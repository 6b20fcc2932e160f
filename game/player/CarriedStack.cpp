/*
 * Keeps the carried items' places in step with their index in the stack. PlaceAt derives a local
 * position from index and height, UpdateBoxContentsAt decides from the same two numbers whether a
 * box is open to view, and Pop removes an entry and then uses both to close the gap. Positions are
 * local, so an item must already hang under the carrier's container when it is placed.
 */
#include "game/player/CarriedStack.h"

#include <cstddef>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/economy/Collectable.h"
#include "game/economy/ItemBox.h"

namespace carried_stack {

namespace {

constexpr float kRowHeight = 0.25f;
constexpr float kColumnDepth = 0.33f;
constexpr float kMoneyDrop = 0.05f;
constexpr float kMoneyYaw = 90.0f;

}  // namespace

void PlaceAt(const CarriedStack& stack, int index, int height, bool skipMotion,
             std::function<void()> onComplete) {
    const CarriedItem& entry = stack[static_cast<std::size_t>(index)];
    Collectable* item = entry.item.Get();
    if (!item) {
        // The callback still runs when the item is gone, so a caller waiting on it is not left
        // hanging.
        if (onComplete) onComplete();
        return;
    }
    // The height must be above zero. With height 4, index 6 gives column 1 and row 2: 0.5 up and
    // 0.33 back, or 0.45 up for money.
    const int column = index / height;
    const int row = index % height;
    const bool money = entry.itemType == ItemType::Money;
    const engine::Vector3 position(0.0f, (money ? -kMoneyDrop : 0.0f) + kRowHeight * static_cast<float>(row),
                                   -kColumnDepth * static_cast<float>(column));
    const engine::Vector3 euler(0.0f, money ? kMoneyYaw : 0.0f, 0.0f);
    engine::Transform* transform = item->GetTransform();
    // A tween still running would drag the item away from the new place.
    engine::Tweens::Kill(transform);
    if (skipMotion) {
        transform->SetLocalPosition(position);
        transform->SetLocalEulerAngles(euler);
        transform->SetLocalScale(engine::Vec3::one);
        if (onComplete) onComplete();
        return;
    }
    // Only the move carries the callback, so it runs once; the turn and the scaling take the same
    // time.
    engine::Tweens::LocalMove(transform, position, kPlaceTime)
        .SetEase(engine::Ease::Linear)
        .OnComplete(std::move(onComplete));
    engine::Tweens::LocalRotate(transform, euler, kPlaceTime).SetEase(engine::Ease::Linear);
    engine::Tweens::Scale(transform, engine::Vec3::one, kPlaceTime).SetEase(engine::Ease::Linear);
}

void UpdateBoxContentsAt(const CarriedStack& stack, int index, int height) {
    if (index < 0 || index >= static_cast<int>(stack.size())) return;
    Collectable* item = stack[static_cast<std::size_t>(index)].item.Get();
    ItemBox* box = item ? item->GetComponent<ItemBox>() : nullptr;
    if (!box) return;
    // With height 3 and five entries, indexes 2 and 4 show their contents: one tops its column,
    // the other is last.
    const bool topOfColumn = index % height == height - 1;
    const bool last = index == static_cast<int>(stack.size()) - 1;
    if (topOfColumn || last) {
        box->ShowBoxContents();
    } else {
        box->HideBoxContents();
    }
}

Collectable* Pop(CarriedStack& stack, ItemType itemType, int height) {
    int found = -1;
    for (int i = static_cast<int>(stack.size()) - 1; i >= 0; --i) {
        if (stack[static_cast<std::size_t>(i)].itemType == itemType) {
            found = i;
            break;
        }
    }
    if (found < 0) return nullptr;

    Collectable* item = stack[static_cast<std::size_t>(found)].item.Get();
    // An entry whose item is gone is still erased below, and the caller gets null.
    if (item) {
        item->GetTransform()->SetParent(nullptr, true);
        engine::Tweens::Kill(item->GetTransform());
        if (auto* box = item->GetComponent<ItemBox>()) box->ShowBoxContents();
    }
    stack.erase(stack.begin() + found);
    // Entries above the gap have dropped one index, which can change their column: with height 3,
    // old index 3 goes from the foot of column 1 to the top of column 0.
    for (int i = found; i < static_cast<int>(stack.size()); ++i) PlaceAt(stack, i, height, true, {});
    // Runs over the whole stack, since popping the last entry makes the one beneath it last.
    for (int i = 0; i < static_cast<int>(stack.size()); ++i) UpdateBoxContentsAt(stack, i, height);
    return item;
}

}  // namespace carried_stack
