#pragma once

#include <string>

// The sound effects. Each has an effect channel of its own, at the position of its value.
enum class SE : int {
    Walk = 0,
    KickScooter = 1,
    Bike = 2,
    Pop = 3,
    Goal = 4,
    Build = 5,
    GradeUp = 6,
    BuildGarden = 7,
    Flour = 8,
    Donuts = 9,
    ClearGame = 10,
    FactoryShop = 11,
};

// How many effects (and effect channels) there are.
inline constexpr int SECount = 12;

// The effect's name as the logs print it; a value outside the list prints as its number.
std::string ToString(SE key);
