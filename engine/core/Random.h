#pragma once

#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

// The game's one random generator. The mapping from raw bits to ranges is our own, not the
// standard library's distributions, so a seed gives the same game on every compiler.
class Random {
public:
    static void InitState(std::uint32_t seed);
    // An integer in [minInclusive, maxExclusive); min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float Value();
    // A point inside (or on) the unit circle, uniformly over its area.
    static Vector2 InsideUnitCircle();

private:
    static std::uint32_t NextBits();
    static std::mt19937& Generator();
};

}  // namespace engine
