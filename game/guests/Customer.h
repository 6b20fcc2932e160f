#pragma once

#include "engine/core/Component.h"

// One guest, taken from the guest pool by the spawner. Its object is tagged "Customer".
class Customer : public engine::Component {
public:
    // Switches the guest's own collider off (a guest taken from the pool without one).
    void DisableCollider();
    // The character ran into the guest.
    void Angry(engine::Transform* player) { (void)player; }
};
