#pragma once

#include <array>
#include <cstdint>

#include "game/ui/State.h"

// The fixed order of the states the stages stand for: stage index i is the state at i.
class UnitedStates {
public:
    static constexpr int kStateCount = 20;

    static const State& Maine();
    static const State& Illinois();
    static const State& Utah();
    static const State& Minnesota();
    static const State& Washington();
    static const State& Kansas();
    static const State& California();
    static const State& Texas();
    static const State& Tennessee();
    static const State& NewYork();
    static const State& SouthDakota();
    static const State& Georgia();
    static const State& Michigan();
    static const State& Montana();
    static const State& Virginia();
    static const State& Colorado();
    static const State& Mississippi();
    static const State& Arizona();
    static const State& Ohio();
    static const State& Florida();

    // All of them in order, each with its index set to its place; built on first use.
    static const std::array<State, kStateCount>& OrderedStates();
    static int Count();
    // The state at `index`; outside 0 .. Count() - 1 an out-of-range error naming "index".
    static const State& Get(std::int32_t index);
};
