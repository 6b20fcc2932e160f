#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Easing.h"

namespace engine {

class GameObject;
class Object;

// How a looping tween starts its next round: from its beginning again, or back the way it came.
// Sequences always restart.
enum class LoopType { Restart, Yoyo };

// A handle to one running tween (a move, a jump, a scale, a rotation, a value, or a sequence
// seen as one tween). Handles are cheap to copy and stay safe to use for ever: once the tween
// has finished or been killed, every call on its handle does nothing and the queries read
// "not active". A default-made handle is such an inert handle.
//
// Tweens are made through Tweens (Tweens.h) and set up by chaining:
//   Tweens::LocalMove(item, Vec3::zero, 0.2f).SetEase(Ease::InSine).SetLink(item->GetGameObject())
//       .OnComplete([item] { item->GetGameObject()->SetActive(false); });
// Every tween plays from the next tween turn of the frame, and takes its start value from its
// target when it first advances, unless From gave one.
class Tween {
public:
    Tween() = default;

    // The curve; new tweens take the library default (Tweens::DefaultEase, OutQuad).
    Tween& SetEase(Ease ease);
    // `loops` rounds in all (0 is taken as 1); -1 loops for ever.
    Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    // Waits this long (game time) before it begins.
    Tween& SetDelay(float seconds);
    // Ties the tween to the object's life: once the object is destroyed the tween stops, without
    // calling back.
    Tween& SetLink(GameObject* gameObject);
    // The object the tween works on, for Tweens::Kill(target); transform tweens have their
    // transform already. The tween also ends with its target.
    Tween& SetTarget(Object* target);
    // Runs on the frame's unscaled step, so it moves while the time scale is 0.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    // Runs once when the tween reaches its end (or is killed with completion). Inside a
    // sequence, it runs each time the sequence passes the tween's end.
    Tween& OnComplete(std::function<void()> action);
    // The value to start from instead of the target's own. With `applyNow` the target takes it
    // at once; without, when the tween begins (inside a sequence: when the sequence reaches
    // it). Rotations take Euler angles in degrees.
    Tween& From(const Vector3& start, bool applyNow = true);
    Tween& From(float start, bool applyNow = true);

    Tween& Pause();
    Tween& Play();
    // Stops the tween. With `complete` the target first jumps to the end values and the
    // completion callback runs (a sequence runs through the rest of its timeline).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    // Still running or paused: neither finished nor killed.
    bool IsActive() const;
    // Active and not paused (a tween inside a sequence plays when its sequence does).
    bool IsPlaying() const;
    // The length of one round, without delay or loops.
    float Duration() const;
    // Seconds played of the current round (a sequence's position in its timeline).
    float Elapsed() const;
    int CompletedLoops() const;

    explicit operator bool() const { return IsActive(); }
    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class TweenManager;
    friend class Sequence;
    Tween(std::uint32_t slot, std::uint64_t id) : _slot(slot), _id(id) {}

    std::uint32_t _slot = 0;
    std::uint64_t _id = 0;  // 0: inert
};

}  // namespace engine
