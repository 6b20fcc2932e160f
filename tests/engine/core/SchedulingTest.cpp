// Delayed calls owned by a component, calls by method name, and repeating calls.

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using test::Journal;
using test::Recorder;

// Shared base for the delayed-call and invoke tests. It turns "when did it run" into a frame
// number, so timing is checked as whole frames instead of floating-point times.
class SchedulingTest : public test::EngineTest {
protected:
    // The frame (1-based) in which `fired` first became true, or 0.
    int FrameWhen(const bool& fired, int maxFrames) {
        // One frame is run per check, so the engine stops on the very frame that set the flag.
        // Frames count from this call, not from engine start, and a flag that is already true on
        // entry still costs one frame and gives 1.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            RunFrames(1);
            if (fired) return frame;
        }
        return 0;
    }
};

// The expected frame is seconds times 60, so 0.25 s gives 15 and 2.5 s gives 150. Zero and
// negative delays both come out as frame 1.
struct DelayCase {
    float seconds;
    int expectedFrame;  // at 60 frames a second
};

// GoogleTest finds this by argument lookup and uses it to describe the parameter when a case
// fails.
void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << c.seconds << " s";
}

class DelayCallTimingTest : public SchedulingTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayCallTimingTest, FiresOnceTheGameTimeHasPassed) {
    auto* owner = MakeRecorded("owner", journal);
    // One frame passes first, so the delay is asked for between frames by an owner that is already
    // running. The next frame then counts as frame 1.
    RunFrames(1);
    bool fired = false;
    int calls = 0;
    owner->DelayCall(GetParam().seconds, [&] {
        fired = true;
        ++calls;
    });
    // The limit of 200 leaves room beyond the longest case, 150. A call that never runs gives 0,
    // which matches no row because each expects at least 1.
    EXPECT_EQ(FrameWhen(fired, 200), GetParam().expectedFrame);
    // Further frames would expose a call that stayed scheduled and ran again.
    RunFrames(100);
    EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Scheduling, DelayCallTimingTest,
                         ::testing::Values(DelayCase{0.0f, 1},  // never in the frame that started it
                                           DelayCase{-1.0f, 1}, DelayCase{0.25f, 15}, DelayCase{0.8f, 48},
                                           DelayCase{1.0f, 60}, DelayCase{2.5f, 150}));

// Ways an owner can stop its delayed call from running.
struct DropCase {
    // Also used as the GoogleTest case name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<void(Recorder&)> act;  // done half-way through the wait
    bool fires;
};

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class DelayCallOwnershipTest : public SchedulingTest, public ::testing::WithParamInterface<DropCase> {};

// The call is due 60 frames after it is asked for. The action happens at frame 30, and the 90
// frames after it run to frame 120, well past the due time, so a call that is merely late is not
// mistaken for a dropped one.
TEST_P(DelayCallOwnershipTest, BelongsToItsOwnersObject) {
    GameObject* parent = GameObject::Create("guestRoot");
    auto* owner = MakeRecorded("guest", journal);
    owner->GetTransform()->SetParent(parent->GetTransform(), false);
    RunFrames(1);
    bool fired = false;
    owner->DelayCall(1.0f, [&] { fired = true; });
    RunFrames(30);
    GetParam().act(*owner);
    RunFrames(90);
    EXPECT_EQ(fired, GetParam().fires);
}

