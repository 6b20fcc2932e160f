#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/ItemType.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// What is still wanted at a place, item by item: (item type, count) pairs in display order.
using ItemCountList = std::vector<std::pair<ItemType, int>>;

// One row of a count balloon: the item's icon and how many are still wanted.
class ItemCountRow : public engine::Component {
public:
    engine::Image* iconMoney = nullptr;
    engine::Text* countText = nullptr;

    // The count as a plain integer.
    void Show(ItemType itemType, int count);
    // "numerator/denominator" with grouped thousands.
    void ShowAsFraction(ItemType itemType, int numerator, int denominator);
    void Hide();

private:
    void ShowText(ItemType itemType, const std::string& text);

    ItemType _currentItemType = ItemType::None;
    std::string _currentText;
};
