#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class Transform;

// The tween engine of the running engine. Its subsystem is added on first use, and advances
// every tween in game time after every Update (before the delayed calls), so a time scale of 0
// holds them still. A target that is destroyed takes its tweens with it, silently.
//
// A target of none is a broken contract (MisuseError); a negative duration is
// taken as 0.
class Tweens {
public:
    // World position.
    static Tween Move(Transform* target, const Vector3& end, float duration);
    static Tween LocalMove(Transform* target, const Vector3& end, float duration);
    // To `end` (world) in `jumps` hops of `power` height above the straight line: x, y and z
    // follow the ease along the line while each hop adds a parabola over its share of the
    // time.
    static Tween Jump(Transform* target, const Vector3& end, float power, int jumps, float duration);
    // Local scale.
    static Tween Scale(Transform* target, const Vector3& end, float duration);
    static Tween Scale(Transform* target, float end, float duration);
    // Local rotation to Euler angles (degrees), the short way round.
    static Tween LocalRotate(Transform* target, const Vector3& endEulerDegrees, float duration);
    static Tween Rotate(Transform* target, const Vector3& endEulerDegrees, float duration);
    // Any float, read once when the tween begins and written every step.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
    static Sequence NewSequence();

    // Kills every tween working on `target` (also those inside sequences); returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    // Running or paused tweens (sequences count as one each, their tweens too).
    static int ActiveCount();

    // Prepares the tween engine with its default options (ease OutQuad).
    static void Init();
    // How many tweeners and sequences to make room for in advance. Only a hint: more are made
    // when more are asked for.
    static void SetCapacity(int tweeners, int sequences);
    // Kills every tween without completing, frees the pools and restores the default options.
    static void Reset();

    static Ease DefaultEase();
    static void SetDefaultEase(Ease ease);
};

}  // namespace engine
