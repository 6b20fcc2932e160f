// Single tweens over the real frame loop: eases, start values, jumps, loops, pausing, killing,
// tweens that end with their objects, and the tween turn's place in the frame.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::Transform;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;
namespace Vec3 = engine::Vec3;

// The tests here share one helper and the frame loop of the engine fixture. Time moves only
// through RunFrames, so a position can be worked out by hand from the frame count and the frame
// length.
class TweenTest : public test::EngineTest {
protected:
    // No parent is set, so the local position given here can be compared with world positions, as
    // the jump test does. The object is made in the engine, and the tests keep only the bare
    // pointer.
    Transform* Make(const std::string& name, Vector3 position = Vec3::zero) {
        Transform* transform = GameObject::Create(name)->GetTransform();
        transform->SetLocalPosition(position);
        return transform;
    }
};

// --- eases ------------------------------------------------------------------------------------

struct EaseCase {
    Ease ease;
    // A plain function pointer is enough because the lambdas in the table capture nothing. The
    // expected value is computed in double, apart from the engine's own easing code.
    double (*curve)(double);  // the textbook form of the curve
};

// GoogleTest finds this by argument-dependent lookup and prints the ease's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << engine::Easing::Name(c.ease);
}

constexpr double kPi = std::numbers::pi;

