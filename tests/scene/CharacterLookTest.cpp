// The people of the motel: the model the builder puts together, and how its pose follows the
// parameters HumanAnimation sets, watched through the frame loop.

#include "scene/CharacterLook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/HumanAnimation.h"
#include "scene/StageLooks.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using scene::CharacterLook;

// Part, LegPitch and HeadHeight all read the model made last. After a second MakePerson they
// measure the new person, while a HumanAnimation reference kept from before still drives the old
// one.
class CharacterLookTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The looks come first because the palette is made from them, and MakePerson passes the
        // same looks to every person it builds.
        looks = scene::StageLooks::Make();
        palette = CharacterLook::Palette::Make(*looks);
    }

    // A person standing at the origin, facing +z.
    HumanAnimation& MakePerson(const CharacterLook::Scheme& scheme) {
        // Each call adds another person at the origin and leaves earlier ones standing, so tests
        // that loop over cases gather several in one scene.
        GameObject* root = GameObject::Create("Guest");
        model = CharacterLook::Build(*root, *looks, scheme);
        return *model->GetComponent<HumanAnimation>();
    }

    // Walks down one child name per slash. For "ArmL/Hand" the first round takes "ArmL" and moves
    // on to position 5; the second finds no slash, takes "Hand" up to the end and sets the start
    // past the length, which ends the loop. A missing child ends it early.
    Transform& Part(const std::string& path) const {
        Transform* at = model->GetTransform();
        std::size_t from = 0;
        while (at && from <= path.size()) {
            const std::size_t slash = std::min(path.find('/', from), path.size());
            at = at->Find(path.substr(from, slash - from));
            from = slash + 1;
        }
        EXPECT_NE(at, nullptr) << path;
        return *at;
    }

    // The leg's swing: its pivot's pitch in degrees (forward is negative).
    float LegPitch(const char* leg) const {
        // Turns the straight-down direction by the pivot's rotation and measures the angle from
        // down. A leg swung 30 degrees forward gives z = 0.5 and y = -0.87, so the result is -30.
        // The rotation is local, so a tilt of the whole body does not count.
        const Vector3 down = Part(leg).LocalRotation() * Vector3(0.0f, -1.0f, 0.0f);
        return -std::atan2(down.z, -down.y) * 180.0f / 3.14159265f;
    }

    // A world height, so it drops when the whole model lies down or falls, not only when the head
    // itself moves.
    float HeadHeight() const { return Part("Head").Position().y; }

    std::shared_ptr<const scene::StageLooks> looks;
    std::shared_ptr<const CharacterLook::Palette> palette;
    GameObject* model = nullptr;
};

TEST_F(CharacterLookTest, EveryLookIsAPersonWhoseSettersAllReachItsAnimator) {
    std::vector<const CharacterLook::Scheme*> schemes = {&palette->player, &palette->assistant,
                                                         &palette->vip};
    for (const auto& guest : palette->guests) schemes.push_back(&guest);
    std::set<const engine::Material*> guestClothes;
    for (const CharacterLook::Scheme* scheme : schemes) {
        HumanAnimation& animation = MakePerson(*scheme);
        EXPECT_EQ(model->Name(), "Model");
        EXPECT_EQ(animation.controller.Get(), model->GetComponent<engine::Animator>());
        for (const char* part : {"Body", "Head", "ArmL/Arm", "ArmR/Hand", "LegL/Leg", "LegR/Shoe"}) {
            EXPECT_NE(Part(part).GetGameObject()->GetComponent<engine::MeshRenderer>(), nullptr) << part;
        }
        // The player and the assistant are left out, so the final count says nothing about whether
        // their clothes differ from a guest's.
        if (scheme != &palette->player && scheme != &palette->assistant) {
            guestClothes.insert(
                Part("Body").GetGameObject()->GetComponent<engine::MeshRenderer>()->SharedMaterial().get());
        }

        // Every parameter is there with the kind its setter uses: nothing is refused.
        engine::LogCapture log;
        animation.SetSqrSpeed(4.0f);
        animation.SetWalkingSpeedMultiplier(1.0f);
        animation.SetIsMowing(false);
        animation.SetIsSowing(false);
        animation.StartShakingTree();
        animation.StopShakingTree();
        animation.SetIsClimb(false);
        animation.SetClimbSpeed(0.0f);
        animation.SetIsJump(false);
        animation.SetIsItem(false);
        animation.SetIsSleeping(false);
        animation.SetSleepingNum(1);
        animation.SetIsAngry(false);
        animation.SetIsStumble(false);
        animation.SetStumbleNum(1);
        animation.SetIsVip(false);
        animation.SetIsTip(false);
        animation.SetIsVipAngry(false);
        animation.SetIsVipIdle(false);
        RunFrames(2);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    }
    // The three guests and the VIP tell apart by their clothes.
    EXPECT_EQ(guestClothes.size(), palette->guests.size() + 1);
}

