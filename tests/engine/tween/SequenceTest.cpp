// Sequences over the real frame loop: the order of their steps, endless rounds, pausing from
// a callback, killing with and without completion, and the life of their targets.

#include <gtest/gtest.h>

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
using engine::Sequence;
using engine::Transform;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;
namespace Vec3 = engine::Vec3;

class SequenceTest : public test::EngineTest {
protected:
    Transform* Make(const std::string& name) { return GameObject::Create(name)->GetTransform(); }

    // Linear easing keeps the expected positions simple fractions of the way. The name is captured
    // by value because the callback runs long after this call has returned.
    Tween Leg(Transform* target, float x, float seconds, const std::string& name) {
        return Tweens::LocalMove(target, {x, 0.0f, 0.0f}, seconds)
            .SetEase(Ease::Linear)
            .OnComplete([this, name] { journal.Mark(name); });
    }
};

TEST_F(SequenceTest, StepsRunInTimelineOrderOnTheFramesTheyFallIn) {
    Transform* guest = Make("guest");
    // The timeline is leg1 from 0 to 0.5 s, "look" at 0.5, the interval until 0.75 and leg2 until
    // 1.0. With frames of 0.25 s, every boundary falls exactly on a frame.
    Tweens::NewSequence()
        .Append(Leg(guest, 2.0f, 0.5f, "leg1"))
        .AppendCallback([this] { journal.Mark("look"); })
        .AppendInterval(0.25f)
        .Append(Leg(guest, 3.0f, 0.25f, "leg2"))
        .OnComplete([this] { journal.Mark("done"); });
    RunFrames(1, 0.25);
    EXPECT_NEAR(guest->LocalPosition().x, 1.0f, 1e-6);
    EXPECT_EQ(journal.Take(), test::Events{});
    RunFrames(1, 0.25);
    // A tween that ends exactly on the frame completes in it, and the callback at the same instant
    // runs right after it. Take also empties the journal, so each check sees only the marks made
    // since the last one.
    EXPECT_EQ(journal.Take(), (test::Events{"leg1", "look"}));
    RunFrames(1, 0.25);
    EXPECT_EQ(journal.Take(), test::Events{}) << "the interval";
    EXPECT_EQ(guest->LocalPosition().x, 2.0f);
    RunFrames(1, 0.25);
    EXPECT_EQ(journal.Take(), (test::Events{"leg2", "done"}));
    EXPECT_EQ(guest->LocalPosition().x, 3.0f);
}

TEST_F(SequenceTest, ALongFrameRunsEveryStepItPassesInOrderEachFromTheLastOnesEnd) {
    Transform* guest = Make("guest");
    std::vector<float> startsSeen;
    // Here a ends at 0.05 s, b at 0.1 and c at 1.1, so one frame of 0.3 s passes two ends and
    // stops inside c. The callback must see x at 1.0, the end of a, and not where the frame
    // finally leaves the guest.
    Tweens::NewSequence()
        .Append(Leg(guest, 1.0f, 0.05f, "a"))
        .AppendCallback([&] { startsSeen.push_back(guest->LocalPosition().x); })
        .Append(Leg(guest, 5.0f, 0.05f, "b"))
        .Append(Leg(guest, 2.0f, 1.0f, "c"));
    RunFrames(1, 0.3);
    EXPECT_EQ(journal.Take(), (test::Events{"a", "b"}));
    EXPECT_EQ(startsSeen, std::vector<float>{1.0f});
    // c has used 0.2 s of its one second on the way from 5 to 2, which gives 5 - 3 * 0.2 = 4.4.
    EXPECT_NEAR(guest->LocalPosition().x, 5.0f - 3.0f * 0.2f, 1e-5) << "c starts where b ended";
}

