#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/ItemType.h"

namespace engine {
class Collider;
class GameObject;
class Image;
class Material;
class Renderer;
}  // namespace engine
class Player;

// An item object: a money package, a field item, or a fixed item server that hands out new
// items. Carriers find it through its trigger volume, tagged "Collectable".
class Collectable : public engine::Component {
public:
    ItemType itemType = ItemType::None;
    // How many items one pick-up from this object yields.
    int putCount = 1;
    // True: the object itself goes onto the carrier's stack; false: it is a fixed source, and
    // every item taken from it is a new one.
    bool isPickUp = true;
    // The pick-up gauge's container and its fill; objects without a container hand items out
    // at once.
    engine::GameObject* coolTimeObj = nullptr;
    engine::Image* coolTimeGuage = nullptr;
    // The renderer that changeMaterial re-skins.
    engine::Renderer* materialChangeModel = nullptr;

    ItemType GetItemType() const { return itemType; }
    int PutCount() const { return putCount; }
    bool IsPickUp() const { return isPickUp; }
    void SetPutCount(int count) { putCount = count; }
    // Seconds of the pick-up interval gathered so far.
    float CoolTime() const { return _cooltime; }

    // One pick-up interval step, called once per physics step while the player waits in the
    // volume: shows the gauge, adds the step and returns true once `cooltime` seconds have
    // gathered (at once without a gauge container).
    bool SetCoolTime(float cooltime);
    // Hides the gauge and starts the interval afresh (only on objects with a gauge container).
    void ResetCoolTime();
    // Hands a picked-up item over: its collider goes off, and a money package turns to a random
    // heading and flies onto the player's backpack, then goes back to its pool.
    void Mow();
    void changeMaterial(const std::shared_ptr<engine::Material>& material);

    // Switch the object's own collider (looked up afresh each time).
    void EnableCollider();
    void DisableCollider();

protected:
    void Start() override;

private:
    float _cooltime = 0.0f;
    engine::Ref<Player> _player;
    engine::Ref<engine::Collider> _collider;
};
