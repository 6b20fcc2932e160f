#include "game/economy/ItemCountRow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/PlayerStockPanel.h"

void ItemCountRow::Show(ItemType itemType, int count) {
    ShowText(itemType, std::to_string(count));
}

void ItemCountRow::ShowAsFraction(ItemType itemType, int numerator, int denominator) {
    // The same grouping as the money counter, so both read alike.
    ShowText(itemType,
             PlayerStockPanel::FormatMoney(numerator) + "/" + PlayerStockPanel::FormatMoney(denominator));
}

void ItemCountRow::Hide() {
    GetGameObject()->SetActive(false);
}

void ItemCountRow::ShowText(ItemType itemType, const std::string& text) {
    GetGameObject()->SetActive(true);
    if (itemType != _currentItemType) {
        _currentItemType = itemType;
        // Only money has an icon of its own; any other type shows the bare count.
        if (iconMoney) {
            iconMoney->GetGameObject()->SetActive(false);
            if (itemType == ItemType::Money) iconMoney->GetGameObject()->SetActive(true);
        }
    }
    // The label is laid out again on every change, so a count that stays is left alone.
    if (text != _currentText) {
        _currentText = text;
        if (countText) countText->SetText(text);
    }
}
