/*
 * Implements the tween handle as a view onto a slot owned by TweenManager. Each call finds the
 * manager and resolves the handle's slot and id; if either step fails, setters do nothing and
 * queries return false or zero. Setters write straight into the slot, where the manager reads the
 * values on its next turn, while killing is left to the manager.
 */
#include "engine/tween/Tween.h"

#include <stdexcept>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Tween& Tween::SetEase(Ease ease) {
    if (auto* manager = TweenManager::Find()) {
        // A sequence is passed over because its children are each eased by their own curve and
        // nothing reads an ease on the timeline.
        if (auto* slot = manager->Resolve(*this); slot && slot->kind != TweenManager::Kind::Sequence) {
            slot->ease = ease;
        }
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType loopType) {
    if (auto* manager = TweenManager::Find()) {
        if (auto* slot = manager->Resolve(*this)) {
            // The child's rounds were multiplied into its entry length when it joined, so a later
            // change would not fit the timeline.
            if (slot->parent >= 0) Misuse("SetLoops: the tween is already in a sequence");
            // Any negative count becomes -1. A 0 is stored as it is and read as one round by the
            // manager.
            slot->loops = loops < 0 ? -1 : loops;
            slot->loopType = slot->kind == TweenManager::Kind::Sequence ? LoopType::Restart : loopType;
        }
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* manager = TweenManager::Find()) {
        if (auto* slot = manager->Resolve(*this)) {
            // The delay was already added to the entry's start time when the tween joined.
            if (slot->parent >= 0) Misuse("SetDelay: the tween is already in a sequence");
            if (slot->started) Misuse("SetDelay: the tween has already begun");
            slot->delay = seconds > 0.0f ? seconds : 0.0f;
            // A tween still waiting out its delay has not started, so calling this again restarts
            // the wait in full.
            slot->delayLeft = slot->delay;
        }
    }
    return *this;
}

