#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/ItemType.h"

class Collectable;

// The stack of items a character carries on its back -- the player's character and every
// assistant -- bottom first. Entry i stands in column i / h and row i % h, where h is the
// carrier's stack height for its grade: 0.25 up per row, 0.33 back per column, under the
// carrier's backpack container. An item box shows what it holds only at the top of a column
// and on the last entry.
struct CarriedItem {
    ItemType itemType = ItemType::None;
    engine::Ref<Collectable> item;
};
using CarriedStack = std::vector<CarriedItem>;

namespace carried_stack {

// How long an item takes to move to its place.
inline constexpr float kPlaceTime = 0.15f;

// Puts entry `index` in its place (money lies turned a quarter round and a little lower), at once
// or moving there in kPlaceTime (Linear); `onComplete` runs when it is there.
void PlaceAt(const CarriedStack& stack, int index, int height, bool skipMotion,
             std::function<void()> onComplete);
// Shows or hides the contents of the item box at `index` (nothing for other items).
void UpdateBoxContentsAt(const CarriedStack& stack, int index, int height);
// Takes the topmost item of the type out of the stack into the world (its tweens stopped, a box's
// contents shown), lays the items above it down at once and updates every box; none when no
// item of the type is carried.
Collectable* Pop(CarriedStack& stack, ItemType itemType, int height);

}  // namespace carried_stack
