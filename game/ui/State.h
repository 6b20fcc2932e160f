#pragma once

#include <cstdint>
#include <string>

// One state of the map that a stage stands for: its place in UnitedStates' order and its name.
struct State {
    std::int32_t index = 0;
    std::string name;
};
