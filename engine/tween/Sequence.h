#pragma once

#include <functional>
#include <utility>

#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens, callbacks and pauses that plays as one tween. Built at once, before it
// first advances (appending to a sequence that has begun is a programming error):
//   auto breathe = Tweens::NewSequence();
//   breathe.Append(Tweens::Scale(t, {1.025f, 1.025f, 1}, 0.165f).From(Vec3::one, false))
//       .Append(...).SetLoops(-1, LoopType::Restart);
// Tweens handed to a sequence belong to it: they are driven by its timeline, pause with it and
// die with it. A looping sequence replays every round the same motion from the start values
// its tweens took the first time, and runs its callbacks again each round.
class Sequence {
public:
    Sequence() = default;

    // At the end of the timeline so far.
    Sequence& Append(Tween tween);
    // Alongside the last appended (or joined) tween.
    Sequence& Join(Tween tween);
    // At `time` seconds from the start of the timeline.
    Sequence& Insert(float time, Tween tween);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& AppendInterval(float seconds);

    Sequence& SetLoops(int loops, LoopType loopType = LoopType::Restart) {
        _tween.SetLoops(loops, loopType);
        return *this;
    }
    Sequence& SetDelay(float seconds) {
        _tween.SetDelay(seconds);
        return *this;
    }
    Sequence& SetLink(GameObject* gameObject) {
        _tween.SetLink(gameObject);
        return *this;
    }
    Sequence& SetIgnoreTimeScale(bool ignore = true) {
        _tween.SetIgnoreTimeScale(ignore);
        return *this;
    }
    Sequence& OnComplete(std::function<void()> action) {
        _tween.OnComplete(std::move(action));
        return *this;
    }
    Sequence& Play() {
        _tween.Play();
        return *this;
    }
    Sequence& Pause() {
        _tween.Pause();
        return *this;
    }
    void Kill(bool complete = false) { _tween.Kill(complete); }
    void Complete() { _tween.Kill(true); }

    bool IsActive() const { return _tween.IsActive(); }
    bool IsPlaying() const { return _tween.IsPlaying(); }
    // The length of one round of the timeline.
    float Duration() const { return _tween.Duration(); }
    float Elapsed() const { return _tween.Elapsed(); }
    int CompletedLoops() const { return _tween.CompletedLoops(); }

    // The sequence as a plain tween handle (to keep in a Tween field, kill or pause).
    operator Tween() const { return _tween; }
    explicit operator bool() const { return IsActive(); }

private:
    friend class TweenManager;
    explicit Sequence(Tween tween) : _tween(tween) {}

    Tween _tween;
};

}  // namespace engine
