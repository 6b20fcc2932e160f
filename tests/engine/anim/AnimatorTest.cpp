// Animator parameters: hashed names shared by every model, values reaching the model's pose
// driver each frame, and what happens with a parameter the model does not have.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Animator;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using Type = Animator::ParameterType;

// Writes down what it saw on every call.
class RecordingDriver : public engine::PoseDriver {
public:
    // Apply fills this with a plain brace list, so the order of the fields is part of the
    // contract. Swapping the two bools or the two floats would still compile and would quietly mix
    // up what the tests read.
    struct Seen {
        float speed;
        int sleepingNum;
        bool sleeping;
        bool stumbled;
        float deltaTime;
    };
    std::vector<Seen> seen;

    void Apply(Animator& animator, float deltaTime) override {
        // ConsumeTrigger both reads the trigger and clears it, so it is called exactly once per
        // Apply. That call is why the frame after a set trigger records false.
        seen.push_back({animator.GetFloat("Speed"), animator.GetInteger("Sleeping Num"),
                        animator.GetBool("Is Sleeping"),
                        animator.ConsumeTrigger(Animator::StringToHash("Stumble")), deltaTime});
    }
};

class AnimatorTest : public test::EngineTest {
protected:
    // A human model as the scene makes them, with a few of its parameters.
    Animator* MakeHuman(const std::string& name) {
        auto* animator = GameObject::Create(name)->AddComponent<Animator>();
        // The tests depend on these exact names and types. "Is Sleeping" has to be a Bool for a
        // float write to count as mistyped, and no "Is Vip" is added, so that name counts as
        // missing.
        animator->AddParameter("Speed", Type::Float);
        animator->AddParameter("Is Sleeping", Type::Bool);
        animator->AddParameter("Sleeping Num", Type::Int);
        animator->AddParameter("Stumble", Type::Trigger);
        return animator;
    }
};

TEST_F(AnimatorTest, ANameHashesToTheSameIdForEveryModelAndEveryRun) {
    // FNV-1a: these values are fixed for good, so ids kept anywhere stay valid.
    EXPECT_EQ(Animator::StringToHash("Speed"), 174817312);
    // Ids are signed, so a negative one is as good as any other and must not be read as "not
    // found".
    EXPECT_EQ(Animator::StringToHash("Sleeping Num"), -159089984);
    // The name is hashed as it stands, without trimming: one trailing space makes another
    // parameter.
    EXPECT_NE(Animator::StringToHash("Is Sleeping"), Animator::StringToHash("Is Sleeping "));

    static const int kSleepingNumHash = Animator::StringToHash("Sleeping Num");
    Animator* guest = MakeHuman("guest");
    Animator* other = MakeHuman("other guest");
    // One model is set by id and read by name, the other the reverse, which shows both routes
    // reach the same parameter. The different values 3 and 2 show that ids are shared while values
    // belong to each animator.
    guest->SetInteger(kSleepingNumHash, 3);
    other->SetInteger("Sleeping Num", 2);
    EXPECT_EQ(guest->GetInteger("Sleeping Num"), 3);
    EXPECT_EQ(other->GetInteger(kSleepingNumHash), 2);
}

TEST_F(AnimatorTest, TheParametersOfAFrameReachThePoseDriverAfterUpdateScaledBySpeed) {
    Animator* guest = MakeHuman("guest");
    auto driver = std::make_shared<RecordingDriver>();
    guest->SetPoseDriver(driver);
    guest->speed = 0.5f;
    auto* logic = MakeRecorded("logic", journal);
    logic->onUpdate = [guest](test::Recorder& self) {
        // The count already includes the running frame, so the values are 1.5, 3.0 and 4.5, and
        // index 1 of the driver's list is the frame where updates equals 2.
        guest->SetFloat("Speed", 1.5f * static_cast<float>(self.updates));
        if (self.updates == 2) {
            guest->SetBool("Is Sleeping", true);
            guest->SetInteger("Sleeping Num", 2);
            guest->SetTrigger("Stumble");
        }
    };
    RunFrames(3, 0.25);
    // An assertion that ends the test, since the lines below index into the list.
    ASSERT_EQ(driver->seen.size(), 3u);
    EXPECT_EQ(driver->seen[1].speed, 3.0f) << "set in this frame's Update";
    EXPECT_TRUE(driver->seen[1].sleeping);
    EXPECT_EQ(driver->seen[1].sleepingNum, 2);
    EXPECT_TRUE(driver->seen[1].stumbled);
    EXPECT_FALSE(driver->seen[2].stumbled) << "a trigger is taken once";
    // A frame of 0.25 s at animator speed 0.5 arrives as 0.125 s.
    EXPECT_FLOAT_EQ(driver->seen[2].deltaTime, 0.125f);

    guest->SetEnabled(false);
    RunFrames(2, 0.25);
    EXPECT_EQ(driver->seen.size(), 3u) << "a disabled animator poses nothing";
}

TEST_F(AnimatorTest, AMissingOrMistypedParameterIsIgnoredWithOneWarningEach) {
    Animator* model = MakeHuman("model");
    LogCapture log;
    // Three rounds make nine bad calls but only two warnings: one for each parameter, however
    // often and by whichever call it is touched.
    for (int frame = 0; frame < 3; ++frame) {
        model->SetBool("Is Vip", true);        // not on this model
        model->SetFloat("Is Sleeping", 1.0f);  // a bool, not a float
        EXPECT_FALSE(model->GetBool("Is Vip"));
        RunFrames(1);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Is Vip'"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Is Sleeping'"));
    // The float write is dropped rather than converted; had 1.0 been taken as true, this would
    // fail.
    EXPECT_FALSE(model->GetBool("Is Sleeping"));

    Animator* other = MakeHuman("other");
    other->SetBool("Is Vip", true);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3) << "each model says it once";
}

}  // namespace
