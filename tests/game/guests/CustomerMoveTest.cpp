// The guest spawner: the routes it works out per bed, where a new guest stands, the spacing of
// guests asked for in quick succession (real time for the window, game time for the queue), the
// fast guests of the tutorial and the VIP introduction.

#include <gmock/gmock.h>

#include <functional>
#include <map>

#include "engine/core/Errors.h"
#include "game/store/StoreRecords.h"
#include "tests/game/guests/GuestStage.h"

namespace test {
namespace {

using Routes = CustomerMove::MovePositions;

// Every route point of one bed, with the x and z it must have.
struct RoutePoint {
    // The prefix names the part of the tuple: in is element 0, out is 1 and back is 2.
    const char* name;
    std::function<Vector3(const Routes&)> read;
    // The expected values are functions of the bed's position, so one table serves every bed.
    std::function<float(const Vector3& bed)> x;
    std::function<float(const Vector3& bed)> z;
};

// Worked for a bed at x 4, z 6: the way in turns off at x 2.75 on the kThird.z line, goes up to
// (2.75, 6), onto the bed at (4, 6) and ends at (4, 4.75). The way out leaves on the other side at
// x 5.25 and passes the cashier stop. The way back leaves at x 1.75 and has no cashier stop. Both
// leave the building 0.65 beside the way in.
const std::vector<RoutePoint>& RoutePoints() {
    // Built on the first call and reused for the other bed.
    static const std::vector<RoutePoint> points = {
        {"in.pos1", [](const Routes& r) { return std::get<0>(r).pos1; }, [](auto&) { return kStart.x; },
         [](auto&) { return kStart.z; }},
        {"in.pos2", [](const Routes& r) { return std::get<0>(r).pos2; }, [](auto&) { return kFirst.x; },
         [](auto&) { return kFirst.z; }},
        {"in.pos3", [](const Routes& r) { return std::get<0>(r).pos3; }, [](auto&) { return kSecond.x; },
         [](auto&) { return kSecond.z; }},
        {"in.pos4", [](const Routes& r) { return std::get<0>(r).pos4; }, [](auto& b) { return b.x - 1.25f; },
         [](auto&) { return kThird.z; }},
        {"in.pos5", [](const Routes& r) { return std::get<0>(r).pos5; }, [](auto& b) { return b.x - 1.25f; },
         [](auto& b) { return b.z; }},
        {"in.pos6", [](const Routes& r) { return std::get<0>(r).pos6; }, [](auto& b) { return b.x; },
         [](auto& b) { return b.z; }},
        {"in.pos7", [](const Routes& r) { return std::get<0>(r).pos7; }, [](auto& b) { return b.x; },
         [](auto& b) { return b.z - 1.25f; }},
        {"out.pos1", [](const Routes& r) { return std::get<1>(r).pos1; }, [](auto& b) { return b.x + 1.25f; },
         [](auto& b) { return b.z; }},
        {"out.pos2", [](const Routes& r) { return std::get<1>(r).pos2; }, [](auto& b) { return b.x + 1.25f; },
         [](auto&) { return kThird.z; }},
        {"out.pos3", [](const Routes& r) { return std::get<1>(r).pos3; },
         [](auto&) { return kCashierStop.x; }, [](auto&) { return kCashierStop.z; }},
        {"out.pos4", [](const Routes& r) { return std::get<1>(r).pos4; },
         [](auto&) { return kSecond.x + 0.65f; }, [](auto&) { return kSecond.z; }},
        {"out.pos5", [](const Routes& r) { return std::get<1>(r).pos5; },
         [](auto&) { return kFirst.x + 0.65f; }, [](auto&) { return kFirst.z; }},
        {"out.pos6", [](const Routes& r) { return std::get<1>(r).pos6; }, [](auto&) { return kEnd.x; },
         [](auto&) { return kEnd.z; }},
        {"back.pos1", [](const Routes& r) { return std::get<2>(r).pos1; },
         [](auto& b) { return b.x - 2.25f; }, [](auto& b) { return b.z; }},
        {"back.pos2", [](const Routes& r) { return std::get<2>(r).pos2; },
         [](auto& b) { return b.x - 2.25f; }, [](auto&) { return kThird.z; }},
        {"back.pos3", [](const Routes& r) { return std::get<2>(r).pos3; },
         [](auto&) { return kSecond.x + 0.65f; }, [](auto&) { return kSecond.z; }},
        {"back.pos4", [](const Routes& r) { return std::get<2>(r).pos4; },
         [](auto&) { return kFirst.x + 0.65f; }, [](auto&) { return kFirst.z; }},
        {"back.pos5", [](const Routes& r) { return std::get<2>(r).pos5; }, [](auto&) { return kEnd.x; },
         [](auto&) { return kEnd.z; }},
    };
    return points;
}

using CustomerMoveTest = GuestStageTest;

TEST_F(CustomerMoveTest, EveryBedHasItsOwnRoutesOnTheFloor) {
    // Stops the test before the list is indexed below if a bed has no routes.
    ASSERT_EQ(spawner->MovePositionsList().size(), 2u);
    // The two beds stand apart, so a route built from the wrong bed shows.
    ASSERT_NE(BedAt(0)->GetTransform()->Position().x, BedAt(1)->GetTransform()->Position().x);
    for (int i = 0; i < 2; ++i) {
        const Vector3 bed = BedAt(i)->GetTransform()->Position();
        // The list is in the order of the beds' indices, which is how a bed finds its own routes.
        const Routes& routes = spawner->MovePositionsList()[static_cast<std::size_t>(i)];
        for (const RoutePoint& point : RoutePoints()) {
            SCOPED_TRACE(std::string("bed ") + std::to_string(i) + " " + point.name);
            const Vector3 p = point.read(routes);
            EXPECT_FLOAT_EQ(p.x, point.x(bed));
            // The height is 0 on every point, whatever the height of the bed.
            EXPECT_FLOAT_EQ(p.y, 0.0f);
            EXPECT_FLOAT_EQ(p.z, point.z(bed));
        }
    }
}

TEST_F(CustomerMoveTest, AGuestStandsAtTheEntranceOnTheFloorWithItsBedsRoutes) {
    Run(1.5);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Bed* bed = BedAt(i);
        bed->Initialization();
        // Set before the request, since the guest takes its item type from the bed when it is
        // sent.
        bed->SetTargetItemType(ItemType::FieldItem3);
        spawner->SetCustomerMove(bed);
        // The newest guest is the last in the list, which the tests here rely on after each
        // request.
        Customer* guest = ActiveGuests().back();
        // No frame has run since the request, so even a guest that may start at once still stands
        // at the entrance.
        EXPECT_EQ(guest->GetTransform()->Position(), Vector3(kStart.x, 0.0f, kStart.z));
        EXPECT_EQ(guest->TargetBed(), bed);
        EXPECT_EQ(guest->targeItemType, ItemType::FieldItem3);
        EXPECT_FALSE(guest->IsVip());
        // Longer than the one-second window, so the second bed's guest does not have to queue
        // behind this one.
        Run(1.1);
    }
}

TEST_F(CustomerMoveTest, ABedWithoutRoutesIsAnOutOfRangeErrorNamingIndex) {
    // Just outside both ends of the valid indices 0 and 1.
    for (int index : {-1, 2}) {
        BedAt(1)->SetIndex(index);
        try {
            spawner->SetCustomerMove(BedAt(1));
            ADD_FAILURE() << "index " << index << " was accepted";
        } catch (const engine::ArgumentOutOfRangeException& error) {
            EXPECT_EQ(error.ParamName(), "index");
        }
    }
    // The error comes before a guest is put on the stage, so a refused request leaves nobody
    // standing there.
    EXPECT_TRUE(ActiveGuests().empty());
}

// When each guest of a burst of requests first leaves the entrance, in seconds after the first
// request. A request at `at` seconds after the first one.
struct SpacingCase {
    // The two lists run in parallel: startsAt[i] is the expected start of the guest asked for at
    // requestsAt[i], so they must be equally long.
    const char* situation;
    std::vector<double> requestsAt;
    std::vector<double> startsAt;
};

class GuestSpacingTest : public GuestStageTest, public ::testing::WithParamInterface<SpacingCase> {};

// Each pass sends the requests that are due, runs one frame and then notes which guests have left
// the entrance. A start of -1 marks a guest still waiting.
TEST_P(GuestSpacingTest, GuestsWithinOneSecondOfTheLastStartWaitTheirTurn) {
    const SpacingCase& c = GetParam();
    Run(1.5);  // out of the first second after start-up, in which every request waits
    Bed* bed = BedAt(0);
    bed->Initialization();
    const double origin = engine::Time::GameTime();
    std::vector<Customer*> guests;
    std::vector<double> starts;
    std::size_t next = 0;
    // Eight seconds leave room for the latest start expected in the cases, 4.4 s.
    while (engine::Time::GameTime() - origin < 8.0) {
        // The small slack keeps a request from slipping by a frame when the summed frame times
        // fall a hair short of its time.
        while (next < c.requestsAt.size() && engine::Time::GameTime() - origin >= c.requestsAt[next] - 1e-4) {
            spawner->SetCustomerMove(bed);
            guests.push_back(ActiveGuests().back());
            starts.push_back(-1.0);
            ++next;
        }
        RunFrames(1, kStep);
        for (std::size_t i = 0; i < guests.size(); ++i) {
            // An exact comparison works because a waiting guest is not moved at all, and the first
            // leg changes x.
            if (starts[i] < 0.0 && guests[i]->GetTransform()->Position().x != kStart.x) {
                // It left during the frame just run.
                starts[i] = engine::Time::GameTime() - kStep - origin;
            }
        }
    }
    ASSERT_EQ(starts.size(), c.startsAt.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(i);
        // Starts are only seen at frame ends, so they may be off by up to one frame.
        EXPECT_NEAR(starts[i], c.startsAt[i], kStep + 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Spacing, GuestSpacingTest,
    ::testing::Values(SpacingCase{"two quick ones queue by their place", {0.0, 0.3, 0.6}, {0.0, 1.3, 2.6}},
                      SpacingCase{
                          "after the window a request starts at once", {0.0, 1.2, 1.5}, {0.0, 1.2, 2.5}},
                      SpacingCase{"the queue empties again", {0.0, 0.5, 3.0, 3.4}, {0.0, 1.5, 3.0, 4.4}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(CustomerMoveTest, RequestsInTheFirstSecondAfterStartUpAllWait) {
    // The stage's set-up ran 0.04 s after start-up.
    Bed* bed = BedAt(0);
    bed->Initialization();
    spawner->SetCustomerMove(bed);
    Customer* guest = OnlyGuest();
    // The wait is one second from the request: at 0.9 s the guest still stands there, and at 1.1 s
    // it has left.
    Run(0.9);
    EXPECT_FLOAT_EQ(guest->GetTransform()->Position().x, kStart.x);
    Run(0.2);
    EXPECT_NE(guest->GetTransform()->Position().x, kStart.x);
}

TEST_F(CustomerMoveTest, TheWindowIsRealTimeAndTheQueueGameTime) {
    Run(1.5);
    Bed* bed = BedAt(0);
    bed->Initialization();
    spawner->SetCustomerMove(bed);  // at once
    // Run goes on counting real time while game time stands still, which pulls the two clocks
    // apart.
    engine::Time::SetTimeScale(0.0f);
    Run(0.3);
    spawner->SetCustomerMove(bed);  // inside the window: waits one second of game time
    Customer* waiting = ActiveGuests().back();
    Run(3.0);
    EXPECT_FLOAT_EQ(waiting->GetTransform()->Position().x, kStart.x) << "game time stood still";
    spawner->SetCustomerMove(bed);  // 3.3 s of real time after the first: at once
    Customer* late = ActiveGuests().back();
    engine::Time::SetTimeScale(1.0f);
    // None of the waiting guest's second passed during the standstill, so it still stands at 0.5 s
    // and has left at 1.1 s. The late guest was released at once and only needed game time to
    // move.
    Run(0.5);
    EXPECT_NE(late->GetTransform()->Position().x, kStart.x);
    EXPECT_FLOAT_EQ(waiting->GetTransform()->Position().x, kStart.x);
    Run(0.6);
    EXPECT_NE(waiting->GetTransform()->Position().x, kStart.x);
}

struct SpeedUpCase {
    int count;
    // The expected speeds of successive guests; the length of the list is also the number of
    // requests made.
    std::vector<float> speeds;
    int countAfter;
};

class SpeedUpTest : public GuestStageTest, public ::testing::WithParamInterface<SpeedUpCase> {};

// Speed and wait time are fixed when the guest is sent, so no frames need to run between requests.
TEST_P(SpeedUpTest, FastGuestsUseUpTheCountOnePerRequest) {
    const SpeedUpCase& c = GetParam();
    spawner->SetSpeedUpCustmerCount(c.count);
    BedAt(0)->Initialization();
    for (std::size_t i = 0; i < c.speeds.size(); ++i) {
        SCOPED_TRACE(i);
        spawner->SetCustomerMove(BedAt(0));
        Customer* guest = ActiveGuests().back();
        EXPECT_FLOAT_EQ(guest->Speed(), c.speeds[i]);
        // A fast guest is 1.4 times as fast, 3 * 1.4 = 4.2, and its wait is shorter by the same
        // factor: 3 / 1.4 = 2.142857.
        EXPECT_NEAR(guest->WaitTime(), c.speeds[i] == 3.0f ? 3.0f : 2.142857f, 1e-5f);
    }
    EXPECT_EQ(spawner->SpeedUpCustmerCount(), c.countAfter);
}

// With a count of 2, two guests are fast, the third is normal and the count stays at 0. It must
// not drop below that, since a negative count makes every guest fast.
INSTANTIATE_TEST_SUITE_P(SpeedUp, SpeedUpTest,
                         ::testing::Values(SpeedUpCase{0, {3.0f, 3.0f}, 0},
                                           SpeedUpCase{1, {4.2f, 3.0f, 3.0f}, 0},
                                           SpeedUpCase{2, {4.2f, 4.2f, 3.0f}, 0},
                                           // Below zero it is never used up: every guest is fast.
                                           SpeedUpCase{-1, {4.2f, 4.2f}, -1}));

// The VIP introduction with the count at three.
class VipTutorialTest : public GuestStageTest {
protected:
    void SetUp() override {
        GuestStageTest::SetUp();
        // Only borrowed: the store owns the state, and the spawner's changes to it are read back
        // through this pointer.
        state = Store::PermanentStore::Instance().customerMove.get();
        state->isTutorial = true;
        // Gets past the first second after start-up, so that the first request of a test does not
        // queue.
        Run(1.5);
    }
    // Looks at active guests only, so a VIP that has left the stage is not in the result.
    std::vector<Customer*> Vips() const {
        std::vector<Customer*> vips;
        for (Customer* guest : ActiveGuests())
            if (guest->IsVip()) vips.push_back(guest);
        return vips;
    }
    Store::CustomerMoveState* state = nullptr;
};

TEST_F(VipTutorialTest, TheThirdRequestFirstSendsAVipToTheDirtyBed) {
    Bed* clean = BedAt(1);
    clean->Initialization();  // bed 0 stays dirty, as every bed starts
    spawner->SetCustomerMove(clean);
    // Longer than the window, so no guest is waiting when the third request comes and the VIP can
    // set off straight away.
    Run(1.2);
    spawner->SetCustomerMove(clean);
    Run(1.2);
    EXPECT_TRUE(Vips().empty());
    spawner->SetCustomerMove(clean);
    // Checked without running a frame: the VIP is sent within the third request itself.
    ASSERT_EQ(Vips().size(), 1u);
    EXPECT_EQ(Vips().front()->TargetBed(), BedAt(0));
    EXPECT_TRUE(BedAt(0)->IsVip());
    int forClean = 0;
    for (Customer* guest : ActiveGuests()) forClean += guest->TargetBed() == clean ? 1 : 0;
    EXPECT_EQ(forClean, 3) << "the request's own guest comes as well";
    Run(0.1);
    // The VIP set off at once: the camera shows it, and the introduction is over for good.
    EXPECT_FLOAT_EQ(game->FocusDuration(), 2.5f);
    EXPECT_FALSE(state->isTutorial);
    EXPECT_TRUE(state->vipEnable);
    EXPECT_TRUE(BedAt(0)->enabledVip);
    EXPECT_TRUE(BedAt(1)->enabledVip);
}

TEST_F(VipTutorialTest, AVipThatHadToWaitOpensVipGuestsButKeepsTheIntroductionForNextStage) {
    Bed* clean = BedAt(1);
    clean->Initialization();
    // All three come in the same instant. The first guest starts at once, the second is first in
    // the queue, the VIP takes the second place and the third request's own guest stands behind
    // it.
    for (int i = 0; i < 3; ++i) spawner->SetCustomerMove(clean);  // the VIP lands in the queue
    ASSERT_EQ(Vips().size(), 1u);
    // The VIP sets off 2 s later, second in the queue; one guest still waits behind it then,
    // which holds the end back by another 5 s.
    Run(6.8);
    EXPECT_FALSE(state->vipEnable);
    Run(0.4);
    EXPECT_TRUE(state->vipEnable);
    EXPECT_TRUE(state->isTutorial);
    EXPECT_TRUE(BedAt(0)->enabledVip);
}

TEST_F(VipTutorialTest, WithoutADirtyBedTheIntroductionTriesEverySecond) {
    BedAt(0)->Initialization();
    BedAt(1)->Initialization();
    // The third request reaches the count, but with both beds clean there is no bed to send the
    // VIP to.
    for (int i = 0; i < 3; ++i) {
        spawner->SetCustomerMove(BedAt(1));
        Run(1.2);
    }
    Run(2.0);
    EXPECT_TRUE(Vips().empty());
    BedAt(0)->Dirty();
    // A little over one retry period, so one try falls into it wherever in its second the spawner
    // is.
    Run(1.05);
    ASSERT_EQ(Vips().size(), 1u);
    EXPECT_EQ(Vips().front()->TargetBed(), BedAt(0));
}

TEST_F(VipTutorialTest, LaterRequestsDoNotStartItAgain) {
    BedAt(1)->Initialization();
    // Six requests are twice the count of three, so a count that began again would send a second
    // VIP on the last one.
    for (int i = 0; i < 6; ++i) {
        spawner->SetCustomerMove(BedAt(1));
        Run(1.2);
    }
    int vipsSent = 0;
    // Goes through the whole pool and not just the active guests, so a VIP that is no longer
    // active is counted too. The null check below passes over children that are not guests.
    for (engine::Transform* child : game->CustomerPool()->Children()) {
        auto* guest = child->GetGameObject()->GetComponent<Customer>();
        if (guest && guest->IsVip()) ++vipsSent;
    }
    EXPECT_EQ(vipsSent, 1);
}

}  // namespace
}  // namespace test