TEST_F(SequenceTest, JoinedTweensRunAlongsideAndTheLongestSetsTheLength) {
    // A stack entry's placement: position, rotation and scale at once.
    Transform* item = Make("item");
    item->SetLocalScale(Vector3(2.0f));
    // Joined tweens start together with the appended one, so the length is the longest of 0.15,
    // 0.15 and 0.3, not their sum. Halfway through, the move and the rotation are over and the
    // scale from 2 to 1 stands at 1.5.
    Sequence place = Tweens::NewSequence()
                         .Append(Tweens::LocalMove(item, {0.0f, 1.0f, 0.0f}, 0.15f).SetEase(Ease::Linear))
                         .Join(Tweens::LocalRotate(item, {0.0f, 90.0f, 0.0f}, 0.15f).SetEase(Ease::Linear))
                         .Join(Tweens::Scale(item, 1.0f, 0.3f).SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(place.Duration(), 0.3f);
    RunFrames(1, 0.15);
    EXPECT_NEAR(item->LocalPosition().y, 1.0f, 1e-6);
    EXPECT_NEAR(item->LocalEulerAngles().y, 90.0f, 1e-3);
    EXPECT_NEAR(item->LocalScale().x, 1.5f, 1e-5);
    RunFrames(1, 0.15);
    EXPECT_EQ(item->LocalScale(), Vec3::one);
    EXPECT_FALSE(place.IsActive());
}

TEST_F(SequenceTest, ABreathingButtonLoopsItsThreeScalesForEverFromTheirOwnStartValues) {
    Transform* button = Make("button");
    const Vector3 one = Vec3::one;
    const Vector3 big{1.025f, 1.025f, 1.0f};
    const Vector3 small{0.975f, 0.975f, 1.0f};
    // One round lasts 0.165 + 0.33 + 0.165 = 0.66 s. Each scale names its own start with From, so
    // a round does not depend on the scale the button happens to have.
    Sequence breathe =
        Tweens::NewSequence()
            .Append(Tweens::Scale(button, big, 0.165f).From(one, false).SetEase(Ease::Linear))
            .Append(Tweens::Scale(button, small, 0.33f).From(big, false).SetEase(Ease::Linear))
            .Append(Tweens::Scale(button, one, 0.165f).From(small, false).SetEase(Ease::Linear))
            .SetLoops(-1, LoopType::Restart);
    // A frame of 0.0825 s is an eighth of a round and moves the scale by 0.0125. Two frames go up
    // to 1.025, four go down to 0.975 and two return to 1.0; the ninth is already in the second
    // round.
    const std::vector<float> expected{1.0125f, 1.025f,  1.0125f, 1.0f,   0.9875f,
                                      0.975f,  0.9875f, 1.0f,    1.0125f};
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        RunFrames(1, 0.0825);
        EXPECT_NEAR(button->LocalScale().x, expected[frame], 1e-5) << "after frame " << frame + 1;
        EXPECT_NEAR(button->LocalScale().y, expected[frame], 1e-5);
        EXPECT_EQ(button->LocalScale().z, 1.0f);
    }
    RunFrames(600);  // ten more seconds at the phone's frame rate
    EXPECT_TRUE(breathe.IsActive());
    // The nine frames above took 0.7425 s, so about 10.74 s have passed: 10.74 / 0.66 is a little
    // over 16 rounds.
    EXPECT_GE(breathe.CompletedLoops(), 16);
    EXPECT_LE(button->LocalScale().x, 1.025f + 1e-6f);
    EXPECT_GE(button->LocalScale().x, 0.975f - 1e-6f);

    breathe.Kill();  // the button stops breathing: the game puts it back to unit scale itself
    button->SetLocalScale(one);
    RunFrames(5);
    EXPECT_EQ(button->LocalScale(), one);
}

TEST_F(SequenceTest, ACallbackThatPausesItsSequenceHoldsItThereEvenInALongFrame) {
    // A VIP guest stops beside a dirty bed and waits; the cleaning resumes its walk.
    Transform* guest = Make("guest");
    // Declared before it is built because the callback captures it by reference. The callback runs
    // only once the first leg ends, and by then the handle has been assigned.
    Sequence walk;
    walk =
        Tweens::NewSequence()
            .Append(Tweens::LocalMove(guest, {1.0f, 0.0f, 0.0f}, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
                walk.Pause();
            }))
            .Append(Leg(guest, 2.0f, 0.2f, "onto the bed"));
    // The first leg ends at 0.1 s, leaving 0.15 s of the frame. If the pause did not drop that
    // rest, the second leg would already have carried the guest to 1.75.
    RunFrames(1, 0.25);
    EXPECT_EQ(guest->LocalPosition().x, 1.0f);
    RunFrames(3, 0.25);
    EXPECT_EQ(guest->LocalPosition().x, 1.0f);
    walk.Play();
    RunFrames(1, 0.1);
    EXPECT_NEAR(guest->LocalPosition().x, 1.5f, 1e-5) << "the next leg starts from the resume, not before";
    RunFrames(1, 0.1);
    EXPECT_EQ(journal.Take(), test::Events{"onto the bed"});
}

TEST_F(SequenceTest, KillingWithCompletionRunsTheRestOfTheTimelineInOrder) {
    Transform* guest = Make("guest");
    // The endless loop means "gone" can never come from time running out, only from an explicit
    // completion. Each call builds a new sequence, and its first leg starts from wherever the
    // guest then stands.
    auto build = [&] {
        return Tweens::NewSequence()
            .Append(Leg(guest, 1.0f, 0.5f, "leg1"))
            .AppendCallback([this] { journal.Mark("pay"); })
            .Append(Leg(guest, 4.0f, 0.5f, "leg2"))
            .SetLoops(-1)
            .OnComplete([this] { journal.Mark("gone"); });
    };
    Sequence first = build();
    RunFrames(1, 0.25);
    // A plain Kill stops everything where it is: the guest stays halfway along leg1 at 0.5, and no
    // callback runs, not even OnComplete.
    first.Kill();
    EXPECT_EQ(journal.Take(), test::Events{});
    EXPECT_NEAR(guest->LocalPosition().x, 0.5f, 1e-6);

    Sequence second = build();
    RunFrames(1, 0.25);
    // The remaining steps run inside this call, without waiting for another frame.
    second.Complete();  // even an endless one finishes its round, then completes
    EXPECT_EQ(journal.Take(), (test::Events{"leg1", "pay", "leg2", "gone"}));
    EXPECT_EQ(guest->LocalPosition().x, 4.0f);
    EXPECT_FALSE(second.IsActive());
    // One more second is a whole round, enough for a repeat to show up in the journal.
    RunFrames(4, 0.25);
    EXPECT_EQ(journal.Take(), test::Events{});
}

