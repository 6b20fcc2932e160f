// One guest's visit through the real frame loop: how long it lasts, what it leaves behind (a
// dirty bed with a new wanted item, the payment), the VIP's waiting, giving up and being
// called in, the tip package, the anger and when the guest's collider is on.

#include <gmock/gmock.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "tests/game/guests/GuestStage.h"

namespace test {
namespace {

float Length(const std::vector<Vector3>& points) {
    float sum = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) sum += glm::length(points[i] - points[i - 1]);
    return sum;
}

class CustomerTest : public GuestStageTest {
protected:
    void SetUp() override {
        GuestStageTest::SetUp();
        Run(1.5);  // past the first second, so the first guest sets off at once
        bed = BedAt(1);
    }
    const CustomerMove::MovePositions& Routes() const {
        return spawner->MovePositionsList()[static_cast<std::size_t>(bed->Index())];
    }
    // Walking distances: in up to beside the bed, the step onto it, and out to the exit.
    float ToBesideBed() const {
        const auto& in = std::get<0>(Routes());
        return Length({in.pos1, in.pos2, in.pos3, in.pos4, in.pos5});
    }
    float OntoBed() const { return Length({std::get<0>(Routes()).pos5, std::get<0>(Routes()).pos6}); }
    float ToExit() const {
        const auto& out = std::get<1>(Routes());
        return Length(
            {std::get<0>(Routes()).pos6, out.pos1, out.pos2, out.pos3, out.pos4, out.pos5, out.pos6});
    }
    float ToBesideBedOut() const { return Length({std::get<0>(Routes()).pos6, std::get<1>(Routes()).pos1}); }
    // Runs until the guest has gone back into the pool; the game time that took.
    double RunUntilGone(Customer* guest, double limit = 120.0) {
        const double from = engine::Time::GameTime();
        while (guest->GetGameObject()->ActiveSelf() && engine::Time::GameTime() - from < limit)
            RunFrames(1, kStep);
        return engine::Time::GameTime() - from;
    }
    // A VIP guest sent to the (dirty) bed.
    Customer* SendVip() {
        bed->VipTutorial();
        for (Customer* guest : ActiveGuests())
            if (guest->IsVip()) return guest;
        ADD_FAILURE() << "no VIP guest came";
        return nullptr;
    }

    Bed* bed = nullptr;
};

struct VisitCase {
    int speedUp;
    float speed;
    float waitTime;
};

class GuestVisitTest : public CustomerTest, public ::testing::WithParamInterface<VisitCase> {};

TEST_P(GuestVisitTest, AVisitLastsItsLegsAtSpeedPlusTheStayAndLeavesTheBedDirtyAndPaid) {
    const VisitCase& c = GetParam();
    spawner->SetSpeedUpCustmerCount(c.speedUp);
    bed->Initialization();
    spawner->SetCustomerMove(bed);
    Customer* guest = OnlyGuest();
    ASSERT_NE(guest, nullptr);
    const double expected = (ToBesideBed() + OntoBed() + ToExit()) / c.speed + c.waitTime;

    const double took = RunUntilGone(guest);
    EXPECT_NEAR(took, expected, 2 * kStep);
    EXPECT_FALSE(bed->IsBlank());
    EXPECT_THAT(game->TargetItemTypes(), ::testing::Contains(bed->TargetItemType()));
    EXPECT_EQ(game->GetCashier()->GetMoney(), kNormalPay);
    EXPECT_TRUE(ActiveGuests().empty());
}

INSTANTIATE_TEST_SUITE_P(Visits, GuestVisitTest,
                         ::testing::Values(VisitCase{0, 3.0f, 3.0f}, VisitCase{1, 4.2f, 3.0f / 1.4f}));

TEST_F(CustomerTest, TheBedTurnsDirtyWhenTheGuestWakesNotBefore) {
    bed->Initialization();
    spawner->SetCustomerMove(bed);
    const double wake = (ToBesideBed() + OntoBed()) / 3.0 + 3.0;
    Run(wake - 0.1);
    EXPECT_TRUE(bed->IsBlank());
    Run(0.2);
    EXPECT_FALSE(bed->IsBlank());
    EXPECT_EQ(game->GetCashier()->GetMoney(), 0) << "it pays at the cashier, later";
}

TEST_F(CustomerTest, TheColliderIsOffWhileLyingAndOnAgainBesideTheBedOnTheWayOut) {
    bed->Initialization();
    spawner->SetCustomerMove(bed);
    Customer* guest = OnlyGuest();
    const double beside = ToBesideBed() / 3.0;
    const double wake = (ToBesideBed() + OntoBed()) / 3.0 + 3.0;
    const double out = wake + ToBesideBedOut() / 3.0;
    struct Moment {
        double at;
        bool colliderOn;
        bool sleeping;
    };
    const std::vector<Moment> moments = {
        {beside - 0.1, true, false}, {beside + 0.1, false, true}, {wake - 0.1, false, true},
        {wake + 0.1, false, false},  {out - 0.05, false, false},  {out + 0.1, true, false},
    };
    double now = 0.0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        Run(m.at - now);
        now = m.at;
        EXPECT_EQ(ColliderOn(*guest), m.colliderOn);
        EXPECT_EQ(Param(*guest, HumanAnimation::IsSleepingHash), m.sleeping);
    }
}