TEST_F(CharacterLookTest, TheVipStandsOutWithGoldAndATopHat) {
    MakePerson(palette->vip);
    EXPECT_GT(model->GetTransform()->LocalScale().y, 1.0f);
    for (const char* part : {"Tie", "HatBand"}) {
        // Compares the material pointers, so the parts must use the palette's own accent material
        // and not one that merely looks like it.
        EXPECT_EQ(Part(part).GetGameObject()->GetComponent<engine::MeshRenderer>()->SharedMaterial(),
                  palette->vip.accent)
            << part;
    }
    EXPECT_NE(model->GetTransform()->Find("Hat"), nullptr);
}

TEST_F(CharacterLookTest, TheBackpackIsThePlayersAndHumanAnimationSwitchesIt) {
    HumanAnimation& player = MakePerson(palette->player);
    ASSERT_NE(player.backpackModel, nullptr);
    EXPECT_EQ(player.backpackModel->GetTransform()->Parent(), model->GetTransform());
    player.SetBackpackVisibility(false);
    EXPECT_FALSE(player.backpackModel->ActiveSelf());
    // Only the player's scheme brings a backpack; for a guest the field must stay null.
    EXPECT_EQ(MakePerson(palette->guests[0]).backpackModel, nullptr);
}

TEST_F(CharacterLookTest, AWalkerSwingsItsLegsInTurnAndQuickerWhenFaster) {
    HumanAnimation& walker = MakePerson(palette->guests[0]);
    // Standing frames first, so the level leg is the idle pose and not just the pose the model was
    // built in.
    RunFrames(30);
    EXPECT_NEAR(LegPitch("LegL"), 0.0f, 0.01f);  // standing

    // Strides per two seconds at each speed, read from the left leg's swings forward.
    auto strides = [&](float speed) {
        // The parameter is the square of the speed, so speed 4 is passed as 16. The 30 frames that
        // follow let the gait settle before anything is counted.
        walker.SetSqrSpeed(speed * speed);
        RunFrames(30);
        int forward = 0;
        float low = 0.0f;
        float high = 0.0f;
        // Starts from the leg's present side, so a swing already under way is not counted as a new
        // stride; only a change from back to forward is.
        bool wasForward = LegPitch("LegL") < 0.0f;
        for (int frame = 0; frame < 120; ++frame) {
            RunFrames(1);
            const float left = LegPitch("LegL");
            // The legs are mirror images of each other.
            EXPECT_NEAR(left, -LegPitch("LegR"), 0.1f);
            low = std::min(low, left);
            high = std::max(high, left);
            if (left < 0.0f && !wasForward) ++forward;
            wasForward = left < 0.0f;
        }
        EXPECT_GT(high - low, 50.0f) << "a full stride at speed " << speed;
        return forward;
    };
    const int slow = strides(1.0f);
    // The fast run comes second and leaves the walker at speed 4, which the check of the bobbing
    // body below depends on.
    const int fast = strides(4.0f);
    EXPECT_GE(slow, 2);
    EXPECT_GT(fast, slow);

    // The body bobs while walking, and the legs come to rest when the walker stops.
    float lowest = 10.0f;
    float highest = -10.0f;
    for (int frame = 0; frame < 30; ++frame) {
        RunFrames(1);
        lowest = std::min(lowest, model->GetTransform()->LocalPosition().y);
        highest = std::max(highest, model->GetTransform()->LocalPosition().y);
    }
    EXPECT_GT(highest - lowest, 0.03f);
    walker.SetSqrSpeed(0.0f);
    RunFrames(60);
    EXPECT_NEAR(LegPitch("LegL"), 0.0f, 1.0f);
    EXPECT_NEAR(model->GetTransform()->LocalPosition().y, 0.0f, 0.01f);
}

TEST_F(CharacterLookTest, ASleeperLiesDownOnTheBedInThePoseOfItsNumberAndGetsUpAgain) {
    std::vector<engine::Quaternion> poses;
    for (int sleepingNum : {1, 2, 3}) {
        SCOPED_TRACE("Sleeping Num " + std::to_string(sleepingNum));
        HumanAnimation& sleeper = MakePerson(palette->guests[1]);
        RunFrames(5);
        // The number is set before the flag, so the wanted pose is already chosen when sleeping
        // begins.
        sleeper.SetSleepingNum(sleepingNum);
        sleeper.SetIsSleeping(true);
        RunFrames(60);
        // Lying: the body's long axis is level, the body on top of the mattress.
        EXPECT_LT(std::fabs(model->GetTransform()->Up().y), 0.05f);
        EXPECT_NEAR(Part("Body").Position().y, CharacterLook::LyingHeight + 0.2f, 0.1f);
        EXPECT_NEAR(HeadHeight(), Part("Body").Position().y, 0.1f);
        poses.push_back(model->GetTransform()->Rotation());

        sleeper.SetIsSleeping(false);
        RunFrames(60);
        EXPECT_GT(model->GetTransform()->Up().y, 0.999f);
        // 1.38 is the head's height when standing, so the sleeper has to be fully up again and not
        // just upright at bed height.
        EXPECT_NEAR(HeadHeight(), 1.38f, 0.01f);
    }
    // Three different ways of lying.
    for (std::size_t a = 0; a < poses.size(); ++a) {
        for (std::size_t b = a + 1; b < poses.size(); ++b) {
            // The dot product of two rotations is the cosine of half the angle between them, so
            // below 0.95 means more than 36 degrees apart. The absolute value is needed because a
            // quaternion and its negative are the same rotation.
            EXPECT_LT(std::fabs(glm::dot(poses[a], poses[b])), 0.95f) << a + 1 << " and " << b + 1;
        }
    }
}

