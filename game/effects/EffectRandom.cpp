#include "game/effects/EffectRandom.h"

#include <algorithm>
#include <random>

#include "engine/core/ProcessState.h"

namespace {

constexpr std::uint32_t kFreshSeed = 20261u;

std::mt19937& Generator() {
    static std::mt19937 generator(kFreshSeed);
    return generator;
}

// Every draw moves it on, so only the reset is of use to the tests.
[[maybe_unused]] const bool kRegistered =
    engine::ProcessState::Register({"EffectRandom", engine::ProcessState::Kind::Quiet, nullptr,
                                    [] { EffectRandom::InitState(kFreshSeed); }});

}  // namespace

void EffectRandom::InitState(std::uint32_t seed) {
    Generator().seed(seed);
}

float EffectRandom::Range(float minInclusive, float maxInclusive) {
    // Our own mapping from bits to the range, so a seed gives the same looks on every compiler.
    const double t = static_cast<double>(Generator()()) / 4294967295.0;
    const float value = minInclusive + (maxInclusive - minInclusive) * static_cast<float>(t);
    return std::clamp(value, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

engine::Vector2 EffectRandom::InsideUnitCircle() {
    for (;;) {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}