// The call hangs on the object being active in the hierarchy, not on the component being enabled.
// Losing that state, even through a parent, drops the call at once, and nothing brings it back
// when the object is active again.
INSTANTIATE_TEST_SUITE_P(
    Scheduling, DelayCallOwnershipTest,
    ::testing::Values(
        DropCase{"LeftAlone", [](Recorder&) {}, true},
        DropCase{"ComponentDisabled", [](Recorder& r) { r.SetEnabled(false); }, true},
        DropCase{"ObjectDeactivated", [](Recorder& r) { r.GetGameObject()->SetActive(false); }, false},
        DropCase{"DeactivatedAndBackAtOnce",
                 [](Recorder& r) {
                     // No frame runs between the two switches, so the drop has to happen during
                     // deactivation itself. A check made once a frame would see an active object
                     // and let the call run.
                     r.GetGameObject()->SetActive(false);
                     r.GetGameObject()->SetActive(true);
                 },
                 false},
        DropCase{"ParentDeactivated",
                 [](Recorder& r) { r.GetTransform()->Parent()->GetGameObject()->SetActive(false); }, false},
        DropCase{"MovedUnderAnInactiveParent",
                 [](Recorder& r) {
                     GameObject* shelf = GameObject::Create("inactivePool");
                     // The shelf is switched off while still empty, so the guest becomes inactive
                     // purely through the change of parent.
                     shelf->SetActive(false);
                     r.GetTransform()->SetParent(shelf->GetTransform(), true);
                 },
                 false},
        DropCase{"ObjectDestroyed", [](Recorder& r) { engine::Destroy(r.GetGameObject()); }, false}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return info.param.name; });

// An id of 0 means nothing was scheduled. The object is then woken and run for 30 frames, far
// beyond the 6 the delay needs, which shows the call was dropped and not kept for later.
TEST_F(SchedulingTest, ADelayCallStartedOnAnInactiveObjectIsDroppedWithAWarning) {
    auto* owner = MakeRecorded("sleeper", journal);
    owner->GetGameObject()->SetActive(false);
    engine::LogCapture log;
    bool fired = false;
    EXPECT_EQ(owner->DelayCall(0.1f, [&] { fired = true; }), 0u);
    owner->GetGameObject()->SetActive(true);
    RunFrames(30);
    EXPECT_FALSE(fired);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "while its object is inactive"));
}

