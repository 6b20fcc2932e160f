#pragma once

// The music tracks.
enum class BGM : int {
    Shop = 0,
};
