/*
 * Keeps one table of states and hands out references into it, which stay valid until the program
 * exits. The named accessors go through Get with fixed numbers, so the name list and those numbers
 * have to change together.
 */
#include "game/ui/UnitedStates.h"

#include <string>

#include "engine/core/Errors.h"

const std::array<State, UnitedStates::kStateCount>& UnitedStates::OrderedStates() {
    static const std::array<State, kStateCount> states = [] {
        // A name's position becomes its index, from Maine at 0 to Florida at 19. Too few names
        // would still compile, leaving null pointers from which no string can be built.
        const char* const names[kStateCount] = {
            "Maine",    "Illinois",  "Utah",        "Minnesota",    "Washington", "Kansas",   "California",
            "Texas",    "Tennessee", "New York",    "South Dakota", "Georgia",    "Michigan", "Montana",
            "Virginia", "Colorado",  "Mississippi", "Arizona",      "Ohio",       "Florida",
        };
        std::array<State, kStateCount> ordered;
        for (int i = 0; i < kStateCount; ++i) ordered[static_cast<std::size_t>(i)] = State{i, names[i]};
        return ordered;
    }();
    return states;
}

int UnitedStates::Count() {
    return static_cast<int>(OrderedStates().size());
}

const State& UnitedStates::Get(std::int32_t index) {
    // Checked while still signed, since the cast below would turn -1 into a huge index.
    if (index < 0 || index >= Count()) {
        throw engine::ArgumentOutOfRangeException(
            "index", std::to_string(index) + " of " + std::to_string(Count()) + " states");
    }
    return OrderedStates()[static_cast<std::size_t>(index)];
}

// Nothing ties this number to the name: inserting an entry earlier in the list would make the
// accessors after it return the wrong states.
const State& UnitedStates::Maine() {
    return Get(0);
}
const State& UnitedStates::Illinois() {
    return Get(1);
}
const State& UnitedStates::Utah() {
    return Get(2);
}
const State& UnitedStates::Minnesota() {
    return Get(3);
}
const State& UnitedStates::Washington() {
    return Get(4);
}
const State& UnitedStates::Kansas() {
    return Get(5);
}
const State& UnitedStates::California() {
    return Get(6);
}
const State& UnitedStates::Texas() {
    return Get(7);
}
const State& UnitedStates::Tennessee() {
    return Get(8);
}
const State& UnitedStates::NewYork() {
    return Get(9);
}
const State& UnitedStates::SouthDakota() {
    return Get(10);
}
const State& UnitedStates::Georgia() {
    return Get(11);
}
const State& UnitedStates::Michigan() {
    return Get(12);
}
const State& UnitedStates::Montana() {
    return Get(13);
}
const State& UnitedStates::Virginia() {
    return Get(14);
}
const State& UnitedStates::Colorado() {
    return Get(15);
}
const State& UnitedStates::Mississippi() {
    return Get(16);
}
const State& UnitedStates::Arizona() {
    return Get(17);
}
const State& UnitedStates::Ohio() {
    return Get(18);
}
// The last place, kStateCount - 1; in a shorter table Get would throw here.
const State& UnitedStates::Florida() {
    return Get(19);
}
