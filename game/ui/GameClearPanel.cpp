#include "game/ui/GameClearPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/Helper.h"

void GameClearPanel::Open(int stageIndex, const std::vector<std::pair<int, int>>& salesGoal,
                          std::function<void()> onClickNextButton) {
    (void)stageIndex;
    (void)salesGoal;
    if (GetGameObject()->ActiveSelf()) {
        engine::Log::Warning("ui", "すでに開かれている GameClearPanel をさらに Open しました");
    }
    GetGameObject()->SetActive(true);
    _onClickNextButton = std::move(onClickNextButton);
}

void GameClearPanel::OnClickNextStageButton() {
    if (_onClickNextButton) _onClickNextButton();
}

// The stamp waits off the panel, then drops from three times its size onto it; the moment it
// lands the whole content gives a little under the blow and springs back.
void GameClearPanel::OnEnable() {
    StopMotion();
    if (!stamp) return;
    stamp->SetActive(false);
    Helper::DelayCall(*this, kStampDelay, [this] {
        if (!stamp) return;
        stamp->SetActive(true);
        engine::Transform* stampTransform = stamp->GetTransform();
        _stampTween = engine::Tweens::Scale(stampTransform, engine::Vec3::one, kStampSeconds)
                          .From(engine::Vec3::one * kStampStartScale)
                          .SetEase(engine::Ease::InCubic)
                          .SetLink(stamp)
                          .OnComplete([this] { Shake(); });
    });
}

void GameClearPanel::OnDisable() {
    StopMotion();
}

void GameClearPanel::Shake() {
    if (!shakingScreenContainer) return;
    engine::Transform* content = shakingScreenContainer;
    engine::Sequence shake = engine::Tweens::NewSequence();
    shake
        .Append(engine::Tweens::Scale(content, engine::Vec3::one * kShakeScale, kShakeLegSeconds)
                    .SetEase(engine::Ease::OutQuad))
        .Append(
            engine::Tweens::Scale(content, engine::Vec3::one, kShakeLegSeconds).SetEase(engine::Ease::InQuad))
        .SetLink(content->GetGameObject());
    _shakeSequence = shake;
}

// A panel closed in the middle of its motion leaves the stamp and the content at rest, so the
// next opening starts from the same place.
void GameClearPanel::StopMotion() {
    const bool wasMoving = _stampTween.IsActive() || _shakeSequence.IsActive();
    _stampTween.Kill();
    _shakeSequence.Kill();
    _stampTween = engine::Tween();
    _shakeSequence = engine::Tween();
    if (!wasMoving) return;
    if (stamp) stamp->GetTransform()->SetLocalScale(engine::Vec3::one);
    if (shakingScreenContainer) shakingScreenContainer->SetLocalScale(engine::Vec3::one);
}
