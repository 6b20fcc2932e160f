// Clip animation: the play position in normalised time under speed and wrap mode, and the
// pose of the animated parts at chosen game times.

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/ClipAnimation.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::AnimationClip;
using engine::ClipAnimation;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using Property = AnimationClip::Property;

// Every test gets a fresh mill with the clip attached, moves game time with RunFrames and then
// reads the transforms the clip has posed. The pointers below are set in SetUp and refer to
// objects of the running engine.
class ClipAnimationTest : public test::EngineTest {
protected:
    // A mill: its sails turn a full circle per clip while its hopper bobs up and back down.
    void SetUp() override {
        test::EngineTest::SetUp();
        clip = std::make_shared<AnimationClip>();
        // The length is in seconds while key times are fractions of the clip, so the key at 0.5
        // falls at 1 s of play at speed 1.
        clip->length = 2.0f;
        clip->AddKey("Sails", Property::LocalEulerAngles, 0.0f, {0.0f, 0.0f, 0.0f});
        clip->AddKey("Sails", Property::LocalEulerAngles, 1.0f, {0.0f, 0.0f, 360.0f});
        // These keys are added out of time order. The expected heights hold only if the clip sorts
        // them to 0, 0.5 and 1.
        clip->AddKey("Body/Hopper", Property::LocalPosition, 1.0f, {0.0f, 0.0f, 0.0f});
        clip->AddKey("Body/Hopper", Property::LocalPosition, 0.0f, {0.0f, 0.0f, 0.0f});
        clip->AddKey("Body/Hopper", Property::LocalPosition, 0.5f, {0.0f, 1.0f, 0.0f});

        GameObject* mill = GameObject::Create("mill");
        sails = GameObject::Create("Sails")->GetTransform();
        // The clip finds its parts by name path below the object carrying the ClipAnimation, so
        // object names and parents must match "Sails" and "Body/Hopper" exactly.
        sails->SetParent(mill->GetTransform(), false);
        Transform* body = GameObject::Create("Body")->GetTransform();
        body->SetParent(mill->GetTransform(), false);
        hopper = GameObject::Create("Hopper")->GetTransform();
        hopper->SetParent(body, false);
        animation = mill->AddComponent<ClipAnimation>();
        // Play is not called and no wrap mode is set here: the tests rely on the clip running by
        // itself and looping by default.
        animation->clip = clip;
    }

    std::shared_ptr<AnimationClip> clip;
    Transform* sails = nullptr;
    Transform* hopper = nullptr;
    ClipAnimation* animation = nullptr;
};

struct ClipCase {
    ClipAnimation::WrapMode wrapMode;
    int frames;  // of 0.25 s, at speed 2 on a 2 s clip: a quarter of the clip a frame
    float normalizedTime;
    // The height climbs from 0 to 1 over the first half and falls back over the second, so 0.25
    // and 0.75 both give 0.5.
    float hopperHeight;
    bool playing;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case, so it
// has to stay in the namespace of ClipCase.
void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << (c.wrapMode == ClipAnimation::WrapMode::Loop ? "loop" : "once") << " after " << c.frames
        << " frames";
}

class ClipTimeTest : public ClipAnimationTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipTimeTest, PlaysAtItsSpeedAndWrapsOrStopsAtTheEnd) {
    animation->wrapMode = GetParam().wrapMode;
    animation->SetSpeed(2.0f);
    RunFrames(GetParam().frames, 0.25);
    EXPECT_NEAR(animation->NormalizedTime(), GetParam().normalizedTime, 1e-5);
    EXPECT_NEAR(hopper->LocalPosition().y, GetParam().hopperHeight, 1e-5);
    EXPECT_EQ(animation->IsPlaying(), GetParam().playing);
}

// Each frame adds 0.25 * 2 / 2 = 0.25. Seven looping frames make 1.75, which wraps to 0.75, and
// four land on the end, which must read as 0 and not 1. Six frames in Once mode would make 1.5 but
// are held at 1, with playing turned off.
INSTANTIATE_TEST_SUITE_P(Clip, ClipTimeTest,
                         ::testing::Values(ClipCase{ClipAnimation::WrapMode::Loop, 1, 0.25f, 0.5f, true},
                                           ClipCase{ClipAnimation::WrapMode::Loop, 2, 0.5f, 1.0f, true},
                                           ClipCase{ClipAnimation::WrapMode::Loop, 4, 0.0f, 0.0f, true},
                                           ClipCase{ClipAnimation::WrapMode::Loop, 7, 0.75f, 0.5f, true},
                                           ClipCase{ClipAnimation::WrapMode::Once, 3, 0.75f, 0.5f, true},
                                           ClipCase{ClipAnimation::WrapMode::Once, 6, 1.0f, 0.0f, false}));

TEST_F(ClipAnimationTest, TurnsThroughAFullCircleAndShowsAChosenMomentAtOnce) {
    RunFrames(2, 0.25);  // speed 1: a quarter of the clip
    EXPECT_NEAR(animation->NormalizedTime(), 0.25f, 1e-5);
    EXPECT_NEAR(sails->LocalEulerAngles().z, 90.0f, 1e-3);
    // Six frames in all are 1.5 s, or 0.75 of the clip, and 0.75 * 360 = 270.
    RunFrames(4, 0.25);
    EXPECT_NEAR(sails->LocalEulerAngles().z, 270.0f, 1e-3) << "the angle runs on past 180, key by key";

    animation->Stop();
    animation->SetNormalizedTime(1.5f);  // a loop takes the fraction
    EXPECT_NEAR(animation->NormalizedTime(), 0.5f, 1e-6);
    // No frame has run since the position was set, so setting it must pose the parts itself.
    EXPECT_NEAR(hopper->LocalPosition().y, 1.0f, 1e-6);
    RunFrames(3, 0.25);
    EXPECT_NEAR(animation->NormalizedTime(), 0.5f, 1e-6) << "stopped: it holds";

    animation->SetSpeed(-1.0f);
    // Play goes on from the held position instead of rewinding: 3 * 0.25 s backwards on a 2 s clip
    // is -0.375, and 0.5 - 0.375 = 0.125.
    animation->Play();
    RunFrames(3, 0.25);
    EXPECT_NEAR(animation->NormalizedTime(), 0.125f, 1e-5) << "negative speed plays it backwards";
}

}  // namespace
