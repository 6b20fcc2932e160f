/*
 * Switches a picture balloon on by index, copies the main camera's rotation onto it every frame,
 * and shrinks it before switching it off.
 */
#include "game/guests/DesiredDonutBalloon.h"

#include "engine/camera/Camera.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr float kHiddenScale = 0.01f;
constexpr float kHideSeconds = 0.1f;

}  // namespace

void DesiredDonutBalloon::OnEnable() {
    _camera = engine::Camera::Main();
}

void DesiredDonutBalloon::Update() {
    if (_camera) GetTransform()->SetRotation(_camera->GetTransform()->Rotation());
}

void DesiredDonutBalloon::Show(int donutIndex) {
    // Checked before anything changes, so a bad index leaves the balloon as it was.
    if (donutIndex < 0 || donutIndex >= static_cast<int>(sprites.size())) {
        throw engine::ArgumentOutOfRangeException(
            "donutIndex",
            "範囲外のドーナツ吹き出しを表示しようとしました。吹き出しの画像が設定されていません。");
    }
    GetGameObject()->SetActive(true);
    if (renderer) renderer->sprite = sprites[static_cast<std::size_t>(donutIndex)];
}

void DesiredDonutBalloon::Hide() {
    engine::Transform* balloon = GetTransform();
    engine::Ref<engine::Transform> target(balloon);
    engine::Tweens::Scale(balloon, engine::Vec3::one * kHiddenScale, kHideSeconds)
        .SetLink(GetGameObject())
        .OnComplete([target] {
            if (!target) return;
            // Goes off while still tiny and only then regains full size, so no full-size frame
            // flashes up and the next Show, which sets no scale, starts at one.
            target->GetGameObject()->SetActive(false);
            target->SetLocalScale(engine::Vec3::one);
        });
}
