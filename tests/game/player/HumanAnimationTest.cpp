// The animation front of every human model: one setter per controller parameter, addressed by
// the parameter's exact name, and the props it switches with or without a controller.

#include "game/player/HumanAnimation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Animator;
using engine::GameObject;
using engine::LogLevel;

class HumanAnimationTest : public test::EngineTest {
protected:
    // A model whose controller has every parameter the setters use.
    HumanAnimation& MakeModel(bool withController) {
        GameObject* object = GameObject::Create("Model");
        auto* animation = object->AddComponent<HumanAnimation>();
        if (withController) {
            animator = object->AddComponent<Animator>();
            HumanAnimation::AddParameters(*animator);
            animation->controller = animator;
        }
        return *animation;
    }

    Animator* animator = nullptr;
};

// A parameter by its name as the model's controller spells it, and what the setter leaves there.
using Value = std::variant<float, int, bool>;
struct SetterCase {
    const char* parameter;
    std::function<void(HumanAnimation&)> set;
    Value expected;
};

const std::vector<SetterCase>& PlainSetters() {
    static const std::vector<SetterCase> cases = {
        {"Walking Speed Multiplier", [](HumanAnimation& a) { a.SetWalkingSpeedMultiplier(1.5f); }, 1.5f},
        {"Is Mowing", [](HumanAnimation& a) { a.SetIsMowing(true); }, true},
        {"Is Sowing", [](HumanAnimation& a) { a.SetIsSowing(true); }, true},
        {"Is Climb", [](HumanAnimation& a) { a.SetIsClimb(true); }, true},
        {"ClimbSpeed", [](HumanAnimation& a) { a.SetClimbSpeed(-1.0f); }, -1.0f},
        {"Is Jump", [](HumanAnimation& a) { a.SetIsJump(true); }, true},
        {"Is Item", [](HumanAnimation& a) { a.SetIsItem(true); }, true},
        {"Is Sleeping", [](HumanAnimation& a) { a.SetIsSleeping(true); }, true},
        {"Sleeping Num", [](HumanAnimation& a) { a.SetSleepingNum(3); }, 3},
        {"Is Angry", [](HumanAnimation& a) { a.SetIsAngry(true); }, true},
        {"Is Stumble", [](HumanAnimation& a) { a.SetIsStumble(true); }, true},
        {"Stumble Num", [](HumanAnimation& a) { a.SetStumbleNum(2); }, 2},
        {"Is Vip", [](HumanAnimation& a) { a.SetIsVip(true); }, true},
        {"Is Tip", [](HumanAnimation& a) { a.SetIsTip(true); }, true},
        {"Is Vip Angry", [](HumanAnimation& a) { a.SetIsVipAngry(true); }, true},
        {"Is Vip Idle", [](HumanAnimation& a) { a.SetIsVipIdle(true); }, true},
        {"Is Shaking Tree", [](HumanAnimation& a) { a.StartShakingTree(); }, true},
        {"Speed", [](HumanAnimation& a) { a.SetSqrSpeed(9.0f); }, 3.0f},
    };
    return cases;
}

Value Read(const Animator& animator, const char* name, const Value& like) {
    if (std::holds_alternative<float>(like)) return animator.GetFloat(name);
    if (std::holds_alternative<int>(like)) return animator.GetInteger(name);
    return animator.GetBool(name);
}

TEST_F(HumanAnimationTest, EachSetterReachesItsNamedParameterAndOnlyThatOne) {
    for (const SetterCase& c : PlainSetters()) {
        SCOPED_TRACE(c.parameter);
        HumanAnimation& animation = MakeModel(true);
        engine::LogCapture log;
        c.set(animation);
        EXPECT_EQ(Read(*animator, c.parameter, c.expected), c.expected);
        for (const Animator::Parameter& other : animator->Parameters()) {
            if (other.name == c.parameter) continue;
            EXPECT_EQ(other.floatValue, 0.0f) << other.name;
            EXPECT_EQ(other.intValue, 0) << other.name;
            EXPECT_FALSE(other.boolValue) << other.name;
        }
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    }
}

TEST_F(HumanAnimationTest, BoolSettersAlsoSwitchBackOff) {
    HumanAnimation& animation = MakeModel(true);
    animation.SetIsSleeping(true);
    animation.SetIsSleeping(false);
    animation.SetIsVipIdle(true);
    animation.SetIsVipIdle(false);
    EXPECT_FALSE(animator->GetBool("Is Sleeping"));
    EXPECT_FALSE(animator->GetBool("Is Vip Idle"));
}

