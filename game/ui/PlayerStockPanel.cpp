#include "game/ui/PlayerStockPanel.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/store/StoreRecords.h"

namespace {

constexpr const char* kModule = "ui";

}  // namespace

void PlayerStockPanel::OnEnable() {
    _MoneyText = nullptr;
    if (!moneyContainer) {
        engine::Log::Warning(kModule, "PlayerStockPanel on '" + GetGameObject()->Name() +
                                          "' has no moneyContainer: the money is not shown");
        return;
    }
    // The container may be switched off (no money to show yet), so inactive labels count too.
    _MoneyText = moneyContainer->GetComponentInChildren<engine::Text>(true);
    if (!_MoneyText) {
        engine::Log::Warning(kModule,
                             "PlayerStockPanel: no text label below '" + moneyContainer->Name() + "'");
    }
}

void PlayerStockPanel::UpdateDisplayTexts(const Store::PlayerStock& stock) {
    if (moneyContainer) moneyContainer->SetActive(stock.money >= 0);
    if (_MoneyText) _MoneyText->SetText(FormatMoney(stock.money));
}

std::string PlayerStockPanel::FormatMoney(int money) {
    // Widened first, so the most negative int has a magnitude too.
    const long long value = money;
    const std::string digits = std::to_string(std::llabs(value));
    std::string text;
    text.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0) text += '-';
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}