TEST_F(CustomerTest, AnAngeredGuestStandsTwoSecondsFacingTheCharacterThenWalksOnWithoutItsCollider) {
    bed->Initialization();
    spawner->SetCustomerMove(bed);
    Customer* guest = OnlyGuest();
    Run(1.0);
    GameObject* character = GameObject::Create("Character");
    character->GetTransform()->SetPosition(guest->GetTransform()->Position() + Vector3(0.0f, 0.0f, -3.0f));
    const Vector3 headingBefore = guest->GetTransform()->LocalEulerAngles();
    guest->Angry(character->GetTransform());
    const Vector3 stoppedAt = guest->GetTransform()->Position();
    Run(1.9);
    EXPECT_EQ(guest->GetTransform()->Position(), stoppedAt);
    EXPECT_TRUE(Param(*guest, HumanAnimation::IsAngryHash));
    EXPECT_FALSE(ColliderOn(*guest));
    const Vector3 facing = guest->GetTransform()->Forward();
    EXPECT_NEAR(facing.z, -1.0f, 1e-3f) << "it faces the character";
    Run(0.2);
    EXPECT_NE(guest->GetTransform()->Position(), stoppedAt);
    EXPECT_FALSE(Param(*guest, HumanAnimation::IsAngryHash));
    EXPECT_NEAR(guest->GetTransform()->LocalEulerAngles().y, headingBefore.y, 1e-3f);
    EXPECT_FALSE(ColliderOn(*guest)) << "only the route switches it on again";

    // The whole visit is two seconds longer.
    const double rest = RunUntilGone(guest);
    const double expected = (ToBesideBed() + OntoBed() + ToExit()) / 3.0 + 3.0 + 2.0;
    EXPECT_NEAR(1.0 + 2.1 + rest, expected, 3 * kStep);
}

TEST_F(CustomerTest, AVipFindingItsBedCleanedOnTheWayGoesStraightToSleep) {
    Customer* vip = SendVip();
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(bed->TargetVipCustomer(), vip);
    Run(1.0);
    bed->Initialization();  // still walking in: not called forward, just finds it clean
    Run(ToBesideBed() / 3.0 - 1.0 + 0.1);
    EXPECT_FALSE(vip->IsVipWaiting());
    EXPECT_FALSE(Param(*vip, HumanAnimation::IsVipIdleHash));
    EXPECT_TRUE(Param(*vip, HumanAnimation::IsSleepingHash));
}

