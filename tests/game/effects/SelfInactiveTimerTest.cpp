/*
 * Checks by counting frames that SelfInactiveTimer switches its object off once its wait is over,
 * and that each enabling begins a full new wait. The checks sit just before and just after the
 * frame where the wait should end, so a change of frame step would upset them.
 */
#include "game/effects/SelfInactiveTimer.h"

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

namespace {

class SelfInactiveTimerTest : public test::EngineTest {
protected:
    // As a template builds it: the wait is set before the object wakes.
    static engine::GameObject* MakeEffect(float destroyTime) {
        engine::ConstructionScope building;
        engine::GameObject* effect = engine::GameObject::Create("AddMoneyEffect(Clone)");
        effect->AddComponent<SelfInactiveTimer>()->destroyTime = destroyTime;
        return effect;
    }
};

TEST_F(SelfInactiveTimerTest, SwitchesItsObjectOffAfterEveryEnabling) {
    engine::GameObject* effect = MakeEffect(1.0f);
    RunFrames(59);
    EXPECT_TRUE(effect->ActiveSelf());
    RunFrames(2);
    EXPECT_FALSE(effect->ActiveSelf()) << "off one second after it was made";

    effect->SetActive(true);  // taken from the pool again
    RunFrames(30);
    EXPECT_TRUE(effect->ActiveSelf());
    RunFrames(31);
    EXPECT_FALSE(effect->ActiveSelf()) << "and again one second after the reuse";
}

TEST_F(SelfInactiveTimerTest, AWaitCutShortByTheObjectGoingOffDoesNotCountForTheNextUse) {
    engine::GameObject* effect = MakeEffect(1.0f);
    RunFrames(45);
    effect->SetActive(false);
    effect->SetActive(true);
    // By now 75 frames have run since the start but only 30 since the second enabling; 31 more
    // make 61, just past one second.
    RunFrames(30);
    EXPECT_TRUE(effect->ActiveSelf()) << "the first wait would have ended here";
    RunFrames(31);
    EXPECT_FALSE(effect->ActiveSelf());
}

TEST_F(SelfInactiveTimerTest, GameTimeStandingStillHoldsTheWait) {
    engine::GameObject* effect = MakeEffect(0.5f);
    engine->SetTimeScale(0.0f);
    // At normal speed these 120 frames would outlast the half-second wait four times over.
    RunFrames(120);
    EXPECT_TRUE(effect->ActiveSelf());
    engine->SetTimeScale(1.0f);
    RunFrames(32);
    EXPECT_FALSE(effect->ActiveSelf());
}

}  // namespace
