// The comparison the game uses to tell whether a watched value really changed.

#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace {

TEST(MathTest, ApproximatelyAllowsAMillionthOfTheLargerValue) {
    struct Case {
        float a;
        float b;
        bool equal;
    };
    const Case cases[] = {
        {1.0f, 1.0f, true},         {1.0f, 1.0f + 1e-7f, true},  // rounding
        {1.0f, 1.00001f, false},                                 // ten millionths: a real change
        {1e6f, 1e6f + 0.5f, true},                               // a millionth of a million is 1
        {1e6f, 1e6f + 2.0f, false}, {-3.0f, 3.0f, false},
        {0.0f, 0.0f, true},         {0.0f, 1e-30f, false},  // near 0 only the tiny floor is allowed
        {25.0f, 16.0f, false},                              // a walk speed squared against another
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(engine::Approximately(c.b, c.a), c.equal) << "either way round";
    }
}

}  // namespace
