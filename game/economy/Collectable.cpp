/*
 * Times how long a pick-up takes and hands the item over. Repeated SetCoolTime calls gather time
 * and fill the gauge until the interval is reached, and ResetCoolTime starts it over. Mow then
 * switches the collider off and, for money, sends the object to the player and deactivates it on
 * arrival.
 */
#include "game/economy/Collectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "game/player/Player.h"

namespace {

Player* FindPlayer() {
    engine::GameObject* object = engine::GameObject::FindWithTag("Player");
    return object ? object->GetComponent<Player>() : nullptr;
}

}  // namespace

void Collectable::Start() {
    _player = FindPlayer();
    _collider = GetComponent<engine::Collider>();
    if (coolTimeGuage) {
        if (coolTimeObj) coolTimeObj->SetActive(false);
        coolTimeGuage->SetFillAmount(0.0f);
    }
}

bool Collectable::SetCoolTime(float cooltime) {
    if (!coolTimeObj) return true;
    coolTimeObj->SetActive(true);
    // Called from the physics contacts, so the step is the fixed one.
    _cooltime += engine::Time::DeltaTime();
    // An interval of 0 shows a full gauge instead of dividing by zero. With an interval of 1 and
    // steps of 0.25, the fourth call fills it and returns true; time keeps gathering until
    // ResetCoolTime.
    if (coolTimeGuage) coolTimeGuage->SetFillAmount(cooltime > 0.0f ? _cooltime / cooltime : 1.0f);
    return cooltime <= _cooltime;
}

void Collectable::ResetCoolTime() {
    if (!coolTimeObj) return;
    coolTimeObj->SetActive(false);
    _cooltime = 0.0f;
}

void Collectable::Mow() {
    // A package pooled before its first frame has no cached collider yet.
    if (!_collider) _collider = GetComponent<engine::Collider>();
    if (_collider) _collider->SetEnabled(false);
    if (itemType != ItemType::Money) return;

    const engine::Vector2 a = engine::Random::InsideUnitCircle();
    const engine::Vector2 b = engine::Random::InsideUnitCircle();
    const engine::Vector3 facing(1.5f * a.x, 0.0f, 1.5f * b.y);
    // The heading lies flat on the ground, and a zero vector has no direction to normalize, so the
    // old heading stays in that case.
    if (engine::SqrMagnitude(facing) > 0.0f) GetTransform()->SetForward(engine::Normalized(facing));

    // Start may not have run yet, so the player is looked up here as well.
    if (!_player) _player = FindPlayer();
    engine::GameObject* self = GetGameObject();
    // With nobody to fly to, the package is deactivated at once rather than left lying with its
    // collider off.
    if (!_player) {
        self->SetActive(false);
        return;
    }
    // The object has to stay active during the flight, so deactivating it is left to the callback,
    // which holds a plain pointer and needs the object to still exist.
    _player->GatherAroundBackpack(self, [self] { self->SetActive(false); });
}

void Collectable::changeMaterial(const std::shared_ptr<engine::Material>& material) {
    if (materialChangeModel) materialChangeModel->SetSharedMaterial(material);
}

// Mow leaves the collider off, so an object used again needs this call before contacts can find
// it.
void Collectable::EnableCollider() {
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(true);
}

void Collectable::DisableCollider() {
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
}
