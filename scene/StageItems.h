#pragma once

#include <vector>

namespace engine {
class GameObject;
}

namespace scene {

// The item servers' pick-up gauges: a dial lying on each server's pick-up mark that fills while
// the character waits for its next item, wired to the server's Collectable (coolTimeObj,
// coolTimeGuage). Hidden until someone waits there.
void AddItemServerGauges(const std::vector<engine::GameObject*>& servers);

}  // namespace scene
