#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Where guests pay on their way out. Every payment waits on a pile shown as money models on the
// counter, one model per customerMoney waiting (as many as there are models at most); the
// character standing still in the trigger volume (tagged "Cashier") takes the whole pile at
// once, and the models fly into it. The stage set-up gives the cashier the stage's payments.
class Cashier : public engine::Component {
public:
    // What a normal guest pays, and what one money model on the counter stands for; above 0.
    int customerMoney = 0;
    // What a VIP guest pays.
    int vipCustomerMoney = 0;
    // The pile's money models in pile order, and their parent while they lie on the counter.
    std::vector<engine::GameObject*> moneyModels;
    engine::Transform* moneyModelsTransform = nullptr;

    // A guest pays on the way out. Models in flight come back onto the counter.
    void AddMoney(bool isVip);
    // Hands over everything waiting and clears the pile; 0 (and no model moves) when nothing
    // waits.
    int GetMoney();
    // The payments waiting, in the order they came.
    const std::vector<int>& Moneys() const { return _moneys; }

protected:
    void Start() override;

private:
    engine::Transform* PlayerTransform();
    // One model per customerMoney waiting, every model back on its counter place.
    void ShowPile();

    std::vector<int> _moneys;
    // Where each model lies on the counter (world) and how it is turned there (local).
    std::vector<engine::Vector3> moneyModelsPositions;
    std::vector<engine::Vector3> moneyModelsLocalEulerAngles;
    engine::Ref<engine::Transform> _player;
};