TEST_F(SequenceTest, ACallbackMayCompleteOrKillItsOwnSequenceMidTimeline) {
    Transform* guest = Make("guest");
    Sequence completing;
    // Complete is called while the sequence is running its own callback. The steps after it must
    // still finish, each once, before "done", all within the same frame.
    completing = Tweens::NewSequence()
                     .Append(Leg(guest, 1.0f, 0.25f, "leg1"))
                     .AppendCallback([&] { completing.Complete(); })
                     .Append(Leg(guest, 3.0f, 1.0f, "leg2"))
                     .OnComplete([this] { journal.Mark("done"); });
    Transform* other = Make("other");
    Sequence killing;
    // The kill comes from a tween inside the sequence, at the very moment the next leg would
    // start. That leg must not begin, so x stays at 1.0 through the two seconds run below.
    killing =
        Tweens::NewSequence()
            .Append(Tweens::LocalMove(other, {1.0f, 0.0f, 0.0f}, 0.25f).OnComplete([&] { killing.Kill(); }))
            .Append(Leg(other, 3.0f, 1.0f, "never"));
    RunFrames(1, 0.25);
    EXPECT_EQ(journal.Take(), (test::Events{"leg1", "leg2", "done"}));
    EXPECT_EQ(guest->LocalPosition().x, 3.0f);
    EXPECT_FALSE(killing.IsActive());
    RunFrames(8, 0.25);
    EXPECT_EQ(other->LocalPosition().x, 1.0f);
    EXPECT_EQ(journal.Take(), test::Events{});
}

TEST_F(SequenceTest, ASequenceEndsSilentlyWhenAnObjectItMovesIsDestroyed) {
    // A shaking mill destroyed mid-shake, and a tip sequence linked to its guest.
    Transform* mill = Make("mill");
    Transform* package = Make("package");
    GameObject* guest = GameObject::Create("guest");
    Sequence shake = Tweens::NewSequence()
                         .Append(Tweens::LocalMove(mill, {0.04f, 0.0f, 0.0f}, 0.1f).SetEase(Ease::InOutSine))
                         .Append(Tweens::LocalMove(mill, {-0.04f, 0.0f, 0.0f}, 0.1f).SetEase(Ease::InOutSine))
                         .SetLoops(-1)
                         .OnComplete([this] { journal.Mark("shake done"); });
    // The package it moves is never destroyed, so only the link to the guest can end this sequence
    // early. Without the link, the jump would finish within the 120 frames below and mark "tip
    // done".
    Sequence tip = Tweens::NewSequence()
                       .Append(Tweens::Jump(package, {1.0f, 0.0f, 0.0f}, 3.0f, 1, 1.0f))
                       .SetLink(guest)
                       .OnComplete([this] { journal.Mark("tip done"); });
    RunFrames(3);
    engine::Destroy(mill->GetGameObject());
    engine::Destroy(guest);
    RunFrames(120);
    EXPECT_FALSE(shake.IsActive());
    EXPECT_FALSE(tip.IsActive());
    EXPECT_EQ(journal.Take(), test::Events{});
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SequenceTest, ASequenceRefusesStepsOnceBegunAndTweensThatCannotBelong) {
    Transform* box = Make("box");
    Sequence running = Tweens::NewSequence().Append(Tweens::LocalMove(box, Vec3::one, 1.0f));
    // One frame is enough for the sequence to begin, and from then on its steps are fixed.
    RunFrames(1);
    EXPECT_THROW(running.Append(Tweens::Scale(box, 2.0f, 1.0f)), engine::MisuseError);
    EXPECT_THROW(running.AppendCallback([] {}), engine::MisuseError);

    Sequence fresh = Tweens::NewSequence();
    // An endless tween has no end for a following step to start from, so it is refused. The
    // refusal leaves the sequence usable: the next Append on it succeeds.
    EXPECT_THROW(fresh.Append(Tweens::Scale(box, 2.0f, 1.0f).SetLoops(-1)), engine::MisuseError);
    Tween inside = Tweens::Scale(box, 2.0f, 1.0f);
    fresh.Append(inside);
    EXPECT_THROW(Tweens::NewSequence().Append(inside), engine::MisuseError);
    EXPECT_THROW(inside.SetLoops(2), engine::MisuseError) << "its timing belongs to the sequence now";

    // With no duration it is over after one frame, while the handle still refers to it. Appending
    // it is allowed, and only the interval's 0.5 s counts.
    Tween finished = Tweens::LocalMove(box, Vec3::zero, 0.0f);
    RunFrames(1);
    Sequence late = Tweens::NewSequence().Append(finished).AppendInterval(0.5f);
    EXPECT_FLOAT_EQ(late.Duration(), 0.5f) << "a tween that is over adds nothing";
}

}  // namespace
