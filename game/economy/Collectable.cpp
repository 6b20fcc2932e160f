#include "game/economy/Collectable.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void Collectable::EnableCollider() {
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(true);
}

void Collectable::DisableCollider() {
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
}
