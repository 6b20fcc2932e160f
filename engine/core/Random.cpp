#include "engine/core/Random.h"

#include <algorithm>

#include "engine/core/ProcessState.h"

namespace engine {
namespace {

constexpr std::uint32_t kFreshSeed = 1u;

// Every draw moves the generator on, so only the reset is of use here.
[[maybe_unused]] const bool kRegistered = ProcessState::Register(
    {"Random", ProcessState::Kind::Quiet, nullptr, [] { Random::InitState(kFreshSeed); }});

}  // namespace

std::mt19937& Random::Generator() {
    static std::mt19937 generator(kFreshSeed);
    return generator;
}

std::uint32_t Random::NextBits() {
    return static_cast<std::uint32_t>(Generator()());
}

void Random::InitState(std::uint32_t seed) {
    Generator().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely whatever the span.
    std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t bits;
    do {
        bits = NextBits();
    } while (bits >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(bits % span));
}

float Random::Value() {
    return static_cast<float>(static_cast<double>(NextBits()) / 4294967295.0);
}

float Random::Range(float minInclusive, float maxInclusive) {
    float t = Value();
    float value = minInclusive + (maxInclusive - minInclusive) * t;
    // Guard the ends against rounding so the range stays closed as promised.
    if (minInclusive <= maxInclusive) return std::clamp(value, minInclusive, maxInclusive);
    return std::clamp(value, maxInclusive, minInclusive);
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        float x = Range(-1.0f, 1.0f);
        float y = Range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

}  // namespace engine
