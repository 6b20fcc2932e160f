/*
 * Relays time and speed between a mill's user and its clip animation. Without an animation, reads
 * give 0 and writes are dropped.
 */
#include "game/economy/MillModel.h"

#include "engine/anim/ClipAnimation.h"

float MillModel::AnimationNormalizedTime() const {
    return animation ? animation->NormalizedTime() : 0.0f;
}

void MillModel::SetAnimationNormalizedTime(float normalizedTime) {
    if (animation) animation->SetNormalizedTime(normalizedTime);
}

float MillModel::AnimationSpeed() const {
    return animation ? animation->Speed() : 0.0f;
}

void MillModel::SetAnimationSpeed(float speed) {
    if (animation) animation->SetSpeed(speed);
}
