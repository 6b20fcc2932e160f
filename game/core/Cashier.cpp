/*
 * Keeps the guests' payments as a list of amounts and draws their sum as a row of money models.
 * Start records where each model lies, and ShowPile uses those records to bring back models that
 * GetMoney has sent flying to the player. The amounts are cleared at once on pick-up, while the
 * models finish their flight on their own.
 */
#include "game/core/Cashier.h"

#include <numeric>
#include <stdexcept>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

void Cashier::Start() {
    PlayerTransform();
    moneyModelsPositions.clear();
    moneyModelsLocalEulerAngles.clear();
    for (engine::GameObject* model : moneyModels) {
        moneyModelsPositions.push_back(model->GetTransform()->Position());
        moneyModelsLocalEulerAngles.push_back(model->GetTransform()->LocalEulerAngles());
        model->SetActive(false);
    }
    // Payments booked before the counter's first frame (set-up code, tests) stay on the pile.
    if (!_moneys.empty()) ShowPile();
}

engine::Transform* Cashier::PlayerTransform() {
    if (!_player) {
        engine::GameObject* object = engine::GameObject::FindWithTag("Player");
        _player = object ? object->GetTransform() : nullptr;
    }
    return _player.Get();
}

void Cashier::AddMoney(bool isVip) {
    // ShowPile divides by customerMoney, so the amount is checked before a payment joins the pile.
    if (customerMoney <= 0) engine::Misuse("the cashier's customerMoney must be above 0");
    _moneys.push_back(isVip ? vipCustomerMoney : customerMoney);
    ShowPile();
}

void Cashier::ShowPile() {
    // VIP payments count by worth: 10 and 50 waiting at a customerMoney of 10 show six models. A
    // remainder shows nothing.
    const int n = std::accumulate(_moneys.begin(), _moneys.end(), 0) / customerMoney;
    // Before the first frame nothing is recorded yet; Start lays the pile out then.
    const std::size_t recorded = moneyModelsPositions.size();
    for (std::size_t i = 0; i < moneyModels.size() && i < recorded; ++i) {
        engine::GameObject* model = moneyModels[i];
        engine::Transform* transform = model->GetTransform();
        model->SetActive(static_cast<int>(i) < n);
        // A flight still running would go on moving the model and then hide it.
        engine::Tweens::Kill(transform, false);
        transform->SetParent(moneyModelsTransform, true);
        transform->SetPosition(moneyModelsPositions[i]);
        transform->SetLocalEulerAngles(moneyModelsLocalEulerAngles[i]);
    }
}

int Cashier::GetMoney() {
    const int sum = std::accumulate(_moneys.begin(), _moneys.end(), 0);
    if (sum == 0) return 0;
    engine::Transform* player = PlayerTransform();
    for (engine::GameObject* model : moneyModels) {
        // ShowPile switches models on from the front, so the first hidden one ends the pile.
        if (!model->ActiveSelf()) break;
        const engine::Vector2 a = engine::Random::InsideUnitCircle();
        const engine::Vector2 b = engine::Random::InsideUnitCircle();
        const engine::Vector3 heading(1.5f * a.x, 0.0f, 1.5f * b.y);
        engine::Transform* transform = model->GetTransform();
        if (engine::SqrMagnitude(heading) > 0.0f) transform->SetForward(engine::Normalized(heading));
        if (!player) continue;
        transform->SetParent(player, true);
        // The target is local to the player, so the model still arrives when the character walks
        // on.
        engine::Tweens::LocalMove(transform, engine::Vector3(0.0f), 0.2f)
            .SetEase(engine::Ease::InSine)
            .SetLink(model)
            .OnComplete([model] { model->SetActive(false); });
    }
    _moneys.clear();
    return sum;
}
