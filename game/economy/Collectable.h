#pragma once

#include "engine/core/Component.h"
#include "game/core/ItemType.h"

// An item object: a money package, a field item, or a fixed item server that hands out new
// items. Its trigger volume is tagged "Collectable".
class Collectable : public engine::Component {
public:
    ItemType itemType = ItemType::None;
    // How many items one pick-up from this object yields.
    int putCount = 1;
    // True: the object itself goes onto the carrier's stack; false: it is a fixed source.
    bool isPickUp = true;

    ItemType GetItemType() const { return itemType; }
    int PutCount() const { return putCount; }
    bool IsPickUp() const { return isPickUp; }
    void SetPutCount(int count) { putCount = count; }

    // The pick-up gauge's container; objects without one hand items out at once.
    engine::GameObject* coolTimeObj = nullptr;

    // One pick-up interval step, once per physics step while a carrier waits in the volume:
    // true once `cooltime` seconds have gathered (at once without a gauge).
    bool SetCoolTime(float cooltime);
    void ResetCoolTime();
    // Hands a picked-up money package over: it flies onto the player's backpack and goes back
    // to its pool.
    void Mow();

    // Switch the object's own collider (looked up afresh each time).
    void EnableCollider();
    void DisableCollider();

private:
    float _cooltime = 0.0f;
};
