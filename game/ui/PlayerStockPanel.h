#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Store {
struct PlayerStock;
}

// The money counter of the HUD: the character's carried money, with thousands separators.
class PlayerStockPanel : public engine::Component {
public:
    // The money display; its label is the first text found below it.
    engine::GameObject* moneyContainer = nullptr;

    // Called after every change of the character's stock. The display shows while the money
    // is 0 or more.
    void UpdateDisplayTexts(const Store::PlayerStock& stock);

    // A whole number as the counter writes it: "12,345", "-1,000", "0".
    static std::string FormatMoney(int money);

protected:
    void OnEnable() override;

private:
    engine::Text* _MoneyText = nullptr;
};
