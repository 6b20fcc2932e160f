#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/ItemType.h"

namespace engine {
class Collider;
class Image;
}  // namespace engine
class Collectable;
class FactoryController;
class Game;

// A spot beside a factory where one source kind is handed in (the kind at `receiverIndex` of
// the factory's sources). The player stepping into its trigger volume brings the factory's
// balloons up to full size. A spot whose index has no source kind takes nothing and shows no
// shadow.
class FactorySourceReceiver : public engine::Component {
public:
    FactoryController* factoryController = nullptr;
    int receiverIndex = 0;
    // The mark on the floor where the items go.
    engine::Image* floorShadow = nullptr;

    // The source kind this spot takes, or None.
    ItemType GetItemType() const;
    bool CanReceiveSource() const;
    // Hands `source` to the factory; without one, an item of this spot's kind is made here
    // (without collider) when the factory can take it.
    void ReceiveSource(Collectable* source = nullptr);

protected:
    void OnEnable() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Ref<Game> _gameScript;
};
