#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// A switch over a whole branch of the interface: fade it (`alpha` multiplies the colours
// drawn below), make its controls inert (`interactable`) or let the pointer pass through it
// (`blocksRaycasts`). Groups above count too, unless `ignoreParentGroups`. A disabled group
// does nothing.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The product of the enabled groups' alphas from `object` upwards.
    static float AlphaAt(const GameObject& object);
    // False when an enabled group at or above `object` is not interactable.
    static bool InteractableAt(const GameObject& object);
    // False when an enabled group at or above `object` does not block raycasts.
    static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace engine
