#include "game/effects/Vibrator.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

void Vibrator::Awake() {
    _initialPosition = GetTransform()->LocalPosition();
}

void Vibrator::OnEnable() {
    const engine::Vector3 direction =
        engine::AngleAxis(moveAngleOffset - 20.0f, engine::Vector3(0.0f, 1.0f, 0.0f)) *
        engine::Vector3(1.0f, 0.0f, 0.0f);
    const engine::Vector3 swing = direction * (distance / 2.0f);
    _vibrationTween.Kill();
    engine::Transform* transform = GetTransform();
    // An endless loop of zero-length moves would never let the frame go on: no time, no shake.
    if (!(interval > 0.0f)) {
        transform->SetLocalPosition(_initialPosition);
        return;
    }
    _vibrationTween =
        engine::Tweens::NewSequence()
            .Append(engine::Tweens::LocalMove(transform, _initialPosition + swing, interval / 2.0f)
                        .SetEase(engine::Ease::InOutSine))
            .Append(engine::Tweens::LocalMove(transform, _initialPosition - swing, interval / 2.0f)
                        .SetEase(engine::Ease::InOutSine))
            .SetLoops(-1, engine::LoopType::Restart)
            .SetLink(GetGameObject())
            .Play();
}

void Vibrator::OnDisable() {
    _vibrationTween.Kill();
    GetTransform()->SetLocalPosition(_initialPosition);
}
