#include "game/guests/Customer.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void Customer::DisableCollider() {
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
}