class EaseShapeTest : public TweenTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseShapeTest, AMoveFollowsItsCurveAtQuarterHalfAndThreeQuarterTime) {
    Transform* box = Make("box");
    // The move runs from 0 to 1 over one second, so x is the eased progress itself and can be
    // compared with the curve directly.
    Tweens::LocalMove(box, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(GetParam().ease);
    // Time adds up across the passes: t is the total after one, two and three quarter-second
    // frames. Quarters are exact in binary, so the frame times add no rounding error of their own.
    for (double t : {0.25, 0.5, 0.75}) {
        RunFrames(1, 0.25);
        EXPECT_NEAR(box->LocalPosition().x, GetParam().curve(t), 1e-5) << "t = " << t;
    }
    // The fourth frame reaches the full second. The check after it is exact, unlike the near
    // checks above, so a tween must land on its end value and not on a rounded result of the
    // curve.
    RunFrames(1, 0.25);
    EXPECT_EQ(box->LocalPosition().x, 1.0f) << "every curve ends exactly on the end value";
}

INSTANTIATE_TEST_SUITE_P(
    Tween, EaseShapeTest,
    ::testing::Values(EaseCase{Ease::Linear, [](double t) { return t; }},
                      EaseCase{Ease::InSine, [](double t) { return 1.0 - std::cos(t * kPi / 2.0); }},
                      EaseCase{Ease::OutSine, [](double t) { return std::sin(t * kPi / 2.0); }},
                      EaseCase{Ease::InOutSine, [](double t) { return 0.5 - std::cos(t * kPi) / 2.0; }},
                      EaseCase{Ease::InQuad, [](double t) { return t * t; }},
                      EaseCase{Ease::OutQuad, [](double t) { return 1.0 - (1.0 - t) * (1.0 - t); }},
                      EaseCase{Ease::InOutQuad,
                               [](double t) {
                                   // The halves meet at 0.5. At t = 0.25 the first gives 2 *
                                   // 0.0625 = 0.125, and at t = 0.75 the second gives 1 - 0.25 / 2
                                   // = 0.875, its mirror image.
                                   return t < 0.5 ? 2.0 * t * t : 1.0 - std::pow(2.0 - 2.0 * t, 2) / 2.0;
                               }},
                      EaseCase{Ease::InCubic, [](double t) { return t * t * t; }},
                      EaseCase{Ease::OutCubic, [](double t) { return 1.0 - std::pow(1.0 - t, 3); }},
                      EaseCase{Ease::InOutCubic, [](double t) {
                                   // The same mirrored build with cubes: 4 * 0.015625 = 0.0625 at
                                   // a quarter and 1 - 0.125 / 2 = 0.9375 at three quarters.
                                   return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(2.0 - 2.0 * t, 3) / 2.0;
                               }}));

TEST_F(TweenTest, TheLibraryDefaultEaseIsOutQuadUntilChangedAndResetRestoresIt) {
    Transform* a = Make("a");
    // No SetEase here, so the default applies. OutQuad at a quarter of the time gives 1 - 0.75 *
    // 0.75 = 0.4375, which Linear's 0.25 cannot be mistaken for.
    Tweens::LocalMove(a, {1.0f, 0.0f, 0.0f}, 1.0f);
    RunFrames(1, 0.25);
    EXPECT_NEAR(a->LocalPosition().x, 0.4375f, 1e-6);

    // The default is changed before the second tween is made, so that tween can pick it up without
    // a SetEase of its own.
    Tweens::SetDefaultEase(Ease::Linear);
    Transform* b = Make("b");
    Tweens::LocalMove(b, {1.0f, 0.0f, 0.0f}, 1.0f);
    RunFrames(1, 0.25);
    EXPECT_NEAR(b->LocalPosition().x, 0.25f, 1e-6);

    Tweens::Reset();
    EXPECT_EQ(Tweens::DefaultEase(), Ease::OutQuad);
}

// --- start values -----------------------------------------------------------------------------

TEST_F(TweenTest, StartsFromWhereTheTargetIsWhenItFirstMovesNotWhenItWasMade) {
    Transform* box = Make("box");
    // A start value read at this point would be the origin, and a quarter of the way would then be
    // x = 2.5. Read at the first step it is (6, 2, 0), which gives 6 + 4 / 4 = 7 and 2 - 2 / 4 =
    // 1.5.
    Tweens::Move(box, {10.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    box->SetPosition({6.0f, 2.0f, 0.0f});  // moved by something else before the first frame
    RunFrames(1, 0.25);
    EXPECT_NEAR(box->Position().x, 7.0f, 1e-5);
    EXPECT_NEAR(box->Position().y, 1.5f, 1e-5);
}

TEST_F(TweenTest, AScaleFromAStartValueShowsItAtOnceOrWhenItBegins) {
    // The clear panel's stamp: from 3.3 times unit scale down to unit scale, InCubic.
    Transform* stamp = Make("stamp");
    Tweens::Scale(stamp, 1.0f, 0.3f).From(3.3f).SetEase(Ease::InCubic);
    EXPECT_EQ(stamp->LocalScale(), Vector3(3.3f)) << "applied at once, before any frame";
    // Half of the 0.3 s has passed, and InCubic turns 0.5 into 0.125. The scale has therefore
    // covered an eighth of the way down: 3.3 - 2.3 * 0.125 = 3.0125.
    RunFrames(1, 0.15);
    EXPECT_NEAR(stamp->LocalScale().x, 3.3f + (1.0f - 3.3f) * 0.125f, 1e-5);
    RunFrames(1, 0.15);
    EXPECT_EQ(stamp->LocalScale(), Vec3::one);

    Transform* late = Make("late");
    // The end value differs by axis to show that the axes are blended separately: after a quarter
    // of the time x is 2 / 4 = 0.5 and z is 1 / 4 = 0.25.
    Tweens::Scale(late, {2.0f, 2.0f, 1.0f}, 1.0f).From(Vector3(0.0f), false).SetEase(Ease::Linear);
    EXPECT_EQ(late->LocalScale(), Vec3::one) << "without applyNow the start waits for the first step";
    RunFrames(1, 0.25);
    EXPECT_NEAR(late->LocalScale().x, 0.5f, 1e-6);
    EXPECT_NEAR(late->LocalScale().z, 0.25f, 1e-6);
}

// --- jumps and rotations ----------------------------------------------------------------------

struct JumpCase {
    int jumps;
    double time;
    Vector3 expected;
};

// Names a failing case by its hop count and sample time, the two inputs that tell the cases apart.
void PrintTo(const JumpCase& c, std::ostream* os) {
    *os << c.jumps << " jump(s) at " << c.time << " s";
}

class JumpTest : public TweenTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpTest, HopsOnAParabolaAboveTheStraightLine) {
    // The VIP's tip: power 3 over 1 s, Linear, from (0, 1, 0) to (4, 1, -2).
    Transform* package = Make("package", {0.0f, 1.0f, 0.0f});
    // The hop adds power * 4 * p * (1 - p) to the straight line, where p is the progress within
    // the current hop. With two hops in one second, 0.25 s is p = 0.5 of the first, so the full 3
    // is added to the base height of 1.
    Tweens::Jump(package, {4.0f, 1.0f, -2.0f}, 3.0f, GetParam().jumps, 1.0f).SetEase(Ease::Linear);
    // The cast cuts off fractions, so a case's time has to be a multiple of 0.125 s. The listed
    // times give 2, 4 and 8 frames exactly.
    RunFrames(static_cast<int>(GetParam().time / 0.125), 0.125);
    const Vector3 at = package->Position();
    EXPECT_NEAR(at.x, GetParam().expected.x, 1e-5);
    EXPECT_NEAR(at.y, GetParam().expected.y, 1e-5);
    EXPECT_NEAR(at.z, GetParam().expected.z, 1e-5);
}

// The two-hop cases use the same sample times as two of the one-hop cases. At 0.5 s one hop is at
// its top while two hops touch the line, so a wrong hop count shows up in y.
INSTANTIATE_TEST_SUITE_P(Tween, JumpTest,
                         ::testing::Values(JumpCase{1, 0.5, {2.0f, 4.0f, -1.0f}},    // the top: power above
                                           JumpCase{1, 0.25, {1.0f, 3.25f, -0.5f}},  // 3 * 4 * 1/4 * 3/4
                                           JumpCase{2, 0.5, {2.0f, 1.0f, -1.0f}},    // between two hops
                                           JumpCase{2, 0.25, {1.0f, 4.0f, -0.5f}},   // top of the first
                                           JumpCase{1, 1.0, {4.0f, 1.0f, -2.0f}}));  // landed

TEST_F(TweenTest, ALocalRotationTurnsTheShortWayToItsEulerTarget) {
    Transform* item = Make("item");
    // From 350 to 30 degrees the short way is 40 degrees forward, so halfway is 350 + 20 = 370,
    // read back as 10. Blending the plain numbers would give 190.
    item->SetLocalEulerAngles({0.0f, 350.0f, 0.0f});
    Tweens::LocalRotate(item, {0.0f, 30.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    RunFrames(2, 0.25);
    EXPECT_NEAR(item->LocalEulerAngles().y, 10.0f, 1e-3) << "through 0, not back through 180";
    RunFrames(2, 0.25);
    EXPECT_NEAR(item->LocalEulerAngles().y, 30.0f, 1e-3);
}

// --- timing, loops and pausing ----------------------------------------------------------------

TEST_F(TweenTest, AFifthOfASecondEndsOnTheTwelfthFrameAtSixtyFramesASecond) {
    Transform* money = Make("money", {0.0f, 0.0f, 5.0f});
    int frameDone = 0;
    // The callback notes the frame in which it runs. At sixty frames a second 0.2 s is 0.2 * 60 =
    // 12 frames, and a rounding shortfall in the summed time would push the end to frame 13.
    Tweens::LocalMove(money, Vec3::zero, 0.2f).SetEase(Ease::InSine).OnComplete([&] {
        frameDone = static_cast<int>(engine::Time::FrameCount());
    });
    // Running past the twelfth frame lets a late completion show as a wrong number instead of as
    // no completion.
    RunFrames(20);
    EXPECT_EQ(frameDone, 12);
    EXPECT_EQ(money->LocalPosition(), Vec3::zero);
}

struct LoopCase {
    LoopType loopType;
    // With Restart a frame that lands on a round's end shows the next round's start, so x is 0 at
    // 0.5 s. With Yoyo it is 1 there and the next round runs back. Three rounds are an odd number,
    // so both types finish on 1.
    std::vector<float> expected;  // x after each 0.25 s frame: 0.5 s rounds from 0 to 1, 3 rounds
};

void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << (c.loopType == LoopType::Restart ? "Restart" : "Yoyo");
}

class LoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, RunsItsRoundsAndCompletesOnceAfterTheLast) {
    Transform* box = Make("box");
    int completions = 0;
    Tween tween = Tweens::LocalMove(box, {1.0f, 0.0f, 0.0f}, 0.5f)
                      .SetEase(Ease::Linear)
                      .SetLoops(3, GetParam().loopType)
                      .OnComplete([&] { ++completions; });
    std::vector<float> seen;
    // The list also sets the number of frames. Three rounds of 0.5 s take six frames, and the
    // seventh shows that the value stays put and that no second completion follows.
    for (std::size_t i = 0; i < GetParam().expected.size(); ++i) {
        RunFrames(1, 0.25);
        seen.push_back(box->LocalPosition().x);
    }
    // The vectors are compared exactly, which works because 0, 0.5 and 1 have exact binary forms.
    EXPECT_EQ(seen, GetParam().expected);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
}

INSTANTIATE_TEST_SUITE_P(
    Tween, LoopTest,
    ::testing::Values(LoopCase{LoopType::Restart, {0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 1.0f, 1.0f}},
                      LoopCase{LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 1.0f}}));

TEST_F(TweenTest, AnEndlessLoopNeverCompletesAndKeepsItsRhythm) {
    Transform* box = Make("box");
    bool completed = false;
    // The 0.4 s round is deliberately no multiple of the 0.25 s frame, so time left over at the
    // end of a round has to carry into the next. If it were dropped, a round would take two frames
    // and 40 frames would give 20 rounds, not 25.
    Tween tween = Tweens::LocalMove(box, {1.0f, 0.0f, 0.0f}, 0.4f)
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, LoopType::Restart)
                      .OnComplete([&] { completed = true; });
    RunFrames(40, 0.25);  // ten seconds: 25 rounds
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(tween.CompletedLoops(), 25);
    // Ten seconds end on a round boundary, where Restart is back at the start value.
    EXPECT_NEAR(box->LocalPosition().x, 0.0f, 1e-3);
}

