#pragma once

#include <string>

// The music tracks.
enum class BGM : int {
    Shop = 0,
};

// The track's name as the logs print it; a value outside the list prints as its number.
std::string ToString(BGM key);
