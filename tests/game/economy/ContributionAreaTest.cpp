// Paying into an unlock by standing on its pad: how much each tick takes, how the pace quickens
// over a stay, what survives leaving and restarting, the pause after a grade-up, carried items
// flying in, the payment effect and the balloon.

#include "game/economy/ContributionArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/economy/BaseContributable.h"
#include "game/store/StoreRecords.h"
#include "tests/game/economy/UnlockStage.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using test::UnlockStageTest;

class ContributionAreaTest : public UnlockStageTest {
protected:
    // One payment as the character's money shows it: when, how much.
    struct Payment {
        float time;
        int amount;
    };

    // Runs frames of `step` until `lock` is bought or `seconds` have passed, writing down every
    // drop of the character's money.
    std::vector<Payment> PayUntilBought(const OpenConditionController& lock, double step, double seconds) {
        std::vector<Payment> payments;
        int money = Money();
        for (int frame = 0; frame < static_cast<int>(seconds / step) && !Bought(lock); ++frame) {
            RunFrames(1, step);
            if (Money() != money) payments.push_back({engine::Time::GameTime(), money - Money()});
            money = Money();
        }
        return payments;
    }

    static std::vector<int> Amounts(const std::vector<Payment>& payments) {
        std::vector<int> amounts;
        for (const Payment& payment : payments) amounts.push_back(payment.amount);
        return amounts;
    }
};

TEST_F(ContributionAreaTest, EachTickTakesTheLargestHalvingOfFiftyThePlayerHoldsUpToWhatIsLeft) {
    Load();
    OpenConditionController& lock = *Area(1);  // area 3, 30 money
    ASSERT_FALSE(Bought(lock));
    EXPECT_EQ(BalloonCount(lock), "30");

    // 50 is more than the 40 carried, 25 is not; then 50, 25 and 12 are tried and 12 is cut to
    // the 5 still missing.
    GiveMoney(40);
    StandOn(lock);
    std::vector<Payment> payments;
    int money = Money();
    std::string countAfterFirst;
    for (int frame = 0; frame < 150 && !Bought(lock); ++frame) {
        RunFrames(1, kStep);
        if (Money() == money) continue;
        payments.push_back({engine::Time::GameTime(), money - Money()});
        money = Money();
        if (payments.size() == 1) countAfterFirst = BalloonCount(lock);
    }
    EXPECT_EQ(Amounts(payments), (std::vector<int>{25, 5}));
    EXPECT_EQ(countAfterFirst, "5");
    EXPECT_TRUE(Bought(lock));
    EXPECT_EQ(Money(), 10);
}