TEST_F(CustomerTest, AWaitingVipLiesDownAQuarterSecondAfterTheCleaning) {
    Customer* vip = SendVip();
    Run(ToBesideBed() / 3.0 + 0.1);
    ASSERT_TRUE(vip->IsVipWaiting());
    EXPECT_TRUE(Param(*vip, HumanAnimation::IsVipIdleHash));
    const Vector3 waitingAt = vip->GetTransform()->Position();
    Run(2.0);
    EXPECT_EQ(vip->GetTransform()->Position(), waitingAt);
    bed->Initialization();  // the character cleans it
    EXPECT_FALSE(vip->IsVipWaiting());
    EXPECT_FALSE(ColliderOn(*vip));
    Run(0.2);
    EXPECT_FALSE(Param(*vip, HumanAnimation::IsSleepingHash));
    Run(0.1);
    EXPECT_TRUE(Param(*vip, HumanAnimation::IsSleepingHash));
    EXPECT_FALSE(Param(*vip, HumanAnimation::IsVipIdleHash));
    Run(OntoBed() / 3.0 + 0.1);
    EXPECT_EQ(vip->GetTransform()->Position(), std::get<0>(Routes()).pos6);
    Run(3.0 - 0.2);  // past the giving-up time of the first wait: it stays
    EXPECT_FALSE(Param(*vip, HumanAnimation::IsVipAngryHash));
}

TEST_F(CustomerTest, AVipGivesUpAfterFiveSecondsSulksThenWalksBackAndPaysNothing) {
    Customer* vip = SendVip();
    const double beside = ToBesideBed() / 3.0;
    Run(beside + 4.9);
    EXPECT_TRUE(vip->IsVipWaiting());
    Run(0.2);
    EXPECT_TRUE(Param(*vip, HumanAnimation::IsVipAngryHash));
    EXPECT_FALSE(Param(*vip, HumanAnimation::IsVipIdleHash));
    const Vector3 sulkingAt = vip->GetTransform()->Position();
    Run(2.8);  // stands angry for its WaitTime of 3 s
    EXPECT_EQ(vip->GetTransform()->Position(), sulkingAt);
    Run(0.2);
    EXPECT_NE(vip->GetTransform()->Position(), sulkingAt);
    EXPECT_FALSE(Param(*vip, HumanAnimation::IsVipAngryHash));
    const auto& back = std::get<2>(Routes());
    const double rest = RunUntilGone(vip);
    const double expected = Length({sulkingAt, back.pos1, back.pos2, back.pos3, back.pos4, back.pos5}) / 3.0;
    // It gave up 0.1 s before the first check above and sets off WaitTime later.
    EXPECT_NEAR(0.1 + 2.8 + 0.2 + rest, 3.0 + expected, 2 * kStep);
    EXPECT_EQ(game->GetCashier()->GetMoney(), 0);
    EXPECT_FALSE(bed->IsBlank());
}

struct GiveUpDrawCase {
    bool enabledVip;
    float vipRate;
    int vipsAfter;  // VIP guests out once the first has given up
};

class GiveUpDrawTest : public CustomerTest, public ::testing::WithParamInterface<GiveUpDrawCase> {};

// The draw after giving up either sends the next VIP guest to the still dirty bed or leaves the
// bed to a normal guest, who comes once the bed is cleaned. With VIP guests not yet allowed (the
// introduction's VIP came regardless) there is no draw, and the bed must not stay waiting for a
// VIP nobody sends.
TEST_P(GiveUpDrawTest, GivingUpDrawsOnceForTheNextVipOrLeavesTheBedToANormalGuest) {
    const GiveUpDrawCase& c = GetParam();
    Customer* first = SendVip();
    bed->enabledVip = c.enabledVip;
    bed->SetVipRate(c.vipRate);
    Run(ToBesideBed() / 3.0 + 5.1);
    ASSERT_TRUE(Param(*first, HumanAnimation::IsVipAngryHash));
    int vips = 0;
    for (Customer* guest : ActiveGuests()) vips += guest->IsVip() ? 1 : 0;
    EXPECT_EQ(vips, c.vipsAfter);
    const bool nextIsVip = c.vipsAfter == 2;
    EXPECT_EQ(bed->IsVip(), nextIsVip);
    if (nextIsVip) {
        EXPECT_NE(bed->TargetVipCustomer(), first);
        EXPECT_NE(bed->TargetVipCustomer(), nullptr);
    }

    // The character cleans the bed: a normal guest comes to it unless a VIP is on its way.
    Run(1.1);
    const std::size_t before = ActiveGuests().size();
    CleanAndSend(bed);
    const std::vector<Customer*> after = ActiveGuests();
    ASSERT_EQ(after.size(), before + (nextIsVip ? 0 : 1));
    if (nextIsVip) return;
    Customer* newcomer = nullptr;
    for (Customer* guest : after)
        if (guest != first) newcomer = guest;
    ASSERT_NE(newcomer, nullptr);
    EXPECT_FALSE(newcomer->IsVip());
    EXPECT_EQ(newcomer->TargetBed(), bed);
    // It sleeps in the bed and leaves it dirty again, like every guest.
    RunUntilGone(newcomer);
    EXPECT_FALSE(bed->IsBlank());
    EXPECT_EQ(game->GetCashier()->GetMoney(), kNormalPay);
}