TEST_F(TweenTest, APausedTweenHoldsAndResumesWhereItStood) {
    Transform* guest = Make("guest");
    Tween walk = Tweens::LocalMove(guest, {4.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    RunFrames(1, 0.25);
    walk.Pause();
    EXPECT_FALSE(walk.IsPlaying());
    // These 0.75 s would finish the walk if paused time counted. The guest stays at 4 * 0.25 = 1
    // instead, and the next played frame takes it to 2.
    RunFrames(3, 0.25);
    EXPECT_NEAR(guest->LocalPosition().x, 1.0f, 1e-5);
    walk.Play();
    RunFrames(1, 0.25);
    EXPECT_NEAR(guest->LocalPosition().x, 2.0f, 1e-5);
}

TEST_F(TweenTest, ADelayWaitsBeforeTheTweenTakesItsStartValue) {
    Transform* box = Make("box");
    Tweens::LocalMove(box, {1.0f, 0.0f, 0.0f}, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    RunFrames(1, 0.25);
    // The box is moved while the delay still runs. The third frame is halfway through the 0.5 s
    // move, so a start of -1 gives x = 0, while the position at creation would have given 0.5.
    box->SetLocalPosition({-1.0f, 0.0f, 0.0f});
    RunFrames(1, 0.25);
    // The delay is used up exactly at this frame's end, so no time is left for a step.
    EXPECT_NEAR(box->LocalPosition().x, -1.0f, 1e-6);
    RunFrames(1, 0.25);
    EXPECT_NEAR(box->LocalPosition().x, 0.0f, 1e-5) << "halfway from where it was when the delay ran out";
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensUnlessTheyIgnoreIt) {
    Transform* world = Make("world");
    Transform* menu = Make("menu");
    Tweens::LocalMove(world, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    Tweens::LocalMove(menu, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).SetIgnoreTimeScale();
    RunFrames(1, 0.25);
    // From here scaled time stands still. The menu tween goes on with unscaled time and gains 2 *
    // 0.25, while the world tween keeps the 0.25 it had.
    engine::Time::SetTimeScale(0.0f);
    RunFrames(2, 0.25);
    EXPECT_NEAR(world->LocalPosition().x, 0.25f, 1e-6);
    EXPECT_NEAR(menu->LocalPosition().x, 0.75f, 1e-6);
    // Scaled time runs again, and the world tween goes on from 0.25 to 0.5 without catching up on
    // the frozen frames.
    engine::Time::SetTimeScale(1.0f);
    RunFrames(1, 0.25);
    EXPECT_NEAR(world->LocalPosition().x, 0.5f, 1e-6);
}

// --- killing ----------------------------------------------------------------------------------

TEST_F(TweenTest, KillStopsWhereItIsAndCompletingJumpsToTheEndAndCallsBack) {
    Transform* stopped = Make("stopped");
    Transform* completed = Make("completed");
    int stoppedCalls = 0;
    int completedCalls = 0;
    Tween a = Tweens::LocalMove(stopped, {4.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        ++stoppedCalls;
    });
    Tween b = Tweens::LocalMove(completed, {4.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        ++completedCalls;
    });
    RunFrames(1, 0.25);
    a.Kill();
    // Passing true finishes the tween inside this call: the checks below see the end value and the
    // callback before another frame has run.
    b.Kill(true);
    EXPECT_NEAR(stopped->LocalPosition().x, 1.0f, 1e-6);
    EXPECT_EQ(completed->LocalPosition().x, 4.0f);
    EXPECT_EQ(completedCalls, 1);

    // Two more seconds, well past the one-second duration, would expose a killed tween that still
    // moves or calls back.
    RunFrames(8, 0.25);
    b.Kill(true);  // the handle of a finished tween is inert
    // Play must not revive a killed tween, so its object stays at 1 and its callback count stays
    // at 0.
    a.Play();
    EXPECT_NEAR(stopped->LocalPosition().x, 1.0f, 1e-6);
    EXPECT_EQ(stoppedCalls, 0);
    EXPECT_EQ(completedCalls, 1);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillingATargetsTweensLeavesOtherTargetsAlone) {
    // The cashier takes a money model back while it still flies.
    Transform* model = Make("model");
    Transform* other = Make("other");
    Tweens::LocalMove(model, {1.0f, 0.0f, 0.0f}, 1.0f);
    Tweens::Scale(model, 2.0f, 1.0f);
    Tween kept = Tweens::LocalMove(other, {1.0f, 0.0f, 0.0f}, 1.0f);
    // The return value counts the tweens stopped, here the move and the scale. No frame has run
    // yet, so the model must still be at its original position and scale.
    EXPECT_EQ(Tweens::Kill(model), 2);
    EXPECT_FALSE(Tweens::IsTweening(model));
    RunFrames(2, 0.25);
    EXPECT_EQ(model->LocalPosition(), Vec3::zero);
    EXPECT_EQ(model->LocalScale(), Vec3::one);
    EXPECT_TRUE(kept.IsActive());
    // Any forward movement proves that the other tween survived. The exact distance would tie this
    // test to the default ease.
    EXPECT_GT(other->LocalPosition().x, 0.0f);
}

TEST_F(TweenTest, ACallbackThatKillsALaterTweenStopsItBeforeItMovesThisFrame) {
    Transform* first = Make("first");
    Transform* second = Make("second");
    bool secondCalledBack = false;
    // Declared before the first tween because that tween's callback captures it by reference, and
    // the real handle is assigned only afterwards. It must outlive the frames that run the
    // callback.
    Tween later;
    Tweens::LocalMove(first, {1.0f, 0.0f, 0.0f}, 0.25f).OnComplete([&] { later.Kill(); });
    later = Tweens::LocalMove(second, {1.0f, 0.0f, 0.0f}, 0.25f).OnComplete([&] { secondCalledBack = true; });
    // Both tweens last exactly one frame. They take their turns in the order they were made, so
    // the first completes and kills the second, which would otherwise have reached 1 and called
    // back in the same frame.
    RunFrames(2, 0.25);
    EXPECT_EQ(second->LocalPosition(), Vec3::zero) << "killed before its turn in the same pass";
    EXPECT_FALSE(secondCalledBack);
}

TEST_F(TweenTest, ACallbackMayStartTweensKillEverythingOrResetDuringTheTurn) {
    // The start panel's pop: 0.5 -> 1.05, then from its completion 1.05 -> 1.0.
    Transform* panel = Make("panel");
    panel->SetLocalScale(Vector3(0.5f));
    // The new tween is added while the turn is still going on. After the first frame the scale is
    // 1.05 and not yet on its way to 1.0, so a tween made in the turn waits for the next one.
    Tweens::Scale(panel, 1.05f, 0.25f).OnComplete([panel] { Tweens::Scale(panel, 1.0f, 0.25f); });
    RunFrames(1, 0.25);
    EXPECT_NEAR(panel->LocalScale().x, 1.05f, 1e-6);
    RunFrames(1, 0.25);
    EXPECT_NEAR(panel->LocalScale().x, 1.0f, 1e-6) << "the second tween moves from the next turn on";

    // A reload asked for from a completion: every other tween of the turn stops at once.
    std::vector<Transform*> boxes;
    for (int i = 0; i < 20; ++i) boxes.push_back(Make("box" + std::to_string(i)));
    // A duration of zero completes on its first turn. This tween is made before the others, so
    // KillAll runs before they have moved.
    Tweens::LocalMove(boxes[0], {1.0f, 0.0f, 0.0f}, 0.0f).OnComplete([] {
        Tweens::KillAll();
        Tweens::Reset();
    });
    for (std::size_t i = 1; i < boxes.size(); ++i) Tweens::LocalMove(boxes[i], {1.0f, 0.0f, 0.0f}, 1.0f);
    RunFrames(3);
    // Counting starts at 1 because the first box did reach its end before its callback stopped the
    // rest.
    for (std::size_t i = 1; i < boxes.size(); ++i) EXPECT_EQ(boxes[i]->LocalPosition(), Vec3::zero);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Tweens::LocalMove(boxes[1], {1.0f, 0.0f, 0.0f}, 0.25f);
    RunFrames(1, 0.25);
    EXPECT_EQ(boxes[1]->LocalPosition().x, 1.0f) << "the engine works again after the reset";
}

// --- tweens and the life of objects -----------------------------------------------------------

TEST_F(TweenTest, ATweenEndsSilentlyWithItsTargetOrItsLinkedObject) {
    Transform* item = Make("item");
    GameObject* scaler = GameObject::Create("balloon");
    float value = 0.0f;
    int callbacks = 0;
    Tween move = Tweens::LocalMove(item, {1.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++callbacks; });
    // The getter and setter work on a local variable, so there is no target object whose end could
    // stop this tween. SetLink ties it to the balloon instead.
    Tween linked = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                       .SetLink(scaler)
                       .OnComplete([&] { ++callbacks; });
    RunFrames(1, 0.25);
    engine::Destroy(item->GetGameObject());
    engine::Destroy(scaler);
    const float valueAtDestroy = value;
    // Another 1.5 s would carry both tweens past their one-second duration, so a survivor would
    // show as a callback or as a value of 1.
    RunFrames(6, 0.25);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(callbacks, 0);
    // The value may keep or slightly pass what it had at the Destroy call, but it must not arrive
    // at the end.
    EXPECT_GE(value, valueAtDestroy);
    EXPECT_LT(value, 1.0f);
    move.Kill(true);  // inert, even with its target gone
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TweenTest, ATweenMadeInUpdateMovesInThatFramesTurnBeforeLateUpdateSeesIt) {
    Transform* box = Make("box");
    auto* driver = MakeRecorded("driver", journal);
    float seenInLateUpdate = -1.0f;
    driver->onUpdate = [box](test::Recorder& self) {
        // The tween is made in the second of two frames. A LateUpdate value of 0.25 therefore
        // means that it took one full frame's step between Update and LateUpdate of the frame that
        // made it.
        if (self.updates == 2) Tweens::LocalMove(box, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    };
    driver->onLateUpdate = [&](test::Recorder&) { seenInLateUpdate = box->LocalPosition().x; };
    RunFrames(2, 0.25);
    EXPECT_NEAR(seenInLateUpdate, 0.25f, 1e-6);
}

TEST_F(TweenTest, HandlesAreInertFromTheStartAndAcrossEngines) {
    Tween none;
    // The setters return a handle even when there is no tween behind it, so a whole chain on an
    // empty handle has to pass without effect.
    none.SetEase(Ease::InCubic).SetLoops(3).Pause().Play().Kill(true);
    EXPECT_FALSE(none.IsActive());

    Transform* box = Make("box");
    Tween old = Tweens::LocalMove(box, {1.0f, 0.0f, 0.0f}, 1.0f);
    // Both tweens are the first this test makes in their engines. A handle that knew only a place
    // in a list could mistake one for the other, which the old.Kill() below would reveal.
    StartEngine({});  // a new engine, as a new scene test would
    Transform* fresh = Make("fresh");
    Tween current = Tweens::LocalMove(fresh, {1.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_FALSE(old.IsActive());
    old.Kill();
    EXPECT_TRUE(current.IsActive()) << "an old handle never names a tween of a later engine";
}

TEST_F(TweenTest, TheCapacityIsOnlyAHintAndMisuseIsRefusedLoudly) {
    // Ten tweens follow a much smaller hint, and all ten must still finish in their one frame.
    Tweens::SetCapacity(2, 1);
    std::vector<Transform*> boxes;
    for (int i = 0; i < 10; ++i) {
        boxes.push_back(Make("box" + std::to_string(i)));
        Tweens::LocalMove(boxes.back(), {1.0f, 0.0f, 0.0f}, 0.25f);
    }
    RunFrames(1, 0.25);
    for (Transform* box : boxes) EXPECT_EQ(box->LocalPosition().x, 1.0f);

    EXPECT_THROW(Tweens::Move(nullptr, Vec3::one, 1.0f), engine::MisuseError);
    Tween running = Tweens::LocalMove(boxes[0], Vec3::zero, 1.0f);
    // This frame lets the tween begin. A start value can be given before that, but afterwards From
    // throws MisuseError.
    RunFrames(1);
    EXPECT_THROW(running.From(Vec3::one), engine::MisuseError);
}

}  // namespace