TEST_F(ContributionAreaTest, AStayQuickensThePaceAndASlowFrameRatePaysSeveralTicksAtOnce) {
    struct Case {
        double frameStep;
        std::vector<int> amounts;
    };
    const Case cases[] = {
        // One physics step a frame: one tick of 50 at a time, the pauses shrinking.
        {0.02, {50, 50, 50, 50, 50, 50, 50, 50, 50, 50}},
        // Five steps a frame: the first tick of a stay pays 50; then the timer has overshot by
        // about 0.05 s, two and a half steps, so each tick pays three ticks' worth.
        {0.1, {50, 150, 150, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("frame step " + std::to_string(c.frameStep));
        Store::PermanentStore::Instance().Clear();
        Load();
        OpenConditionController& lock = *Area(2);  // area 5, 500 money
        GiveMoney(1000);
        StandOn(lock);
        const std::vector<Payment> payments = PayUntilBought(lock, c.frameStep, 10.0);

        EXPECT_EQ(Amounts(payments), c.amounts);
        // Bought on the tick that completed the price, and not a coin more taken.
        EXPECT_TRUE(Bought(lock));
        EXPECT_EQ(Money(), 500);
        if (c.frameStep == 0.02 && payments.size() == c.amounts.size()) {
            std::vector<float> gaps;
            for (std::size_t i = 1; i < payments.size(); ++i)
                gaps.push_back(payments[i].time - payments[i - 1].time);
            for (std::size_t i = 1; i < gaps.size(); ++i)
                EXPECT_LE(gaps[i], gaps[i - 1] + 1e-4f) << "gap " << i;
            EXPECT_NEAR(gaps.front(), 0.06f, 1e-3f);
            EXPECT_NEAR(gaps.back(), 0.04f, 1e-3f);
        }
    }
}

TEST_F(ContributionAreaTest, WhatWasPaidStaysPaidAfterLeavingAndAfterARestart) {
    Load();
    GiveMoney(30);
    StandOn(*Area(2));  // area 5, 500 money
    Run(2.0);
    EXPECT_EQ(Paid(*Area(2)), 30);
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(BalloonCount(*Area(2)), "470");

    // Away from the pad nothing is refunded; the progress is saved every second.
    StepAway();
    Run(1.5);
    EXPECT_EQ(Paid(*Area(2)), 30);
    EXPECT_EQ(BalloonCount(*Area(2)), "470");

    Reload();
    OpenConditionController& lock = *Area(2);
    EXPECT_EQ(Paid(lock), 30);
    EXPECT_FALSE(Bought(lock));
    EXPECT_EQ(BalloonCount(lock), "470");

    // Back on the pad the price goes on from what was paid, at the slow pace again.
    GiveMoney(1000);
    StandOn(lock);
    const std::vector<Payment> payments = PayUntilBought(lock, kStep, 10.0);
    ASSERT_FALSE(payments.empty());
    EXPECT_EQ(payments.front().amount, 50);
    EXPECT_TRUE(Bought(lock));
    EXPECT_EQ(Money(), 1000 - 470);
}

TEST_F(ContributionAreaTest, TheCoinsRunWhilePaymentsFlowAndStopAFifthOfASecondAfterTheLast) {
    Load();
    OpenConditionController& lock = *Area(2);
    auto* coins = PadOf(lock)->effectMoney;
    EXPECT_FALSE(coins->IsEmitting());

    // 30 carried: 25, 3, 1 and 1 are paid, and then nothing is left to pay with.
    GiveMoney(30);
    StandOn(lock);
    float lastPayment = -1.0f;
    float stoppedAt = -1.0f;
    bool stoppedBetweenPayments = false;
    int money = Money();
    for (int frame = 0; frame < 100; ++frame) {
        RunFrames(1, kStep);
        const float now = engine::Time::GameTime();
        if (Money() != money) {
            money = Money();
            if (stoppedAt >= 0.0f) stoppedBetweenPayments = true;
            lastPayment = now;
            stoppedAt = -1.0f;
            EXPECT_TRUE(coins->IsEmitting());
        } else if (lastPayment >= 0.0f && stoppedAt < 0.0f && !coins->IsEmitting()) {
            stoppedAt = now;
        }
    }
    EXPECT_EQ(Money(), 0);
    EXPECT_FALSE(stoppedBetweenPayments);
    ASSERT_GE(stoppedAt, 0.0f);
    EXPECT_NEAR(stoppedAt - lastPayment, 0.2f, 0.025f);
}

TEST_F(ContributionAreaTest, TheBalloonGrowsWhenTheCharacterStepsOnThePadAndWhenItLeaves) {
    Load();
    OpenConditionController& lock = *Area(1);
    engine::Transform* balloon = BalloonOf(lock)->GetTransform();
    ASSERT_TRUE(BalloonShown(lock));

    balloon->SetLocalScale(Vector3(0.5f));
    Run(0.5);
    EXPECT_FLOAT_EQ(balloon->LocalScale().x, 0.5f) << "nothing scales it while nobody comes";
    StandOn(lock);
    Run(0.5);
    EXPECT_FLOAT_EQ(balloon->LocalScale().x, 1.0f);

    // A balloon that has shown its counts stays at full size when the character leaves.
    balloon->SetLocalScale(Vector3(0.5f));
    StepAway();
    Run(0.5);
    EXPECT_FLOAT_EQ(balloon->LocalScale().x, 1.0f);
}

// Something paid into in two steps: two towels, then 10 money. Its state is its own.
class TwoStepContributable : public BaseContributable {
public:
    TwoStepContributable() {
        _state.grade = 0;
        _state.maxGrade = 2;
    }
    std::vector<ItemCountList> RequiredContributions() const override {
        return {{}, {{ItemType::FieldItem1, 2}}, {{ItemType::Money, 10}}};
    }
    std::vector<GradeUpTargetEntry> GradeUpTargets() const override {
        return {{GradeUpTarget::None, 0}, {GradeUpTarget::SelfGrade, 1}, {GradeUpTarget::SelfGrade, 2}};
    }
    void OnGradeUp(int newGrade) override { gradeUps.push_back({newGrade, engine::Time::GameTime()}); }
    Store::BaseContributableState* ContributableState() const override {
        return const_cast<Store::BaseContributableState*>(&_state);
    }
    bool IsContributable() const override { return Grade() < MaxGrade(); }

    std::vector<std::pair<int, float>> gradeUps;

private:
    Store::BaseContributableState _state;
};

TEST_F(ContributionAreaTest, CarriedItemsFlyInAndVanishAndEachGradeUpPausesThePayments) {
    Load();
    player->PutItem(ItemType::FieldItem1, nullptr);
    player->PutItem(ItemType::FieldItem1, nullptr);
    GiveMoney(20);
    Run(0.5);
    ASSERT_EQ(player->Backpack().size(), 2u);
    engine::Ref<Collectable> top = player->Backpack()[1].item.Get();
    engine::Ref<Collectable> bottom = player->Backpack()[0].item.Get();

    // A new area, with the character on its pad from the start.
    GameObject* object = GameObject::Create("Workshop");
    object->GetTransform()->SetPosition(Vector3(-10.0f, 0.0f, 10.0f));
    auto* target = object->AddComponent<TwoStepContributable>();
    ContributionArea* area = test::AddContributionPad(*object, Vector3(0.0f, 0.0f, 2.0f), target);
    GameObject* pad = area->GetGameObject();
    player->GetTransform()->SetPosition(pad->GetTransform()->Position());
    const float madeAt = engine::Time::GameTime();

    // Nothing for the first 0.8 s; then one towel a tick (2 is never tried among 50, 25, 12, 6,
    // 3, 1), the top one first.
    const Vector3 receiving = Vector3(-10.0f, 1.0f, 10.0f);
    while (player->Backpack().size() == 2 && engine::Time::GameTime() < madeAt + 2.0f) RunFrames(1, kStep);
    EXPECT_NEAR(engine::Time::GameTime() - madeAt, 0.8f, 0.05f);
    ASSERT_EQ(player->Backpack().size(), 1u);
    EXPECT_EQ(player->Backpack()[0].item.Get(), bottom.Get());
    ASSERT_TRUE(top);
    const float startDistance = glm::length(top->GetTransform()->Position() - receiving);
    RunFrames(5, kStep);
    ASSERT_TRUE(top) << "still on its way after 0.1 s";
    EXPECT_LT(glm::length(top->GetTransform()->Position() - receiving), startDistance / 2.0f);
    RunFrames(4, kStep);
    EXPECT_FALSE(top) << "destroyed where it arrived, not handed back to a pool";

    // The second towel completes the first step; the money waits out the 0.8 s pause.
    while (target->gradeUps.empty() && engine::Time::GameTime() < madeAt + 3.0f) RunFrames(1, kStep);
    ASSERT_EQ(target->gradeUps.size(), 1u);
    EXPECT_EQ(target->gradeUps[0].first, 1);
    EXPECT_EQ(area->contributionUI->itemCountRows[0]->countText->GetText(), "10");
    while (target->gradeUps.size() == 1 && engine::Time::GameTime() < madeAt + 5.0f) RunFrames(1, kStep);
    ASSERT_EQ(target->gradeUps.size(), 2u);
    EXPECT_EQ(target->gradeUps[1].first, 2);
    EXPECT_NEAR(target->gradeUps[1].second - target->gradeUps[0].second, 0.8f, 0.05f);
    EXPECT_EQ(Money(), 10);
    RunFrames(10, kStep);
    EXPECT_FALSE(bottom);

    // At the max grade the area takes nothing more and hides its balloon.
    Run(1.0);
    EXPECT_EQ(Money(), 10);
    EXPECT_EQ(target->gradeUps.size(), 2u);
    EXPECT_FALSE(area->contributionUI->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(area->NextRequiredContributions().empty());
}

}  // namespace
