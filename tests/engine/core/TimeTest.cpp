// Game time, the fixed step, the time scale, the long-frame clamp and real time.

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/EngineTest.h"

namespace {

using engine::Time;
using test::Journal;

class TimeTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // These tests read the recorder's counters and last values, so the journal is narrowed to
        // keep long runs from filling it.
        journal.SetOnly({"none"});
    }
};

// The expected count is the game time that passed divided by the 0.02 s step: 60 frames of 1/60 s
// make 1 s, so 50 steps.
struct StepCase {
    double frameStep;
    int frames;
    int expectedFixedSteps;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.frames << " frames of " << c.frameStep << " s";
}

class FixedStepTest : public TimeTest, public ::testing::WithParamInterface<StepCase> {};

// Time left over from one frame carries into the next. At 1/60 s the first frame is too short for
// a step, and the second brings the total to 0.033 s and runs one.
TEST_P(FixedStepTest, RunsAsManyPhysicsStepsAsGameTimeAsks) {
    auto* recorder = MakeRecorded("body", journal);
    RunFrames(GetParam().frames, GetParam().frameStep);
    EXPECT_EQ(recorder->fixedUpdates, GetParam().expectedFixedSteps);
    EXPECT_FLOAT_EQ(recorder->lastFixedDeltaTime, 0.02f) << "the step inside FixedUpdate is the fixed step";
}

// In the last row three frames of 2 s count as 1/3 s each, so 1 s of game time gives 50 steps and
// not 300.
INSTANTIATE_TEST_SUITE_P(Time, FixedStepTest,
                         ::testing::Values(StepCase{1.0 / 60.0, 60, 50},  // phone frame rate
                                           StepCase{1.0 / 30.0, 30, 50},  // slow phone
                                           StepCase{0.02, 10, 10},        // one step a frame
                                           StepCase{0.005, 40, 10},  // fast desktop: most frames step none
                                           StepCase{2.0, 3, 50}));   // each long frame clamped to 1/3 s

TEST_F(TimeTest, ALongFrameIsClampedButRealTimeIsNot) {
    auto* recorder = MakeRecorded("r", journal);
    RunFrames(1, 5.0);  // the app came back from the background
    EXPECT_FLOAT_EQ(recorder->lastDeltaTime, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::GameTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 5.0f);
}

// The 30 normal and 120 stopped frames make 150 updates and 150 / 60 = 2.5 s of real time, while
// game time and the physics count stay where they were.
TEST_F(TimeTest, TimeScaleZeroStandsGameTimeStillWhileFramesAndRealTimeGoOn) {
    auto* recorder = MakeRecorded("r", journal);
    RunFrames(30);
    const float before = Time::GameTime();
    const int fixedBefore = recorder->fixedUpdates;
    Time::SetTimeScale(0.0f);
    RunFrames(120);
    EXPECT_FLOAT_EQ(Time::GameTime(), before);
    EXPECT_EQ(recorder->fixedUpdates, fixedBefore) << "no physics steps";
    EXPECT_EQ(recorder->updates, 150) << "Update still runs, with a zero step";
    EXPECT_FLOAT_EQ(recorder->lastDeltaTime, 0.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), static_cast<float>(kFrame));
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 2.5f, 1e-4);
    EXPECT_EQ(Time::FrameCount(), 150);
}

// Each 1/60 s frame counts double, so 60 frames give 2 s of game time and 2 / 0.02 = 100 physics
// steps. The physics step keeps its length and simply runs more often.
TEST_F(TimeTest, TimeScaleTwoRunsTheGameTwiceAsFast) {
    auto* recorder = MakeRecorded("r", journal);
    Time::SetTimeScale(2.0f);
    RunFrames(60);
    EXPECT_NEAR(Time::GameTime(), 2.0f, 1e-4);
    EXPECT_EQ(recorder->fixedUpdates, 100);
    EXPECT_NEAR(recorder->lastDeltaTime, 2.0f / 60.0f, 1e-6);
}

TEST_F(TimeTest, NegativeTimeScaleAndNonPositiveFixedStepAreRefused) {
    engine::LogCapture log;
    Time::SetTimeScale(-1.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Time::SetFixedDeltaTime(0.0f);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

TEST_F(TimeTest, TheSameSeedAndStepsGiveTheSameRunToTheBit) {
    // Two identical runs of a little simulation that uses time and random numbers.
    auto run = [this] {
        engine::EngineSettings settings;
        settings.seed = 42;
        // Starting again with the same seed resets both the clock and the random numbers, so the
        // second run owes nothing to the first.
        StartEngine(settings);
        auto* recorder = MakeRecorded("walker", journal);
        engine::Vector3 position{0.0f};
        // The callback writes to a local of this lambda, so all the frames have to run before it
        // returns.
        recorder->onUpdate = [&position](test::Recorder&) {
            engine::Vector2 step = engine::Random::InsideUnitCircle();
            position += engine::Vector3(step.x, 0.0f, step.y) * Time::DeltaTime();
        };
        RunFrames(600);
        return position;
    };
    engine::Vector3 first = run();
    engine::Vector3 second = run();
    // Compares the bytes, because even a difference in the last bit, or between 0 and -0, means
    // the runs parted.
    EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);
}

}  // namespace