INSTANTIATE_TEST_SUITE_P(Draws, GiveUpDrawTest,
                         ::testing::Values(GiveUpDrawCase{false, 100.0f, 1}, GiveUpDrawCase{true, 0.0f, 1},
                                           GiveUpDrawCase{true, 100.0f, 2}));

TEST_F(CustomerTest, TheTipCanBeTakenOnlyOnceItHasLanded) {
    Customer* vip = SendVip();
    Run(1.0);
    bed->Initialization();
    const double out = (ToBesideBed() + OntoBed()) / 3.0 - 1.0 + 3.0 + ToBesideBedOut() / 3.0;
    Run(out + 0.1);
    Collectable* tip = nullptr;
    for (engine::Transform* child : game->CollectableItemPool()->Children()) {
        auto* item = child->GetGameObject()->GetComponent<Collectable>();
        if (item && child->GetGameObject()->ActiveSelf() && item->itemType == ItemType::Money) tip = item;
    }
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->putCount, kTipMoney);
    auto* tipCollider = tip->GetGameObject()->GetComponent<engine::BoxCollider>();
    const Vector3 besideBed = std::get<1>(Routes()).pos1;
    EXPECT_TRUE(Param(*vip, HumanAnimation::IsTipHash));
    EXPECT_FALSE(tipCollider->Enabled()) << "in the air";
    EXPECT_FALSE(ColliderOn(*vip));
    Run(0.8);
    EXPECT_FALSE(tipCollider->Enabled()) << "still in the air";
    EXPECT_GT(tip->GetTransform()->Position().y, 0.0f);
    EXPECT_EQ(vip->GetTransform()->Position(), besideBed) << "it watches its tip";
    Run(0.2);
    EXPECT_TRUE(tipCollider->Enabled());
    const Vector3 landed = tip->GetTransform()->Position();
    EXPECT_NEAR(landed.y, besideBed.y, 1e-4f);
    EXPECT_GE(landed.x, besideBed.x - 1e-4f);
    EXPECT_LE(landed.x, besideBed.x + 0.5f + 1e-4f);
    EXPECT_LE(std::abs(landed.z - besideBed.z), 1.5f + 1e-4f);
    EXPECT_TRUE(ColliderOn(*vip));
    EXPECT_FALSE(Param(*vip, HumanAnimation::IsTipHash));
    RunUntilGone(vip);
    EXPECT_EQ(game->GetCashier()->GetMoney(), kVipPay);
}

TEST_F(CustomerTest, APooledGuestShowsOnlyTheObjectsOfItsCurrentItem) {
    bed->Initialization();
    bed->SetTargetItemType(ItemType::FieldItem2);
    spawner->SetCustomerMove(bed);
    Customer* guest = OnlyGuest();
    EXPECT_TRUE(guest->beforActionObjects[1]->ActiveSelf());
    RunUntilGone(guest);
    // Back from the pool for a bed that wants another item.
    Run(1.1);
    bed->Initialization();
    bed->SetTargetItemType(ItemType::FieldItem3);
    guest->SetMovePositions(std::get<0>(Routes()), std::get<1>(Routes()), std::get<2>(Routes()), bed);
    for (const auto* list : {&guest->waitActiveObjects, &guest->beforActionObjects,
                             &guest->aftorActionObjects, &guest->returnActionObjects}) {
        for (GameObject* object : *list) EXPECT_FALSE(object->ActiveSelf()) << object->Name();
    }
    guest->BeforeMove();
    EXPECT_TRUE(guest->beforActionObjects[2]->ActiveSelf());
}

}  // namespace
}  // namespace test