TEST_F(CharacterLookTest, TheThreeStumblesAreThreeDifferentFalls) {
    std::vector<Vector3> heads;
    for (int stumbleNum : {1, 2, 3}) {
        SCOPED_TRACE("Stumble Num " + std::to_string(stumbleNum));
        HumanAnimation& player = MakePerson(palette->player);
        // The fall starts out of a run and the speed stays set during it, so the stumble has to
        // override the walk rather than follow a stop.
        player.SetSqrSpeed(16.0f);
        RunFrames(10);
        player.SetStumbleNum(stumbleNum);
        player.SetIsStumble(true);
        RunFrames(45);
        // Down on the floor, and no more walking.
        EXPECT_LT(HeadHeight(), 1.0f);
        const float left = LegPitch("LegL");
        RunFrames(10);
        // A walking leg would swing on within these ten frames; a change under half a degree shows
        // that the stride has stopped.
        EXPECT_NEAR(LegPitch("LegL"), left, 0.5f);
        heads.push_back(Part("Head").Position());

        player.SetIsStumble(false);
        // Without this the player would get up into a run, and the bob and stride would disturb
        // the standing height checked next.
        player.SetSqrSpeed(0.0f);
        RunFrames(60);
        EXPECT_NEAR(HeadHeight(), 1.38f, 0.02f);
    }
    for (std::size_t a = 0; a < heads.size(); ++a) {
        for (std::size_t b = a + 1; b < heads.size(); ++b) {
            // The heads can be compared directly because every player was built at the origin:
            // each pair of falls must end more than 0.4 apart.
            EXPECT_GT(glm::length(heads[a] - heads[b]), 0.4f) << a + 1 << " and " << b + 1;
        }
    }
}

TEST_F(CharacterLookTest, ACarrierHoldsItsArmsForwardEvenWhileWalking) {
    HumanAnimation& carrier = MakePerson(palette->assistant);
    // Taken while standing, with the arms hanging, as the line that the hands must reach out from
    // and later return to.
    const float shoulderZ = Part("ArmL").Position().z;
    EXPECT_NEAR(Part("ArmL/Hand").Position().z, shoulderZ, 0.01f);
    carrier.SetIsItem(true);
    carrier.SetSqrSpeed(1.0f);
    RunFrames(30);
    // Checked on every frame, because an arm that still swung with the walk would drop back only
    // for part of each stride.
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames(1);
        for (const char* hand : {"ArmL/Hand", "ArmR/Hand"}) {
            EXPECT_GT(Part(hand).Position().z, shoulderZ + 0.35f) << hand << " at frame " << frame;
        }
    }
    carrier.SetIsItem(false);
    carrier.SetSqrSpeed(0.0f);
    RunFrames(60);
    EXPECT_NEAR(Part("ArmR/Hand").Position().z, shoulderZ, 0.02f);
}

TEST_F(CharacterLookTest, MoodsAndClimbingRaiseTheArms) {
    // Each state holds the hands above the shoulders (climbing, anger) or out in front (the tip).
    struct Case {
        const char* what;
        // Applies the state to a person built just for that case, so no mood is left over from the
        // case before. All the cases use the VIP's look, even the angry guest.
        std::function<void(HumanAnimation&)> set;
        bool handsUp;
    };
    const Case cases[] = {
        {"climbing",
         [](HumanAnimation& a) {
             a.SetIsClimb(true);
             a.SetClimbSpeed(1.0f);
         },
         true},
        {"an angry guest", [](HumanAnimation& a) { a.SetIsAngry(true); }, true},
        {"an angry VIP", [](HumanAnimation& a) { a.SetIsVipAngry(true); }, true},
        {"a VIP handing a tip", [](HumanAnimation& a) { a.SetIsTip(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HumanAnimation& person = MakePerson(palette->vip);
        RunFrames(2);
        c.set(person);
        RunFrames(40);
        const Vector3 shoulder = Part("ArmR").Position();
        const Vector3 hand = Part("ArmR/Hand").Position();
        if (c.handsUp) {
            EXPECT_GT(hand.y, shoulder.y);
        } else {
            // Projects the reach from shoulder to hand onto the way the person faces, so raising
            // the hand or moving it sideways does not count as holding it out.
            EXPECT_GT(glm::dot(hand - shoulder, model->GetTransform()->Forward()), 0.35f);
        }
    }
}

}  // namespace
