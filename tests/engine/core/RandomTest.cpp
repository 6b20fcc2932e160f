// The game's random numbers: a seed replays the same game, and every draw stays in its range.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <vector>

#include "tests/support/EngineTest.h"

namespace {

using engine::Random;
using engine::Vector2;

// A mix of every kind of draw, as the game makes them, flattened to floats.
std::vector<float> Draws(int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::Range(-5.0f, 5.0f));
        out.push_back(Random::Value());
        Vector2 point = Random::InsideUnitCircle();
        out.push_back(point.x);
        out.push_back(point.y);
    }
    return out;
}

TEST(RandomTest, ASeedGivesTheSameSequenceAndReseedingStartsItAgain) {
    Random::InitState(42);
    const std::vector<float> first = Draws(200);
    Random::InitState(42);
    EXPECT_EQ(Draws(200), first);

    // Half-way through, a reseed starts from the top, not from where it was.
    Random::InitState(42);
    Draws(50);
    Random::InitState(42);
    EXPECT_EQ(Draws(200), first);

    Random::InitState(43);
    EXPECT_NE(Draws(200), first);
    Random::InitState(0);
    const std::vector<float> zero = Draws(200);
    EXPECT_NE(zero, first);
    Random::InitState(0);
    EXPECT_EQ(Draws(200), zero);
}

// The numbers of a seed are part of the game: a seed shared between players, or a bug report's
// seed, must give the same draws on every machine and compiler, and after any rewrite.
TEST(RandomTest, TheDrawsOfASeedNeverChange) {
    Random::InitState(1);
    std::vector<int> rooms;
    for (int i = 0; i < 6; ++i) rooms.push_back(Random::Range(0, 100));
    EXPECT_EQ(rooms, (std::vector<int>{45, 39, 24, 68, 63, 13}));
    EXPECT_FLOAT_EQ(Random::Value(), 0.30233258f);
    EXPECT_FLOAT_EQ(Random::Range(-2.0f, 2.0f), 1.99616218f);
}

class RandomEngineTest : public test::EngineTest {};

TEST_F(RandomEngineTest, TheEngineSeedsTheGenerator) {
    for (std::uint32_t seed : {1u, 7u, 4294967295u}) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        const std::vector<float> expected = Draws(20);

        Random::InitState(seed + 1);
        Draws(3);
        engine::EngineSettings settings;
        settings.seed = seed;
        StartEngine(settings);
        EXPECT_EQ(Draws(20), expected);

        // A second run with the same seed, after the first played on, is the same game again.
        RunFrames(3);
        Draws(5);
        StartEngine(settings);
        EXPECT_EQ(Draws(20), expected);
    }
}

struct IntRange {
    int min, max;
};

TEST(RandomTest, IntegerRangesIncludeMinAndExcludeMax) {
    Random::InitState(5);
    for (const IntRange r :
         {IntRange{0, 1}, IntRange{0, 2}, IntRange{3, 8}, IntRange{-4, 3}, IntRange{-10, -7}}) {
        SCOPED_TRACE(::testing::Message() << "[" << r.min << ", " << r.max << ")");
        std::map<int, int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int value = Random::Range(r.min, r.max);
            ASSERT_GE(value, r.min);
            ASSERT_LT(value, r.max);
            ++seen[value];
        }
        EXPECT_EQ(static_cast<int>(seen.size()), r.max - r.min) << "every value comes up";
    }
    // Spans as wide as an int allows do not overflow.
    for (const IntRange r : {IntRange{INT_MIN, INT_MAX}, IntRange{INT_MIN, 0}, IntRange{-1, INT_MAX}}) {
        SCOPED_TRACE(::testing::Message() << "[" << r.min << ", " << r.max << ")");
        bool belowMiddle = false, aboveMiddle = false;
        const long long middle = (static_cast<long long>(r.min) + r.max) / 2;
        for (int i = 0; i < 200; ++i) {
            const int value = Random::Range(r.min, r.max);
            ASSERT_GE(value, r.min);
            ASSERT_LT(value, r.max);
            (value < middle ? belowMiddle : aboveMiddle) = true;
        }
        EXPECT_TRUE(belowMiddle && aboveMiddle);
    }
}

TEST(RandomTest, IntegerValuesComeUpEquallyOften) {
    // Which room a guest asks for: a lopsided mapping would fill some rooms first.
    Random::InitState(11);
    constexpr int kRooms = 6;
    constexpr int kDraws = 60000;
    std::map<int, int> counts;
    for (int i = 0; i < kDraws; ++i) ++counts[Random::Range(0, kRooms)];
    for (const auto& [room, count] : counts) {
        EXPECT_NEAR(count, kDraws / kRooms, kDraws / kRooms / 10) << "room " << room;
    }
}

TEST(RandomTest, AnEmptyOrInvertedIntegerRangeGivesItsMin) {
    Random::InitState(5);
    for (const IntRange r : {IntRange{5, 5}, IntRange{5, 2}, IntRange{0, -1}, IntRange{INT_MAX, INT_MIN}}) {
        for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(r.min, r.max), r.min);
    }
}

TEST(RandomTest, FloatDrawsStayInTheirClosedRangeAndSpreadOverIt) {
    Random::InitState(9);
    struct FloatRange {
        float min, max;
    };
    for (const FloatRange r : {FloatRange{0.0f, 1.0f}, FloatRange{-5.0f, 5.0f}, FloatRange{2.5f, 2.75f},
                               FloatRange{-1e6f, 1e6f}, FloatRange{3.0f, 3.0f}}) {
        SCOPED_TRACE(::testing::Message() << "[" << r.min << ", " << r.max << "]");
        float low = r.max, high = r.min;
        for (int i = 0; i < 5000; ++i) {
            const float value = Random::Range(r.min, r.max);
            ASSERT_GE(value, r.min);
            ASSERT_LE(value, r.max);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        const float width = r.max - r.min;
        EXPECT_LE(low, r.min + 0.01f * width);
        EXPECT_GE(high, r.max - 0.01f * width);
    }

    float low = 1.0f, high = 0.0f;
    double sum = 0.0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const float value = Random::Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        low = std::min(low, value);
        high = std::max(high, value);
        sum += value;
    }
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST(RandomTest, InsideUnitCircleCoversTheDiscEvenly) {
    Random::InitState(3);
    constexpr int kDraws = 20000;
    int innerHalf = 0;
    int quadrants[4] = {0, 0, 0, 0};
    float farthest = 0.0f;
    for (int i = 0; i < kDraws; ++i) {
        const Vector2 point = Random::InsideUnitCircle();
        const float length = glm::length(point);
        ASSERT_LE(length, 1.0f + 1e-6f);
        farthest = std::max(farthest, length);
        innerHalf += length < 0.5f ? 1 : 0;
        ++quadrants[(point.x < 0 ? 1 : 0) + (point.y < 0 ? 2 : 0)];
    }
    EXPECT_GT(farthest, 0.99f);
    // Even over the area: a quarter of the points lie within half the radius (not half of them,
    // as an even spread of the distance would give).
    EXPECT_NEAR(static_cast<double>(innerHalf) / kDraws, 0.25, 0.02);
    for (int count : quadrants) EXPECT_NEAR(count, kDraws / 4, kDraws / 40);
}

}  // namespace
