/*
 * Passes the static tween calls on to the running engine's TweenManager, which holds all the
 * state; nothing is kept here. Calls that make tweens or store settings use Get, which adds the
 * manager on first use. Kills, queries and Reset use Find and settle for a neutral result when
 * there is no manager, so they never create one.
 */
#include "engine/tween/Tweens.h"

#include "engine/tween/TweenManager.h"

namespace engine {

using Kind = TweenManager::Kind;

Tween Tweens::Move(Transform* target, const Vector3& end, float duration) {
    return TweenManager::Get().CreateTransformTween(Kind::Move, target, end, duration);
}

Tween Tweens::LocalMove(Transform* target, const Vector3& end, float duration) {
    return TweenManager::Get().CreateTransformTween(Kind::LocalMove, target, end, duration);
}

Tween Tweens::Jump(Transform* target, const Vector3& end, float power, int jumps, float duration) {
    TweenManager& manager = TweenManager::Get();
    Tween tween = manager.CreateTransformTween(Kind::Jump, target, end, duration);
    // The create call has no room for hop settings, so they are stored through the new handle
    // before the caller receives it.
    manager.SetJump(tween, power, jumps);
    return tween;
}

Tween Tweens::Scale(Transform* target, const Vector3& end, float duration) {
    return TweenManager::Get().CreateTransformTween(Kind::Scale, target, end, duration);
}

Tween Tweens::Scale(Transform* target, float end, float duration) {
    // Wrapping the number in a Vector3 picks the other overload; an end of 2 scales to (2, 2, 2).
    return Scale(target, Vector3(end), duration);
}

Tween Tweens::LocalRotate(Transform* target, const Vector3& endEulerDegrees, float duration) {
    return TweenManager::Get().CreateTransformTween(Kind::LocalRotate, target, endEulerDegrees, duration);
}

Tween Tweens::Rotate(Transform* target, const Vector3& endEulerDegrees, float duration) {
    return TweenManager::Get().CreateTransformTween(Kind::Rotate, target, endEulerDegrees, duration);
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
    return TweenManager::Get().CreateFloatTween(std::move(getter), std::move(setter), end, duration);
}

Sequence Tweens::NewSequence() {
    return TweenManager::Get().CreateSequence();
}

int Tweens::Kill(const Object* target, bool complete) {
    auto* manager = TweenManager::Find();
    return manager ? manager->KillTarget(target, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    auto* manager = TweenManager::Find();
    return manager ? manager->KillAll(complete) : 0;
}

bool Tweens::IsTweening(const Object* target) {
    auto* manager = TweenManager::Find();
    // The null test must come first, as it stops the call through a missing manager.
    return manager && manager->IsTweening(target);
}

int Tweens::ActiveCount() {
    auto* manager = TweenManager::Find();
    return manager ? manager->ActiveCount() : 0;
}

void Tweens::Init() {
    // Also replaces an ease chosen earlier with SetDefaultEase.
    TweenManager::Get().SetDefaultEase(Ease::OutQuad);
}

void Tweens::SetCapacity(int tweeners, int sequences) {
    TweenManager::Get().Reserve(tweeners, sequences);
}

void Tweens::Reset() {
    if (auto* manager = TweenManager::Find()) manager->Reset();
}

Ease Tweens::DefaultEase() {
    auto* manager = TweenManager::Find();
    // The fallback equals the manager's initial ease, so the answer is the same before and after
    // it is first created.
    return manager ? manager->DefaultEase() : Ease::OutQuad;
}

void Tweens::SetDefaultEase(Ease ease) {
    // With Find, a choice made before the first tween would be lost.
    TweenManager::Get().SetDefaultEase(ease);
}

}  // namespace engine
