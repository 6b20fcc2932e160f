/*
 * Forwards each building step to the engine's TweenManager, which owns the timeline; the object
 * itself holds only a tween handle. With no manager a step is dropped, and the returned reference
 * keeps the chain going.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"

namespace engine {

// The 0.0f is a filler: only Placement::Insert reads the time.
Sequence& Sequence::Append(Tween tween) {
    if (auto* manager = TweenManager::Find()) {
        manager->AddToSequence(_tween, TweenManager::Placement::Append, 0.0f, tween);
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (auto* manager = TweenManager::Find()) {
        manager->AddToSequence(_tween, TweenManager::Placement::Join, 0.0f, tween);
    }
    return *this;
}

Sequence& Sequence::Insert(float time, Tween tween) {
    if (auto* manager = TweenManager::Find()) {
        manager->AddToSequence(_tween, TweenManager::Placement::Insert, time, tween);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* manager = TweenManager::Find()) {
        manager->AddCallbackToSequence(_tween, TweenManager::Placement::Append, 0.0f, std::move(callback));
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Lengthens the timeline, so the next appended step starts later.
    if (auto* manager = TweenManager::Find()) manager->AddIntervalToSequence(_tween, seconds);
    return *this;
}

}  // namespace engine
