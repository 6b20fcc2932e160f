#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/core/ItemType.h"

namespace engine {
class GameObject;
}
namespace Store {
struct BaseFactoryState;
}
class BaseFactory;
class Collectable;
class ItemCountBalloon;

// Runs a factory's stock: takes source items in one at a time, counting each only once it has
// arrived, starts processing when one of every source kind is in and there is room for the
// result, and keeps the receivers' balloons and the full sign up to date. Who hands sources in
// and when processing is asked for is up to the factory's kind and its receivers.
class FactoryController : public engine::Component {
public:
    // The pause after one source item is taken before the next is.
    static constexpr float RECEIVE_COOL_TIME = 0.05f;

    BaseFactory* factory = nullptr;
    // Shown while the finished distributions fill their capacity.
    engine::GameObject* distributionIsFullUI = nullptr;
    // One per source kind, in the order of the kinds; the ones beyond are switched off.
    std::vector<ItemCountBalloon*> sourceCountBalloons;

    // Whether `count` more items of the kind fit, counting those still on their way in; never
    // while the factory is off or just after it took an item.
    bool CanAddSource(ItemType itemType, int count) const;
    // Takes the item in if it fits; the stock counts it once the factory's motion has ended.
    void AddSource(Collectable* source);
    // Whether one of each source kind is in, nothing holds processing back and the result has
    // room among the distributions (counting those being processed).
    bool CanMoveSourceToDistribution() const;
    // Takes one of each source kind into processing if it can; the factory's motion ends it
    // as one more distribution.
    void MoveSourceToDistribution();

    void OnPlayerEnterReceiveSourceArea();
    void OnPlayerExitReceiveSourceArea();

protected:
    void Start() override;
    void Update() override;

private:
    // The state with one source count per source kind (a short saved list gets zeros).
    Store::BaseFactoryState* PaddedState() const;
    int SourceIndex(ItemType itemType) const;

    float _receiveTimeout = 0.0f;
    // Source items on their way in.
    int _receivingCount = 0;
    float _processingTimeout = 0.0f;
};