TEST_F(SchedulingTest, CancelledDelayCallsDoNotRunAndOthersKeepTheirOrder) {
    auto* owner = MakeRecorded("owner", journal);
    std::vector<int> order;
    owner->DelayCall(0.5f, [&] { order.push_back(2); });
    auto cancelled = owner->DelayCall(0.3f, [&] { order.push_back(99); });
    owner->DelayCall(0.2f, [&] { order.push_back(1); });
    owner->DelayCall(0.5f, [&] { order.push_back(3); });  // same time: in the order they were asked
    owner->CancelDelayCall(cancelled);
    RunFrames(60);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// Fifteen frames use up 0.25 s of the 0.5 s. The 600 frames at scale zero use none of it, so the
// remaining 0.25 s takes exactly 15 more frames once the scale is back to 1.
TEST_F(SchedulingTest, TimeScaleZeroHoldsDelayedCallsUntilTimeMovesAgain) {
    auto* owner = MakeRecorded("owner", journal);
    bool fired = false;
    owner->DelayCall(0.5f, [&] { fired = true; });
    RunFrames(15);
    engine::Time::SetTimeScale(0.0f);
    RunFrames(600);
    EXPECT_FALSE(fired) << "ten real seconds, no game time";
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(FrameWhen(fired, 60), 15);
}

TEST_F(SchedulingTest, InvokeByNameRunsTheRegisteredMethodOnce) {
    auto* owner = MakeRecorded("goal", journal);
    int afterStart = 0;
    owner->RegisterMethod("AfterStart", [&] { ++afterStart; });
    // Set before the first frame, because that is when Start runs. The method is registered
    // earlier still, since invoking an unknown name schedules nothing.
    owner->onStart = [](Recorder& self) { self.Invoke("AfterStart", 0.0f); };
    RunFrames(1);
    EXPECT_EQ(afterStart, 1) << "a zero-delay invoke from Start runs in the same frame";
    RunFrames(10);
    EXPECT_EQ(afterStart, 1);
    EXPECT_FALSE(owner->IsInvoking("AfterStart"));
}

// The first number is the wait before the first run and the second the gap between runs, which
// gives frames 60, 120 and so on. Exact frame numbers also show that the gaps do not drift.
TEST_F(SchedulingTest, InvokeRepeatingRunsEverySecondUntilCancelled) {
    auto* owner = MakeRecorded("game", journal);
    std::vector<std::int64_t> frames;
    owner->RegisterMethod("SavePermanentStore", [&] { frames.push_back(engine::Time::FrameCount()); });
    owner->InvokeRepeating("SavePermanentStore", 1.0f, 1.0f);
    EXPECT_TRUE(owner->IsInvoking("SavePermanentStore"));
    // Stopping half-way between the runs due at 300 and 360 keeps rounding at a boundary from
    // changing the count.
    RunFrames(330);  // 5.5 s
    EXPECT_EQ(frames, (std::vector<std::int64_t>{60, 120, 180, 240, 300}));
    owner->CancelInvoke("SavePermanentStore");
    EXPECT_FALSE(owner->IsInvoking("SavePermanentStore"));
    // Long enough for the runs at frames 360 and 420, had the cancel not worked.
    RunFrames(120);
    EXPECT_EQ(frames.size(), 5u);
}

// Unlike a delayed call, an invoke survives deactivation: the runs at frames 30 and 60 both happen
// on an inactive object. Only destroying the object ends it, so the runs due at 90 and 120 never
// come.
TEST_F(SchedulingTest, InvokesKeepRunningWhileTheObjectIsInactiveAndEndWithIt) {
    auto* owner = MakeRecorded("publishing", journal);
    int retries = 0;
    owner->RegisterMethod("LoadInterstitial", [&] { ++retries; });
    owner->InvokeRepeating("LoadInterstitial", 0.5f, 0.5f);
    owner->GetGameObject()->SetActive(false);
    RunFrames(60);
    EXPECT_EQ(retries, 2);
    engine::Destroy(owner->GetGameObject());
    RunFrames(60);
    EXPECT_EQ(retries, 2);
}

// One single and one repeating invoke are pending beside a delayed call, all due at frame 30. Only
// the delayed call is left to run, so the two kinds are cancelled separately.
TEST_F(SchedulingTest, CancelInvokeWithoutANameCancelsEveryInvokeButNotDelayCalls) {
    auto* owner = MakeRecorded("owner", journal);
    int a = 0, b = 0, delayed = 0;
    owner->RegisterMethod("A", [&] { ++a; });
    owner->RegisterMethod("B", [&] { ++b; });
    owner->Invoke("A", 0.5f);
    owner->InvokeRepeating("B", 0.5f, 0.5f);
    owner->DelayCall(0.5f, [&] { ++delayed; });
    owner->CancelInvoke();
    RunFrames(60);
    EXPECT_EQ(a + b, 0);
    EXPECT_EQ(delayed, 1);
}

TEST_F(SchedulingTest, InvokingAnUnknownMethodWarnsAndSchedulesNothing) {
    auto* owner = MakeRecorded("panel", journal);
    engine::LogCapture log;
    owner->Invoke("UpdateDisplay", 0.1f);
    EXPECT_FALSE(owner->IsInvoking("UpdateDisplay"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has no method named 'UpdateDisplay'"));
}

// Both calls fall due in the same frame and the throwing one was asked for first. The second can
// only run if the exception is caught around the single call and not around the whole batch.
TEST_F(SchedulingTest, AThrowingDelayedCallIsLoggedAndTheNextStillRuns) {
    auto* owner = MakeRecorded("guest", journal);
    engine::LogCapture log;
    bool second = false;
    owner->DelayCall(0.1f, [] { throw std::runtime_error("no bed"); });
    owner->DelayCall(0.1f, [&] { second = true; });
    RunFrames(10);
    EXPECT_TRUE(second);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "on 'guest' threw in a delayed call: no bed"));
}

TEST_F(SchedulingTest, ACallScheduledFromADelayedCallWaitsForTheNextFrame) {
    auto* owner = MakeRecorded("chain", journal);
    std::vector<std::int64_t> frames;
    // Held in a std::function so that the lambda can refer to itself by name, which a plain auto
    // lambda cannot do.
    std::function<void()> step = [&] {
        frames.push_back(engine::Time::FrameCount());
        if (frames.size() < 3) owner->DelayCall(0.0f, step);
    };
    owner->DelayCall(0.0f, step);
    // Two frames more than the chain needs, so a fourth link would show. If a zero delay ran at
    // once, all three entries would be frame 1.
    RunFrames(5);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 3}));
}

}  // namespace