Tween& Tween::SetLink(GameObject* gameObject) {
    if (auto* manager = TweenManager::Find()) {
        if (auto* slot = manager->Resolve(*this)) {
            slot->link = Ref<GameObject>(gameObject);
            // The flag tells "no link" from "linked object gone", which both read as null through
            // the reference. Passing null removes the link.
            slot->hasLink = gameObject != nullptr;
            // Linked to an object that is already gone: the tween goes at once.
            if (gameObject && gameObject->IsDestroyed()) manager->MarkDead(*slot);
        }
    }
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (auto* manager = TweenManager::Find()) {
        if (auto* slot = manager->Resolve(*this)) {
            // For the other kinds the manager casts the target to Transform without checking, so a
            // different object must not get in here.
            if (slot->kind != TweenManager::Kind::Float && slot->kind != TweenManager::Kind::Sequence) {
                Misuse("SetTarget: a transform tween keeps its transform as its target");
            }
            slot->target = Ref<Object>(target);
            slot->hasTarget = target != nullptr;
            if (target && target->IsDestroyed()) manager->MarkDead(*slot);
        }
    }
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (auto* manager = TweenManager::Find()) {
        if (auto* slot = manager->Resolve(*this)) slot->ignoreTimeScale = ignore;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
    if (auto* manager = TweenManager::Find()) {
        if (auto* slot = manager->Resolve(*this)) slot->onComplete = std::move(action);
    }
    return *this;
}

Tween& Tween::From(const Vector3& start, bool applyNow) {
    auto* manager = TweenManager::Find();
    auto* slot = manager ? manager->Resolve(*this) : nullptr;
    if (!slot) return *this;
    using Kind = TweenManager::Kind;
    if (slot->kind == Kind::Sequence || slot->kind == Kind::Float) {
        Misuse("From: this tween takes no vector start value");
    }
    if (slot->started) Misuse("From: the tween has already begun");
    // Makes the manager's Begin() keep this value instead of reading the target's own.
    slot->hasFrom = true;
    slot->start = start;
    // Rotations are blended as quaternions, so the Euler angles are converted once here.
    if (slot->kind == Kind::LocalRotate || slot->kind == Kind::Rotate) slot->startRotation = Euler(start);
    // A slot still resolves after its object is destroyed, until a turn notices it, hence the
    // Tied() test before writing.
    if (applyNow && TweenManager::Tied(*slot)) manager->ApplyFraction(*slot, 0.0f);
    return *this;
}

Tween& Tween::From(float start, bool applyNow) {
    auto* manager = TweenManager::Find();
    auto* slot = manager ? manager->Resolve(*this) : nullptr;
    if (!slot) return *this;
    using Kind = TweenManager::Kind;
    // One number means a uniform scale: From(0.5f) starts at 0.5 on each axis.
    if (slot->kind == Kind::Scale) return From(Vector3(start), applyNow);
    if (slot->kind != Kind::Float) Misuse("From: only value and scale tweens take a number");
    if (slot->started) Misuse("From: the tween has already begun");
    slot->hasFrom = true;
    // A value tween keeps its number in x, the component that the manager hands to the setter.
    slot->start = Vector3(start, 0.0f, 0.0f);
    if (applyNow && TweenManager::Tied(*slot)) manager->ApplyFraction(*slot, 0.0f);
    return *this;
}

Tween& Tween::Pause() {
    if (auto* manager = TweenManager::Find()) {
        // A child's flag is left alone because its sequence decides whether it plays.
        if (auto* slot = manager->Resolve(*this); slot && slot->parent < 0) slot->playing = false;
    }
    return *this;
}

Tween& Tween::Play() {
    if (auto* manager = TweenManager::Find()) {
        if (auto* slot = manager->Resolve(*this); slot && slot->parent < 0) slot->playing = true;
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto* manager = TweenManager::Find()) manager->Kill(*this, complete);
}

bool Tween::IsActive() const {
    const auto* manager = TweenManager::Find();
    const auto* slot = manager ? manager->Resolve(*this) : nullptr;
    // The slot may outlive its target or link until the next sweep, so the tie is checked as well.
    return slot && TweenManager::Tied(*slot);
}

bool Tween::IsPlaying() const {
    auto* manager = TweenManager::Find();
    const auto* slot = manager ? manager->Resolve(*this) : nullptr;
    if (!slot || !TweenManager::Tied(*slot)) return false;
    // The parent field is the index of the sequence's slot, and that slot holds the playing flag
    // that counts.
    if (slot->parent >= 0) return manager->SlotAt(static_cast<std::uint32_t>(slot->parent)).playing;
    return slot->playing;
}

float Tween::Duration() const {
    auto* manager = TweenManager::Find();
    const auto* slot = manager ? manager->Resolve(*this) : nullptr;
    if (!slot) return 0.0f;
    if (slot->kind == TweenManager::Kind::Sequence) {
        // A sequence's length lives in its timeline and grows with each step added; the slot's own
        // duration is not filled in.
        return manager->_timelines[static_cast<std::size_t>(slot->sequence)].duration;
    }
    return slot->duration;
}

float Tween::Elapsed() const {
    const auto* manager = TweenManager::Find();
    const auto* slot = manager ? manager->Resolve(*this) : nullptr;
    if (!slot) return 0.0f;
    // A sequence's position already starts again each round, and a zero duration must not reach
    // the division below.
    if (slot->kind == TweenManager::Kind::Sequence || slot->duration <= 0.0f) {
        return static_cast<float>(slot->position);
    }
    // Position runs on over the rounds: at 1.2 s with a 0.5 s duration, two rounds are taken off
    // and 0.2 s is left. A yoyo's backward round counts up in the same way.
    const double rounds = std::floor(slot->position / slot->duration);
    return static_cast<float>(slot->position - rounds * slot->duration);
}

int Tween::CompletedLoops() const {
    const auto* manager = TweenManager::Find();
    const auto* slot = manager ? manager->Resolve(*this) : nullptr;
    return slot ? slot->loopsDone : 0;
}

}  // namespace engine
