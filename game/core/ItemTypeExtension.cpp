#include "game/core/ItemTypeExtension.h"

#include <map>

namespace {

// The position maps are built on first use, from the lists themselves.
std::map<ItemType, int> PositionsOf(const std::vector<ItemType>& types) {
    std::map<ItemType, int> positions;
    for (int i = 0; i < static_cast<int>(types.size()); ++i) positions.emplace(types[i], i);
    return positions;
}

int Find(const std::map<ItemType, int>& positions, ItemType itemType) {
    auto it = positions.find(itemType);
    return it == positions.end() ? -1 : it->second;
}

}  // namespace

const std::vector<ItemType>& ItemTypeExtension::ItemTypes() {
    static const std::vector<ItemType> types{ItemType::Money};
    return types;
}

const std::vector<ItemType>& ItemTypeExtension::FieldItemTypes() {
    static const std::vector<ItemType> types{ItemType::FieldItem1, ItemType::FieldItem2, ItemType::FieldItem3,
                                             ItemType::FieldItem4};
    return types;
}

int ItemTypeExtension::GetItemIndex(ItemType itemType) {
    static const std::map<ItemType, int> positions = PositionsOf(ItemTypes());
    return Find(positions, itemType);
}

int ItemTypeExtension::GetFieldItemIndex(ItemType itemType) {
    static const std::map<ItemType, int> positions = PositionsOf(FieldItemTypes());
    return Find(positions, itemType);
}

bool ItemTypeExtension::IsFieldItem(ItemType itemType) {
    return GetFieldItemIndex(itemType) >= 0;
}
