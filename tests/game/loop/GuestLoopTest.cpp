// The guest loop end to end on a small motel, the character steered only by the player's finger:
// fetch a towel, clean the bed, the guest comes, sleeps, leaves the bed dirty, pays at the
// cashier and goes home, and the character collects the payment.

#include <gtest/gtest.h>

#include "tests/game/loop/LoopStage.h"

namespace test {
namespace {

class GuestLoopTest : public LoopStageTest {};

TEST_F(GuestLoopTest, ATowelCleansTheBedAndTheGuestItBringsPaysTheCharacterAtTheCashier) {
    Load(/*vipRate=*/0, /*vipEnabled=*/false);
    ASSERT_FALSE(bed->IsBlank());
    ASSERT_EQ(bed->TargetItemType(), ItemType::FieldItem1);
    ASSERT_TRUE(ActiveGuests().empty());

    FetchTowels(1);
    const int carried = Towels();
    CleanTheBed();
    EXPECT_EQ(Towels(), carried - 1) << "one towel goes into the bed";
    const auto guests = ActiveGuests();
    ASSERT_EQ(guests.size(), 1u) << "exactly one guest is sent";
    Customer* guest = *guests.begin();
    EXPECT_FALSE(guest->IsVip());

    // The guest walks in and sleeps; the bed stays clean while it does.
    ASSERT_TRUE(RunUntil([&] { return Param(*guest, HumanAnimation::IsSleepingHash); }, 20.0));
    EXPECT_LT(Flat(guest->GetTransform()->Position() - bed->Position()), 1.5f);
    EXPECT_TRUE(bed->IsBlank());

    // It gets up: the bed is dirty again and wants one of the stage's items.
    ASSERT_TRUE(RunUntil([&] { return !bed->IsBlank(); }, 5.0));
    EXPECT_FALSE(Param(*guest, HumanAnimation::IsSleepingHash));
    EXPECT_EQ(bed->TargetItemType(), ItemType::FieldItem1);
    EXPECT_EQ(PileModels(), 0);

    // It pays on its way out (the pile grows), then goes back into the pool.
    ASSERT_TRUE(RunUntil([&] { return PileModels() > 0; }, 20.0)) << "the guest never paid";
    EXPECT_EQ(PileModels(), 1);
    EXPECT_EQ(game->GetCashier()->Moneys(), (std::vector<int>{kNormalPay}));
    EXPECT_TRUE(guest->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return !guest->GetGameObject()->ActiveSelf(); }, 20.0));
    EXPECT_EQ(guest->GetTransform()->Parent(), game->CustomerPool());
    EXPECT_TRUE(ActiveGuests().empty());
    EXPECT_EQ(Money(), 0) << "nobody collected yet";

    // The character walks to the cashier, stands still and takes the payment.
    ASSERT_TRUE(WalkTo(kLoopCashier));
    Run(0.5);
    EXPECT_EQ(Money(), kNormalPay);
    EXPECT_TRUE(game->GetCashier()->Moneys().empty());
    Run(0.5);
    EXPECT_EQ(PileModels(), 0) << "the pile's models flew to the character";
    EXPECT_EQ(Money(), kNormalPay);
}

// Cleaning a bed sends a guest only when no VIP guest is already on its way to it. The bed is
// cleaned once, its guest sleeps and wakes (dirtying it, and drawing a VIP at a rate of 100),
// then the character cleans it again with its second towel.
TEST_F(GuestLoopTest, ACleanedBedGetsOneNewGuestUnlessAVipIsHeadingForIt) {
    struct Case {
        const char* name;
        int vipRate;
        std::size_t newGuests;
    };
    for (const Case c : {Case{"normal bed", 0, 1u}, Case{"VIP bed", 100, 0u}}) {
        SCOPED_TRACE(c.name);
        if (c.vipRate > 0) {  // a fresh stage for the second case
            TearDown();
            StartEngine({});
        }
        Load(c.vipRate, /*vipEnabled=*/c.vipRate > 0);
        FetchTowels(2);
        CleanTheBed();
        ASSERT_EQ(ActiveGuests().size(), 1u);
        Customer* first = *ActiveGuests().begin();
        ASSERT_TRUE(RunUntil([&] { return !bed->IsBlank(); }, 30.0)) << "the first guest never woke";
        ASSERT_EQ(bed->IsVip(), c.vipRate > 0);
        Customer* vip = bed->TargetVipCustomer();
        ASSERT_EQ(vip != nullptr, c.vipRate > 0);

        const auto before = ActiveGuests();
        CleanTheBed();
        Run(2.5);  // past the spawner's spacing
        std::set<Customer*> sent;
        for (Customer* guest : ActiveGuests()) {
            if (!before.count(guest) && guest != first) sent.insert(guest);
        }
        EXPECT_EQ(sent.size(), c.newGuests);
        if (vip) {
            // The VIP finds its bed clean and goes to sleep in it.
            ASSERT_TRUE(RunUntil([&] { return Param(*vip, HumanAnimation::IsSleepingHash); }, 20.0));
            EXPECT_LT(Flat(vip->GetTransform()->Position() - bed->Position()), 1.5f);
        }
    }
}

// Running into a walking guest: the guest stands angry for 2 seconds and then walks on; the
// character stumbles, drops what it carries and loses its input until it gets up.
TEST_F(GuestLoopTest, RunningIntoAGuestAngersItForTwoSecondsAndTripsTheCharacter) {
    Load(/*vipRate=*/0, /*vipEnabled=*/false);
    FetchTowels(2);
    CleanTheBed();
    ASSERT_EQ(Towels(), 1);
    ASSERT_EQ(ActiveGuests().size(), 1u);
    Customer* guest = *ActiveGuests().begin();
    const Vector3 corridor(5.0f, 0.0f, 4.2f);  // on the guest's way in, ahead of it
    ASSERT_TRUE(WalkTo(corridor, 15.0));

    ASSERT_TRUE(Steer([&] { return guest->GetTransform()->Position(); },
                      [&] { return player->TimeoutStumble() > 0.0f; }, 15.0))
        << "the character never reached the guest";
    EXPECT_TRUE(Param(*guest, HumanAnimation::IsAngryHash));
    EXPECT_FALSE(player->playerMove->InputEnabled());
    const Vector3 stoppedAt = guest->GetTransform()->Position();

    Run(0.5);  // the second variant drops the load 0.35 s after the touch
    EXPECT_EQ(Towels(), 0);
    EXPECT_TRUE(player->Backpack().empty());
    Run(1.3);
    EXPECT_TRUE(Param(*guest, HumanAnimation::IsAngryHash));
    EXPECT_LT(Flat(guest->GetTransform()->Position() - stoppedAt), 1e-3f) << "an angry guest stands";
    Run(0.3);
    EXPECT_FALSE(Param(*guest, HumanAnimation::IsAngryHash));
    Run(0.5);
    EXPECT_GT(Flat(guest->GetTransform()->Position() - stoppedAt), 0.5f) << "it walks on";
    EXPECT_TRUE(player->playerMove->InputEnabled()) << "up again 2.5 s after the touch";
    // It still sleeps in the bed it came for.
    ASSERT_TRUE(RunUntil([&] { return Param(*guest, HumanAnimation::IsSleepingHash); }, 20.0));
}

}  // namespace
}  // namespace test
