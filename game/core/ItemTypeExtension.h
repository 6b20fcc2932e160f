#pragma once

#include <vector>

#include "game/core/ItemType.h"

// The two item lists the rest of the game indexes by position: an item index (sales goals, sold
// counts) is a position in ItemTypes, a field-item index (item servers, item templates, carried
// counts) a position in FieldItemTypes.
class ItemTypeExtension {
public:
    static const std::vector<ItemType>& ItemTypes();
    static const std::vector<ItemType>& FieldItemTypes();

    // The position of the type in its list, or -1 when it is not there.
    static int GetItemIndex(ItemType itemType);
    static int GetFieldItemIndex(ItemType itemType);
    static bool IsFieldItem(ItemType itemType);
};
