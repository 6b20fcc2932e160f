/*
 * Moves the effect up the world y axis each frame and lowers its text's alpha, both scaled by
 * frame time, while OnEnable restores the alpha so that one object can be shown again and again.
 */
#include "game/ui/AddMoneyEffect.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void AddMoneyEffect::Start() {
    if (engine::Canvas* canvas = GetComponentInParent<engine::Canvas>(true)) {
        canvas->worldCamera = engine::Camera::Main();
    }
    _rectTf = engine::RectTransform::Ensure(*GetGameObject());
}

void AddMoneyEffect::OnEnable() {
    if (!moneyText) return;
    engine::Color color = moneyText->color;
    // A reused effect still carries the alpha its last fade left, possibly 0; only alpha is reset,
    // so the text keeps its own colour.
    color.a = 1.0f;
    moneyText->color = color;
}

// A fresh copy from the pool is placed before its first frame, so the rectangle may not have
// been taken yet.
engine::RectTransform* AddMoneyEffect::Rect() {
    if (!_rectTf) _rectTf = engine::RectTransform::Ensure(*GetGameObject());
    return _rectTf;
}

void AddMoneyEffect::SetInit(const engine::Vector3& pos, const std::string& text) {
    Rect()->GetTransform()->SetPosition(pos);
    if (moneyText) moneyText->SetText(text);
}

void AddMoneyEffect::Update() {
    const float step = engine::Time::DeltaTime();
    engine::Transform* transform = Rect()->GetTransform();
    transform->SetPosition(transform->Position() + engine::Vector3(0.0f, kRisePerSecond * step, 0.0f));
    if (!moneyText) return;
    engine::Color color = moneyText->color;
    // Stops at 0: from 1, half a second takes off 0.3 and leaves 0.7.
    color.a = std::max(0.0f, color.a - kFadePerSecond * step);
    moneyText->color = color;
}
