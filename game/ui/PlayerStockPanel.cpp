#include "game/ui/PlayerStockPanel.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/store/StoreRecords.h"
#include "game/ui/CoinFlight.h"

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
    _storedMoney = stock.money;
    ShowNumber();
}

void PlayerStockPanel::FlyCoinsIn(const engine::Vector3& world, int amount) {
    if (coinFlight && amount > 0) coinFlight->FlyToCounter(world, amount);
}

void PlayerStockPanel::HoldBack(int amount) {
    if (amount <= 0) return;
    _heldBack += amount;
    ShowNumber();
}

void PlayerStockPanel::Release(int amount) {
    if (amount <= 0) return;
    _heldBack = std::max(0, _heldBack - amount);
    ShowNumber();
}

int PlayerStockPanel::ShownMoney() const {
    // Money spent while coins fly is taken off at once; the number never goes below 0 for it.
    return _heldBack > 0 ? std::max(0, _storedMoney - _heldBack) : _storedMoney;
}

void PlayerStockPanel::ShowNumber() {
    if (_MoneyText) _MoneyText->SetText(FormatMoney(ShownMoney()));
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
