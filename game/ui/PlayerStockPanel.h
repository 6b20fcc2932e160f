#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class CoinFlight;

namespace Store {
struct PlayerStock;
}

// The money counter of the HUD: the character's carried money, with thousands separators.
// Money on its way in as flying coins is held back from the number until the coins land.
class PlayerStockPanel : public engine::Component {
public:
    // The money display; its label is the first text found below it.
    engine::GameObject* moneyContainer = nullptr;
    // The coins that fly picked-up money in; none: the number changes at once.
    engine::Ref<CoinFlight> coinFlight;

    // Called after every change of the character's stock. The display shows while the money
    // is 0 or more.
    void UpdateDisplayTexts(const Store::PlayerStock& stock);

    // Money picked up at `world`: coins fly it into the counter, which counts it up as they land.
    void FlyCoinsIn(const engine::Vector3& world, int amount);
    // What the coins still carry is left out of the number (never below 0); Release counts
    // it up again as they land.
    void HoldBack(int amount);
    void Release(int amount);
    // The number the counter shows now.
    int ShownMoney() const;

    // A whole number as the counter writes it: "12,345", "-1,000", "0".
    static std::string FormatMoney(int money);

protected:
    void OnEnable() override;

private:
    void ShowNumber();

    engine::Text* _MoneyText = nullptr;
    int _storedMoney = 0;
    int _heldBack = 0;
};
