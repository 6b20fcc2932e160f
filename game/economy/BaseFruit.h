#pragma once

#include "engine/core/Component.h"
#include "game/core/ItemType.h"

// The base of items that grow on the stage (on trees or in gardens) and are mown. No stage of
// the motel grows any, so nothing derives from it yet.
class BaseFruit : public engine::Component {
public:
    ItemType itemType = ItemType::None;

    ItemType GetItemType() const { return itemType; }
    virtual bool IsTreeFruit() const = 0;
    virtual bool IsGardenFruit() const = 0;
    virtual void Mow() = 0;
};
