#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Where guests pay on their way out. The stage set-up gives it the stage's payments; the pile
// of waiting money shows as money models on the counter. Its trigger volume is tagged
// "Cashier".
class Cashier : public engine::Component {
public:
    // What a normal guest pays, and what one money model on the counter stands for.
    int customerMoney = 0;
    // What a VIP guest pays.
    int vipCustomerMoney = 0;
    // The pile's money models in pile order, and their parent while they lie on the counter.
    std::vector<engine::GameObject*> moneyModels;
    engine::Transform* moneyModelsTransform = nullptr;

    // A guest pays on the way out.
    void AddMoney(bool isVip) { _moneys.push_back(isVip ? vipCustomerMoney : customerMoney); }
    // Hands over everything waiting and clears the pile; 0 when nothing waits.
    int GetMoney() {
        int sum = 0;
        for (int money : _moneys) sum += money;
        _moneys.clear();
        return sum;
    }

private:
    std::vector<int> _moneys;
};
