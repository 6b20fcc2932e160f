#include <gtest/gtest.h>

#include "engine/platform/FrameLimiter.h"

namespace {

TEST(FrameLimiterTest, SleepsOutTheRestOfEachFramesShare) {
    engine::FrameLimiter limiter(50);               // 20 ms a frame
    EXPECT_DOUBLE_EQ(limiter.SleepTime(0.0), 0.0);  // nothing to wait for before the first frame
    limiter.FrameStarted(0.0);
    EXPECT_NEAR(limiter.SleepTime(0.005), 0.015, 1e-12);
    // Waking 1 ms late does not push the schedule: the next frame is still due at 40 ms.
    limiter.FrameStarted(0.021);
    EXPECT_NEAR(limiter.SleepTime(0.030), 0.010, 1e-12);
    // A frame that took long: no sleep, and no hurrying afterwards either.
    limiter.FrameStarted(0.040);
    EXPECT_DOUBLE_EQ(limiter.SleepTime(0.100), 0.0);
    limiter.FrameStarted(0.100);
    EXPECT_NEAR(limiter.SleepTime(0.101), 0.019, 1e-12);
}

TEST(FrameLimiterTest, NoCapNeverSleeps) {
    for (int cap : {0, -1}) {
        engine::FrameLimiter limiter(cap);
        limiter.FrameStarted(0.0);
        EXPECT_DOUBLE_EQ(limiter.SleepTime(0.0), 0.0) << cap;
    }
}

}  // namespace
