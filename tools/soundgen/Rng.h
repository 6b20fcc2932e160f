#pragma once

#include <cstdint>

namespace soundgen {

// A small fixed-seed generator (SplitMix64). The standard library's distributions differ between
// library vendors, so every random number the sounds use comes from here: the same seed gives the
// same bytes on every machine that builds the tool.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double low, double high) { return low + (high - low) * Uniform(); }
    // White noise in [-1, 1).
    double Noise() { return 2.0 * Uniform() - 1.0; }

private:
    std::uint64_t _state;
};

}  // namespace soundgen
