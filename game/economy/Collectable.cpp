#include "game/economy/Collectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/player/Player.h"

bool Collectable::SetCoolTime(float cooltime) {
    if (!coolTimeObj) return true;
    coolTimeObj->SetActive(true);
    _cooltime += engine::Time::DeltaTime();
    return cooltime <= _cooltime;
}

void Collectable::ResetCoolTime() {
    if (!coolTimeObj) return;
    coolTimeObj->SetActive(false);
    _cooltime = 0.0f;
}

void Collectable::Mow() {
    DisableCollider();
    if (itemType != ItemType::Money) return;
    const engine::Vector2 a = engine::Random::InsideUnitCircle();
    const engine::Vector2 b = engine::Random::InsideUnitCircle();
    const engine::Vector3 facing(1.5f * a.x, 0.0f, 1.5f * b.y);
    if (engine::SqrMagnitude(facing) > 0.0f) GetTransform()->SetForward(engine::Normalized(facing));
    engine::GameObject* playerObject = engine::GameObject::FindWithTag("Player");
    Player* player = playerObject ? playerObject->GetComponent<Player>() : nullptr;
    engine::GameObject* self = GetGameObject();
    if (!player) {
        self->SetActive(false);
        return;
    }
    player->GatherAroundBackpack(self, [self] { self->SetActive(false); });
}

void Collectable::EnableCollider() {
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(true);
}

void Collectable::DisableCollider() {
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
}
