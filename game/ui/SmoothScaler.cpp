/*
 * Kills the previous tween before starting the next, so two never drive the same scale, and links
 * it to its object.
 */
#include "game/ui/SmoothScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

void SmoothScaler::ScaleTo(float scaleRatio) {
    _scaleTween.Kill();
    _scaleTween = engine::Tweens::Scale(GetTransform(), engine::Vec3::one * scaleRatio, kScaleSeconds)
                      .SetEase(engine::Ease::InOutSine)
                      .SetLink(GetGameObject());
}