TEST_F(HumanAnimationTest, WithoutAControllerEverySetterDoesNothing) {
    HumanAnimation& animation = MakeModel(false);
    // An animator on the model that is not its controller: no setter may reach it.
    auto* bystander = animation.GetGameObject()->AddComponent<Animator>();
    HumanAnimation::AddParameters(*bystander);
    engine::LogCapture log;
    for (const SetterCase& c : PlainSetters()) c.set(animation);
    animation.StopShakingTree();
    for (const Animator::Parameter& parameter : bystander->Parameters()) {
        EXPECT_EQ(parameter.floatValue, 0.0f) << parameter.name;
        EXPECT_EQ(parameter.intValue, 0) << parameter.name;
        EXPECT_FALSE(parameter.boolValue) << parameter.name;
    }
    EXPECT_TRUE(log.Entries().empty());

    // Given the controller afterwards, the model starts from nothing remembered: no stop of the
    // tree shaking was left waiting, and the speed handed over before counts for nothing.
    animation.controller = bystander;
    bystander->SetBool("Is Shaking Tree", true);
    RunFrames(200);
    EXPECT_TRUE(bystander->GetBool("Is Shaking Tree")) << "a stop left waiting ended it";
    animation.SetSqrSpeed(9.0f);
    EXPECT_FLOAT_EQ(bystander->GetFloat("Speed"), 3.0f);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(HumanAnimationTest, SpeedIsTheRootOfANewSquaredSpeed) {
    HumanAnimation& animation = MakeModel(true);
    struct Step {
        float sqrSpeed;
        float expected;  // "Speed" afterwards; the test writes a marker before each step
    };
    // The marker survives exactly when the value was about equal to the last one handed over.
    const Step steps[] = {
        {4.0f, 2.0f},
        {4.0f, -1.0f},
        {4.0f + 1e-6f, -1.0f},  // within a millionth of 4
        {4.001f, std::sqrt(4.001f)},
        {0.0f, 0.0f},
        {0.0f, -1.0f},
        {1.0f, 1.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("SetSqrSpeed(" + std::to_string(step.sqrSpeed) + ")");
        animator->SetFloat("Speed", -1.0f);
        animation.SetSqrSpeed(step.sqrSpeed);
        EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), step.expected);
    }
}

TEST_F(HumanAnimationTest, TheFirstZeroSpeedSetsNothing) {
    // The last squared speed starts at 0: standing still at the start leaves "Speed" alone.
    HumanAnimation& animation = MakeModel(true);
    animator->SetFloat("Speed", 5.0f);
    animation.SetSqrSpeed(0.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 5.0f);
}

TEST_F(HumanAnimationTest, ShakingATreeLastsUntilTwoPointOneSecondsAfterTheLastStart) {
    HumanAnimation& animation = MakeModel(true);
    RunFrames(1);
    animation.StartShakingTree();
    RunFrames(60);  // 1 s
    animation.StartShakingTree();
    const double secondStart = engine->GameTime();
    double stoppedAt = -1.0;
    for (int frame = 0; frame < 240 && stoppedAt < 0.0; ++frame) {
        RunFrames(1);
        if (!animator->GetBool("Is Shaking Tree")) stoppedAt = engine->GameTime();
    }
    ASSERT_GE(stoppedAt, 0.0);
    EXPECT_NEAR(stoppedAt - secondStart, 2.1, 1.5 * kFrame);

    // A stop asked for directly ends it at once.
    animation.StartShakingTree();
    animation.StopShakingTree();
    EXPECT_FALSE(animator->GetBool("Is Shaking Tree"));
}

TEST_F(HumanAnimationTest, GardenPropsAndTheBackpackSwitchWithOrWithoutAController) {
    for (bool withController : {true, false}) {
        SCOPED_TRACE(withController ? "with a controller" : "without a controller");
        HumanAnimation& animation = MakeModel(withController);
        GameObject* hat = GameObject::Create("StrawHat");
        GameObject* scarf = GameObject::Create("Scarf");
        GameObject* cap = GameObject::Create("Cap");
        GameObject* backpack = GameObject::Create("Backpack");
        animation.objectsShownInsideGarden = {hat, scarf};
        animation.objectsHiddenInsideGarden = {cap};
        animation.backpackModel = backpack;

        animation.SetIsStayingInGarden(true);
        EXPECT_TRUE(hat->ActiveSelf());
        EXPECT_TRUE(scarf->ActiveSelf());
        EXPECT_FALSE(cap->ActiveSelf());
        animation.SetIsStayingInGarden(false);
        EXPECT_FALSE(hat->ActiveSelf());
        EXPECT_FALSE(scarf->ActiveSelf());
        EXPECT_TRUE(cap->ActiveSelf());

        animation.SetBackpackVisibility(false);
        EXPECT_FALSE(backpack->ActiveSelf());
        animation.SetBackpackVisibility(true);
        EXPECT_TRUE(backpack->ActiveSelf());

        // A model without a backpack ignores the call.
        animation.backpackModel = nullptr;
        animation.SetBackpackVisibility(false);
    }
}

}  // namespace
