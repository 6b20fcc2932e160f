#pragma once

#include <functional>

namespace engine {
class Component;
}

// Small services every part of the game leans on.
class Helper {
public:
    // Runs `action` once after `seconds` of game time, on a timer that belongs to `owner`: if the
    // owner's object is deactivated or destroyed first, the action never runs.
    static void DelayCall(engine::Component& owner, float seconds, std::function<void()> action);

    // Kills every running tween and resets the tween engine, then loads the active scene again.
    // The next stage starts this way.
    static void Reload();

    // Eases from `from` towards `to`: the distance left shrinks by the fraction `coefficient`
    // every `baseTime` seconds, so after `time` seconds it is to + (from - to) * w with
    // w = (1 - coefficient) ^ (time / baseTime), the coefficient and w both kept within [0, 1].
    static float Gradually(float time, float coefficient, float baseTime, float from, float to);
};
