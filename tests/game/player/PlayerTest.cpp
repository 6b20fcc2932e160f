// The character's stack and contacts through the real frame loop: sources, beds, guests and the
// cashier put where the character stands, the physics stepping once a frame.

#include "game/player/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "game/core/ItemTypeExtension.h"
#include "game/economy/ItemBox.h"
#include "game/sound/Sound.h"
#include "game/store/ConfigStore.h"
#include "tests/game/player/PlayerStage.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using test::kPlayerStart;

// Reads results two ways: the saved counts through State(), and the visible stack through
// player->Backpack(). Checking both shows when the count and the stack drift apart. The helpers
// below put objects at kPlayerStart, so they only touch a character that still stands near its
// start.
class PlayerTest : public test::PlayerStageTest {
protected:
    // Looked up afresh on each call and not kept, because some tests tear the stage down and set
    // it up again in the middle.
    Store::PlayerState& State() { return *Store::PermanentStore::Instance().player; }
    // The saved count for one field item, not the number of entries on the stack. The type must be
    // a field item, since its index goes into the array unchecked.
    int Count(ItemType type) {
        return State()
            .stock->fieldItems[static_cast<std::size_t>(ItemTypeExtension::GetFieldItemIndex(type))];
    }
    // Money lives only in the saved state; it never becomes an entry of the backpack.
    int Money() { return State().stock->money; }

    // A trigger volume with a component, standing where the character stands.
    template <class T>
    T* Touching(const char* name, const char* tag, const Vector3& offset = Vector3(0.0f)) {
        // The position is set before the component is added. The box is 2 m wide and centred 1 m
        // up, so it reaches from the floor to 2 m and 1 m to each side of its position. With an
        // offset of 2 m along z it spans z 1 to 3 from the start. The object stays in the scene
        // until a test destroys it or the stage goes.
        GameObject* object = GameObject::Create(name);
        object->SetTag(tag);
        object->GetTransform()->SetPosition(kPlayerStart + offset);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(Vector3(2.0f));
        box->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
        return object->AddComponent<T>();
    }
    // A fixed item server; with a gauge, it hands items out at the stock-time interval.
    Collectable* Source(ItemType type, int putCount, bool gauge, bool isPickUp = false) {
        // A test that goes on after the source has done its part must destroy the object, or it
        // keeps handing out items to a character that stands in it.
        auto* source = Touching<Collectable>("Source", "Collectable");
        source->itemType = type;
        source->putCount = putCount;
        source->isPickUp = isPickUp;
        // The gauge object is what switches the interval on; without it the source serves on every
        // physics step as long as there is room.
        if (gauge) source->coolTimeObj = test::ChildOf(*source->GetGameObject(), "Gauge");
        return source;
    }
    void Carry(std::initializer_list<ItemType> types) {
        // A null item makes the player supply one itself, and it sits at its final place at once.
        // That is why callers may check positions without running a frame.
        for (ItemType type : types) player->PutItem(type, nullptr);
    }
    // Listed from the bottom of the stack to the top, the order in which the items were put on.
    std::vector<ItemType> StackTypes() const {
        std::vector<ItemType> types;
        for (const auto& entry : player->Backpack()) types.push_back(entry.itemType);
        return types;
    }
    // The index is zero-based from the bottom and not checked. The position is relative to the
    // item's parent, so an item still in flight gives a value away from its place.
    Vector3 LocalAt(int index) const {
        return player->Backpack()[static_cast<std::size_t>(index)].item->GetTransform()->LocalPosition();
    }
};

// Compares by distance, so one tolerance covers all three axes; the actual position is printed
// because the distance alone would not show which axis is off.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(glm::length(actual - expected), 0.0f, 1e-4f)
        << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST_F(PlayerTest, TheStackRisesInColumnsOfTheGradesHeightThatFollowBackwards) {
    // The expected positions below are worked out for columns of five, so a change to the test's
    // table stops here and not in a confusing mismatch.
    ASSERT_EQ(test::kGrades[0].maxStackHeight, 5);
    // Ten items fill two columns of five. The single FieldItem3 is the fifth entry, the top of the
    // first column, so popping it later shifts exactly the five entries above.
    Carry({ItemType::FieldItem1, ItemType::FieldItem2, ItemType::FieldItem1, ItemType::FieldItem2,
           ItemType::FieldItem3, ItemType::FieldItem1, ItemType::FieldItem4, ItemType::FieldItem1,
           ItemType::FieldItem1, ItemType::FieldItem2});
    struct Case {
        int entry;  // one-based, from the bottom
        Vector3 local;
    };
    // With a zero-based index i and height h, an entry sits at y = (i % h) * 0.25 and z = -(i / h)
    // * 0.33. Entry 10 has i = 9: 9 % 5 = 4 gives y 1.0, and 9 / 5 = 1 gives z -0.33.
    for (const Case c : {Case{1, {0.0f, 0.0f, 0.0f}}, Case{5, {0.0f, 1.0f, 0.0f}},
                         Case{6, {0.0f, 0.0f, -0.33f}}, Case{10, {0.0f, 1.0f, -0.33f}}}) {
        SCOPED_TRACE(c.entry);
        ExpectNear(LocalAt(c.entry - 1), c.local);
    }
    // The places are measured from the container, so the items must hang under it; a stumble
    // relies on this too, as it moves the whole load by giving the container another parent.
    EXPECT_EQ(player->Backpack()[0].item->GetTransform()->Parent(),
              player->backpackContainer->GetTransform());
    EXPECT_EQ(Count(ItemType::FieldItem1), 5);
    EXPECT_EQ(Count(ItemType::FieldItem2), 3);

    // A lower column height (grade 2: 2 high) counts for entries placed from then on.
    player->UpdatePlayerMaxStockGrade(1);
    Collectable* popped = player->PopItem(ItemType::FieldItem3);  // entry 5: those above re-place
    ASSERT_NE(popped, nullptr);
    // The old sixth entry now has index 4. At height 2 that is the bottom of the third column: 4 /
    // 2 = 2, so z is -0.66.
    ExpectNear(LocalAt(4), Vector3(0.0f, 0.0f, -0.66f));
    // Index 8 is the last of the nine left: 8 / 2 = 4 columns back gives z -1.32, again at the
    // bottom.
    ExpectNear(LocalAt(8), Vector3(0.0f, 0.0f, -1.32f));
    ExpectNear(LocalAt(0), Vector3(0.0f));  // below the pop: not placed again
}

TEST_F(PlayerTest, AnItemFlownOntoTheStackSettlesAtItsPlace) {
    Carry({ItemType::FieldItem1});
    Collectable* item = game->InstantiateCollectable(ItemType::FieldItem2, nullptr, false);
    // Three metres to the side, so that the distance checked right after PutItem cannot be
    // mistaken for an item already in place.
    item->GetTransform()->SetPosition(kPlayerStart + Vector3(3.0f, 0.0f, 0.0f));
    player->PutItem(ItemType::FieldItem2, item);
    EXPECT_GT(glm::length(LocalAt(1) - Vector3(0.0f, 0.25f, 0.0f)), 1.0f);  // still on its way
    // The flight takes 0.15 s, so ten frames of 0.02 s are enough for it to land at index 1, one
    // item height of 0.25 up.
    Run(0.2);
    ExpectNear(LocalAt(1), Vector3(0.0f, 0.25f, 0.0f));
}

TEST_F(PlayerTest, PickUpsNeedRoomForTheWholePutCount) {
    struct Case {
        int carried;
        int putCount;
        int after;
    };
    ASSERT_EQ(State().maxTotalStock, 10);
    // A pick-up is all or nothing. With room for 10, 9 carried and a put count of 2 would make 11,
    // so nothing is taken, not even the one that would fit; 8 and 2 make exactly 10 and pass.
    for (const Case c : {Case{9, 1, 10}, Case{9, 2, 9}, Case{8, 2, 10}, Case{10, 1, 10}}) {
        SCOPED_TRACE(testing::Message() << c.carried << " carried, put count " << c.putCount);
        for (int i = 0; i < c.carried; ++i) player->PutItem(ItemType::FieldItem1, nullptr);
        Collectable* source = Source(ItemType::FieldItem2, c.putCount, false);
        RunFrames(3, kStep);  // Enter, then a pick-up each step while there is room
        // The source goes before the stack is emptied, otherwise the room made by popping would be
        // filled again at once. The extra frame lets the destruction take effect.
        engine::Destroy(source->GetGameObject());
        RunFrames(1, kStep);
        EXPECT_EQ(Count(ItemType::FieldItem1) + Count(ItemType::FieldItem2), c.after);
        EXPECT_EQ(static_cast<int>(player->Backpack().size()), c.after);
        while (player->CanPopItem(ItemType::FieldItem1, 1)) player->PopItem(ItemType::FieldItem1);
        while (player->CanPopItem(ItemType::FieldItem2, 1)) player->PopItem(ItemType::FieldItem2);
    }
}

TEST_F(PlayerTest, AServerWithAGaugeHandsOutOneItemPerStockTime) {
    // An item every 5 physics steps at grade 1, every 13 at grade 2; the first step in the
    // volume is its Enter.
    struct Case {
        int stockTimeGrade;
        double standing;
        int taken;
    };
    // Run(0.22) is 11 frames: one Enter and 10 stays, so 10 / 5 = 2 items. Run(0.52) has 25 stays
    // and gives 5. At the second grade 0.5 s has 24 stays, one full interval of 13, and 0.62 s has
    // 30, which covers two.
    for (const Case c : {Case{0, 0.22, 2}, Case{0, 0.52, 5}, Case{1, 0.5, 1}, Case{1, 0.62, 2}}) {
        SCOPED_TRACE(testing::Message() << "grade " << c.stockTimeGrade << ", " << c.standing << " s");
        // The grade passed in is zero-based, one less than the grade number in the tables.
        player->UpdatePlayerStockTimeGrade(c.stockTimeGrade);
        Collectable* source = Source(ItemType::FieldItem1, 1, true);
        Run(c.standing);
        EXPECT_EQ(Count(ItemType::FieldItem1), c.taken);
        engine::Destroy(source->GetGameObject());
        RunFrames(1, kStep);
        while (player->CanPopItem(ItemType::FieldItem1, 1)) player->PopItem(ItemType::FieldItem1);
    }
}

TEST_F(PlayerTest, PoppingTakesTheTopmostItemOfTheTypeAndClosesTheGap) {
    Carry({ItemType::FieldItem1, ItemType::FieldItem2, ItemType::FieldItem1, ItemType::FieldItem2});
    // The items are remembered before the first pop, because each pop shifts the indices and the
    // test must tell two items of the same type apart.
    const std::vector<Collectable*> items = {
        player->Backpack()[0].item.Get(), player->Backpack()[1].item.Get(), player->Backpack()[2].item.Get(),
        player->Backpack()[3].item.Get()};

    // The search runs from the top down: the first pop takes index 3, the second skips the
    // FieldItem1 at index 2 and takes index 1.
    EXPECT_EQ(player->PopItem(ItemType::FieldItem2), items[3]);
    EXPECT_EQ(player->PopItem(ItemType::FieldItem2), items[1]);
    EXPECT_EQ(StackTypes(), (std::vector<ItemType>{ItemType::FieldItem1, ItemType::FieldItem1}));
    EXPECT_EQ(player->Backpack()[1].item.Get(), items[2]);
    ExpectNear(LocalAt(1), Vector3(0.0f, 0.25f, 0.0f));  // at once, without motion
    // A popped item leaves the stack without a parent; where it goes next is up to the caller.
    EXPECT_EQ(items[1]->GetTransform()->Parent(), nullptr);
    EXPECT_EQ(Count(ItemType::FieldItem2), 0);

    // Nothing of the type on the stack: none comes back, the count still drops (callers ask
    // CanPopItem first).
    EXPECT_FALSE(player->CanPopItem(ItemType::FieldItem3, 1));
    // None is refused even for an amount of zero, so an unset type never passes as something the
    // stack can give.
    EXPECT_FALSE(player->CanPopItem(ItemType::None, 0));
    EXPECT_EQ(player->PopItem(ItemType::FieldItem3), nullptr);
    EXPECT_EQ(Count(ItemType::FieldItem3), -1);
}

TEST_F(PlayerTest, BoxesShowTheirContentsOnlyAtTheTopOfAColumnAndOfTheStack) {
    std::vector<ItemBox*> boxes;
    // Seven boxes make one full column of five and a second of two. Each one gets time to land
    // before the next is put, so no box is in flight when the flags are read.
    for (int i = 0; i < 7; ++i) {
        Collectable* item = game->InstantiateCollectable(ItemType::FieldItem1, nullptr, false);
        auto* box = item->GetGameObject()->AddComponent<ItemBox>();
        box->boxContents.push_back(test::ChildOf(*item->GetGameObject(), "Contents"));
        boxes.push_back(box);
        player->PutItem(ItemType::FieldItem1, item);
        Run(0.2);
    }
    auto shown = [&] {
        std::vector<bool> flags;
        for (const auto& entry : player->Backpack())
            flags.push_back(entry.item->GetComponent<ItemBox>()->IsShowingBoxContents());
        return flags;
    };
    // Index 4 closes the full first column and index 6 is the top of the stack. The others have a
    // box above them, so their contents stay hidden.
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false, true, false, true}));
    Collectable* top = player->PopItem(ItemType::FieldItem1);
    EXPECT_TRUE(top->GetComponent<ItemBox>()->IsShowingBoxContents());
    // With index 6 gone, index 5 becomes the top of the stack and must open, while index 4 stays
    // open as the top of its column.
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false, true, true}));
}

TEST_F(PlayerTest, MoneyIsCappedAndTakenFromSourcesWithoutAnInterval) {
    struct Case {
        int before;
        int putCount;
        int after;
    };
    // The second case starts 10 below the maximum and is offered 20: the sum is cut to the maximum
    // and the other 10 are lost, but the source is not refused.
    for (const Case c : {Case{0, 20, 20}, Case{Player::maxMoney - 10, 20, Player::maxMoney}}) {
        SCOPED_TRACE(c.before);
        State().stock->money = c.before;
        Collectable* source = Source(ItemType::Money, c.putCount, true);
        // The source has a gauge, yet the money arrives on the first stay, without a stock-time
        // interval going by first.
        RunFrames(2, kStep);  // Enter, then one stay
        engine::Destroy(source->GetGameObject());
        RunFrames(1, kStep);
        EXPECT_EQ(Money(), c.after);
        EXPECT_TRUE(player->Backpack().empty());
    }
    // The balance is at the maximum here after the last case. Putting is still allowed, because
    // the cap acts on the sum; popping is allowed up to the balance and not one more.
    EXPECT_TRUE(player->CanPutItem(ItemType::Money, 1000000));
    EXPECT_TRUE(player->CanPopItem(ItemType::Money, Player::maxMoney));
    EXPECT_FALSE(player->CanPopItem(ItemType::Money, Player::maxMoney + 1));
}

// A VIP's tip is one package worth several: all of it is counted, and the package flies onto
// the backpack once and goes back to its pool, ready for the next tip.
TEST_F(PlayerTest, AMoneyPackageWorthSeveralGathersOnceAndGoesBackToItsPool) {
    // The pool is the package's parent when it is handed out, and it is remembered to prove that
    // the same parent gets it back.
    Collectable* package = game->InstantiateMoneyPackage(nullptr, true);
    ASSERT_NE(package, nullptr);
    engine::Transform* pool = package->GetTransform()->Parent();
    ASSERT_EQ(pool, game->CollectableItemPool());
    package->GetGameObject()->SetTag("Collectable");  // as the stage's package template has it
    package->putCount = 3;
    package->GetTransform()->SetPosition(kPlayerStart + Vector3(0.0f, 0.0f, 0.5f));
    RunFrames(2, kStep);  // Enter, then the stay that takes it
    // The full worth is credited when the package is taken, while it is still flying; landing must
    // not add to it.
    EXPECT_EQ(Money(), 3);
    EXPECT_EQ(package->GetTransform()->Parent(), player->backpackLockedRotationAnchor) << "on its way";
    Run(0.3);
    EXPECT_EQ(Money(), 3) << "taken once";
    EXPECT_FALSE(package->GetGameObject()->ActiveSelf());
    EXPECT_EQ(package->GetTransform()->Parent(), pool);
    EXPECT_TRUE(player->Backpack().empty());
}

TEST_F(PlayerTest, AddingAnythingButMoneyOrAFieldItemIsAnOutOfRangeError) {
    // Caught by hand, as the test also checks which parameter the error names.
    try {
        player->PutItem(ItemType::None, nullptr);
        FAIL() << "no error";
    } catch (const engine::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "itemType");
    }
}

TEST_F(PlayerTest, TheCashiersMoneyIsTakenOnlyStandingStill) {
    // The volume begins 1 m ahead of the start, so the character has to walk into it and is not in
    // contact from the beginning.
    auto* cashier = Touching<Cashier>("Cashier", "Cashier", Vector3(0.0f, 0.0f, 2.0f));
    // Two different amounts, so the total of 35 only comes out if the guest's 10 and the VIP's 25
    // are both taken.
    cashier->customerMoney = 10;
    cashier->vipCustomerMoney = 25;
    cashier->AddMoney(false);
    cashier->AddMoney(true);

    // Walking through the volume takes nothing...
    Press(kCentre);
    RunFrames(1, kStep);
    MoveTo(kCentre + Vector2(0.0f, test::kMaxSwipe));
    // At 4 m/s the walk covers 2 m at most in 0.5 s, which ends inside the volume, so the
    // character is still touching the cashier when the finger lifts.
    Run(0.5);
    EXPECT_EQ(Money(), 0);
    // ...stopping in it takes all at once.
    Release(kCentre);
    Run(0.5);
    EXPECT_EQ(Money(), 35);
    EXPECT_EQ(cashier->GetMoney(), 0);
}

TEST_F(PlayerTest, ADirtyBedWantingACarriedItemIsCleanedWithTheTopmostOfIt) {
    Carry({ItemType::FieldItem1, ItemType::FieldItem2, ItemType::FieldItem1});
    // Kept before the bed takes it, because afterwards the stack no longer leads to this item.
    Collectable* topTowel = player->Backpack()[2].item.Get();
    auto* bed = Touching<Bed>("Bed", "Bed", Vector3(0.0f, 0.0f, 0.5f));
    bed->SetTargetItemType(ItemType::FieldItem1);
    RunFrames(2, kStep);
    EXPECT_TRUE(bed->IsBlank());
    EXPECT_EQ(Count(ItemType::FieldItem1), 1);
    EXPECT_EQ(StackTypes(), (std::vector<ItemType>{ItemType::FieldItem1, ItemType::FieldItem2}));
    // Using an item up does not destroy it: it is switched off and goes back to the pool for the
    // next request.
    EXPECT_FALSE(topTowel->GetGameObject()->ActiveSelf());
    EXPECT_EQ(topTowel->GetTransform()->Parent(), game->CollectableItemPool());
}

TEST_F(PlayerTest, ADirtyBedWantingSomethingElseIsPassedBy) {
    Carry({ItemType::FieldItem2});
    auto* bed = Touching<Bed>("Bed", "Bed", Vector3(0.0f, 0.0f, 0.5f));
    bed->SetTargetItemType(ItemType::FieldItem1);
    RunFrames(2, kStep);
    // The bed keeps its wish and the stack stays whole; a carried item of the wrong type is
    // neither used nor dropped.
    EXPECT_FALSE(bed->IsBlank());
    EXPECT_EQ(Count(ItemType::FieldItem2), 1);
    EXPECT_EQ(player->Backpack().size(), 1u);
}

class PlayerStumbleTest : public PlayerTest {
protected:
    // The guest's volume reaches 1 m around a point 0.3 m ahead, so it overlaps the character
    // where it stands and the touch comes with the next physics step.
    void RunIntoAGuest() { Touching<Customer>("Guest", "Customer", Vector3(0.0f, 0.0f, 0.3f)); }
};

TEST_F(PlayerStumbleTest, EachVariantPushesDropsTheLoadAndGetsUpInItsTime) {
    struct Case {
        int variant;
        Vector3 push;  // the character faces +z at the touch
        double pushTime;
        float dropTime;
        double getUp;
    };
    // Variant 1 pushes 2 m forwards, variant 2 pushes 1.75 m backwards and variant 3 pushes 2 m to
    // the +x side. In each one the load drops before the push ends, and the character gets up well
    // after it.
    const Case cases[] = {{1, {0.0f, 0.0f, 2.0f}, 1.0, 0.6f, 2.5},
                          {2, {0.0f, 0.0f, -1.75f}, 0.5, 0.35f, 2.5},
                          {3, {2.0f, 0.0f, 0.0f}, 1.5, 1.1f, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        if (c.variant > 1) {  // a fresh stage for each variant
            // The pushes are measured from kPlayerStart with the character facing +z, and the last
            // variant left it elsewhere. The calls stay paired, since the framework's own TearDown
            // ends the last SetUp.
            TearDown();
            SetUp();
        }
        player->stumbleNum = c.variant;
        Carry({ItemType::FieldItem1, ItemType::FieldItem2, ItemType::FieldItem1});
        State().stock->money = 50;
        RunIntoAGuest();
        RunFrames(1, kStep);
        ASSERT_GT(player->TimeoutStumble(), 0.0f);
        EXPECT_FALSE(move->InputEnabled());
        // During the stumble the container hangs under another parent; it must come back to the
        // first one at the end, or the stack would stay off the character's back.
        EXPECT_EQ(player->backpackContainer->GetTransform()->Parent(), player->backpackreRecordingParent);

        // The checks sit on both sides of the drop. For variant 1 that is 0.02 + 0.54 = 0.56 s
        // after the guest appears, with the load still on, then 0.66 s, with it gone; the drop is
        // due at 0.6 s.
        Run(c.dropTime - 0.06);
        EXPECT_EQ(player->Backpack().size(), 3u);
        Run(0.1);
        EXPECT_TRUE(player->Backpack().empty());
        EXPECT_EQ(Count(ItemType::FieldItem1) + Count(ItemType::FieldItem2), 0);
        EXPECT_EQ(Money(), 50);  // money is never dropped

        Run(c.pushTime - c.dropTime);
        // By now the time run is the push time plus 0.06 s, so the push is over and the character
        // must lie at its end, within 5 cm.
        EXPECT_NEAR(glm::length(Flat(Position() - kPlayerStart - c.push)), 0.0f, 0.05f);

        // This stops 0.04 s short of getting up, and the next run ends 0.08 s after it, so a
        // recovery that comes too early or too late fails.
        Run(c.getUp - c.pushTime - 0.1);
        EXPECT_FALSE(move->InputEnabled());
        Run(0.12);
        EXPECT_TRUE(move->InputEnabled());
        EXPECT_EQ(player->backpackContainer->GetTransform()->Parent(), player->backpackContainerGrade1Parent);
    }
}

TEST_F(PlayerStumbleTest, APushTowardsAWallStopsOnItsNearSide) {
    struct Case {
        int variant;
        Vector3 push;  // unit direction of the push; the character faces +z at the touch
        double getUp;
    };
    const Case cases[] = {
        {1, {0.0f, 0.0f, 1.0f}, 2.5}, {2, {0.0f, 0.0f, -1.0f}, 2.5}, {3, {1.0f, 0.0f, 0.0f}, 3.0}};
    // A thin solid wall 1 m ahead along the push: its near face at 0.9 m, the body 0.4 m round.
    constexpr float kWallAt = 1.0f;
    // The wall is 0.2 m thick, so its near face lies half of that before its centre.
    constexpr float kNearFace = kWallAt - 0.1f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        if (c.variant > 1) {
            TearDown();
            SetUp();
        }
        GameObject* wall = GameObject::Create("Wall");
        wall->GetTransform()->SetPosition(kPlayerStart + c.push * kWallAt + Vector3(0.0f, 1.0f, 0.0f));
        // The horizontal direction at right angles to the push. It serves twice: to make the wall
        // 6 m wide, and to check that the character did not slide along it.
        const Vector3 across = glm::cross(c.push, Vector3(0.0f, 1.0f, 0.0f));
        // The absolute values are needed because a push along -z and the cross product both give
        // negative components, and a size must be positive. For variant 1 this makes 6 by 2 by 0.2
        // m.
        wall->AddComponent<engine::BoxCollider>()->SetSize(glm::abs(c.push) * 0.2f + glm::abs(across) * 6.0f +
                                                           Vector3(0.0f, 2.0f, 0.0f));
        player->stumbleNum = c.variant;
        RunFrames(1, kStep);
        RunIntoAGuest();
        RunFrames(1, kStep);
        ASSERT_GT(player->TimeoutStumble(), 0.0f);

        Run(c.getUp + 0.5);
        const float along = glm::dot(Position() - kPlayerStart, c.push);
        // The body's centre can get to 0.9 - 0.4 = 0.5 m. Up to 0.52 m passes for contact, and
        // below 0.35 m the push would have ended too early. Without the wall every variant would
        // go 1.75 m or more.
        EXPECT_LE(along, kNearFace - 0.4f + 0.02f) << "pushed into or through the wall";
        EXPECT_GE(along, kNearFace - 0.4f - 0.15f) << "it should have been pushed up to the wall";
        EXPECT_NEAR(glm::dot(Position() - kPlayerStart, across), 0.0f, 0.05f);
        EXPECT_TRUE(move->InputEnabled());
    }
}

TEST_F(PlayerStumbleTest, TheDroppedLoadFliesOffAndIsDestroyed) {
    player->stumbleNum = 2;
    Carry({ItemType::FieldItem1, ItemType::FieldItem3});
    // A Ref and not a plain pointer: it turns false once the object is destroyed, which the last
    // line of the test depends on.
    engine::Ref<Collectable> dropped = player->Backpack()[1].item.Get();
    RunIntoAGuest();
    // Variant 2 drops the load at 0.35 s, so the items have been flying for only about 0.07 s
    // here.
    Run(0.42);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->GetTransform()->Parent(), nullptr);
    EXPECT_GT(dropped->GetTransform()->Position().y, 1.0f);  // in the air
    // Checked twice after the flight: at 1.42 s the item lies on the floor and still exists, at
    // 2.52 s it is gone.
    Run(1.0);
    ASSERT_TRUE(dropped);
    EXPECT_NEAR(dropped->GetTransform()->Position().y, 0.0f, 1e-3f);  // landed
    Run(1.1);
    EXPECT_FALSE(dropped);
}

TEST_F(PlayerStumbleTest, GuestsAreHarmlessWithoutAVariantOrWhileStumbling) {
    Carry({ItemType::FieldItem1});
    player->stumbleNum = 0;
    RunIntoAGuest();
    Run(1.0);
    EXPECT_EQ(player->TimeoutStumble(), 0.0f);
    EXPECT_TRUE(move->InputEnabled());
    EXPECT_EQ(player->Backpack().size(), 1u);

    // Variant 3 keeps the character down 3 s from its first touch, whatever it runs into.
    player->stumbleNum = 3;
    // A new guest gives a new touch; the first one has been in contact since before the variant
    // was set.
    Touching<Customer>("Guest2", "Customer", Vector3(0.0f, 0.0f, 0.3f));
    Run(1.0);
    // Variant 3 pushes the character 2 m along +x, straight into this guest. If the second touch
    // started the stumble again, the character would still be down at the last check, 3.1 s after
    // the first touch.
    Touching<Customer>("Guest3", "Customer", Vector3(2.0f, 0.0f, 0.0f));
    Run(1.9);
    EXPECT_FALSE(move->InputEnabled());
    Run(0.2);
    EXPECT_TRUE(move->InputEnabled());
}

TEST_F(PlayerTest, GradesComeFromTheTablesAndAnUnknownGradeIsAnError) {
    // Grades are passed zero-based, so 1 selects the second row of the tables and 2 lies just past
    // the end.
    player->UpdatePlayerMoveSpeedGrade(1);
    player->UpdatePlayerMaxStockGrade(1);
    EXPECT_EQ(move->speed, test::kGrades[1].speed);
    EXPECT_EQ(State().maxTotalStock, test::kGrades[1].maxStocks);
    EXPECT_EQ(State().moveSpeedGrade, 1);
    Player* character = player;
    // Each lambda has a type of its own, so std::function is what lets them share an array. They
    // capture a local copy of the pointer, as a member cannot be captured by name.
    const std::function<void()> updates[] = {[character] { character->UpdatePlayerMoveSpeedGrade(2); },
                                             [character] { character->UpdatePlayerMaxStockGrade(2); },
                                             [character] { character->UpdatePlayerStockTimeGrade(2); }};
    for (const auto& update : updates) {
        try {
            update();
            // Records the failure without leaving the test, so the remaining updates are still
            // tried.
            ADD_FAILURE() << "no error";
        } catch (const engine::ArgumentOutOfRangeException& error) {
            EXPECT_EQ(error.ParamName(), "grade");
        }
    }
    // The failed update must throw before it writes anything: the grade in the saved state is
    // still the last valid one.
    EXPECT_EQ(State().moveSpeedGrade, 1);
}

// --- what the player hears, feels and sees of the character ---

// A vibrator that writes down its calls.
class RecordingVibrator final : public PhoneVibrator {
public:
    bool HasVibrator() const override { return true; }
    // Each duration is kept in the order of the calls, so a test can check both how often and how
    // long the phone buzzed. Calls to DefaultVibrate leave no trace here.
    void Vibrate(std::int64_t milliseconds) override { vibrations.push_back(milliseconds); }
    void DefaultVibrate() override {}
    std::vector<std::int64_t> vibrations;
};

// Sound and vibration switched on; the silent output writes down what is played, and the
// character's model has a controller whose parameters the test reads.
class PlayerFeedbackTest : public PlayerTest {
protected:
    void SetUp() override {
        // The base goes first, since it loads the stage and sets the player that the lines below
        // reach into.
        PlayerTest::SetUp();
        Store::ConfigStore& config = Store::ConfigStore::Instance();
        config.soundEnabled = true;
        config.vibrationEnabled = true;
        vibrator = std::make_shared<RecordingVibrator>();
        Sound::SetPhoneVibrator(vibrator);
        silent = dynamic_cast<engine::SilentAudioBackend*>(&engine::AudioSystem::Get().Backend());
        ASSERT_NE(silent, nullptr) << "the tests run on the silent output";
        // From here on plays are written down; Heard() has nothing to count without it.
        silent->SetJournaling(true);

        engine::GameObject* model = player->modelNormal1->GetGameObject();
        // The parameters are added before the player's model gets the animator, so it is complete
        // by the first frame that writes to it.
        animator = model->AddComponent<engine::Animator>();
        HumanAnimation::AddParameters(*animator);
        player->modelNormal1->controller = animator;
    }
    void TearDown() override {
        PlayerTest::TearDown();  // the stage's files reset the process-wide state
    }

    // How many plays of the effect (by its clip's name) were asked for so far.
    int Heard(const std::string& effect) {
        // Taking the journal empties it, so the plays are gathered in _plays. This keeps the count
        // a running total and lets a test ask for "pop" and "walk" in turn without losing either.
        for (const auto& play : silent->TakeJournal()) _plays.push_back(play.clip);
        int count = 0;
        for (const std::string& clip : _plays) {
            // Matches the end of the clip's name, so a path in front of it does not matter. The
            // length is compared first because the subtraction below is unsigned and would wrap
            // around for a shorter name.
            if (clip.size() >= effect.size() &&
                clip.compare(clip.size() - effect.size(), effect.size(), effect) == 0)
                ++count;
        }
        return count;
    }
    // The angle in degrees between the character's facing and a flat direction.
    float AngleTo(const Vector3& direction) const {
        // Both directions are flattened and normalised, so tilt plays no part. Rounding can push
        // the dot product just past 1, where acos gives NaN, hence the clamp. The result has no
        // sign: 0 to 180 degrees.
        const Vector3 forward = engine::Normalized(Flat(player->GetTransform()->Forward()));
        return glm::degrees(
            std::acos(std::clamp(glm::dot(forward, engine::Normalized(Flat(direction))), -1.0f, 1.0f)));
    }
    // The camera is tilted down, so its forward vector is shortened by flattening and has to be
    // normalised again.
    Vector3 CameraFlatForward() const {
        return engine::Normalized(Flat(engine::Camera::Main()->GetTransform()->Forward()));
    }

    std::shared_ptr<RecordingVibrator> vibrator;
    engine::SilentAudioBackend* silent = nullptr;
    engine::Animator* animator = nullptr;

private:
    std::vector<std::string> _plays;
};

TEST_F(PlayerFeedbackTest, AnItemPopsAndBuzzesWhenItLandsOnTheStackOncePerItem) {
    // Flown onto the stack: heard and felt when it lands (0.15 s), not when it sets off.
    Collectable* item = game->InstantiateCollectable(ItemType::FieldItem1, nullptr, false);
    item->GetTransform()->SetPosition(kPlayerStart + Vector3(3.0f, 0.0f, 0.0f));
    player->PutItem(ItemType::FieldItem1, item);
    EXPECT_EQ(Heard("pop"), 0);
    Run(0.1);
    EXPECT_EQ(Heard("pop"), 0) << "still in the air";
    EXPECT_TRUE(vibrator->vibrations.empty());
    Run(0.1);
    EXPECT_EQ(Heard("pop"), 1);
    EXPECT_EQ(vibrator->vibrations, (std::vector<std::int64_t>{6}));
    Run(0.5);
    EXPECT_EQ(Heard("pop"), 1);

    // Handed out by a server, two at a time: every item that lands once, nothing else.
    Collectable* source = Source(ItemType::FieldItem2, 2, false);
    // The source serves each stay, so the exact number taken is not fixed here; the test reads it
    // from the stack afterwards and expects one pop and one buzz of 6 ms for each entry.
    RunFrames(3, kStep);
    engine::Destroy(source->GetGameObject());
    // Long enough for the items still in flight to land, as they are only heard then.
    Run(0.3);
    const int stacked = static_cast<int>(player->Backpack().size());
    EXPECT_GE(stacked, 3);
    EXPECT_EQ(Heard("pop"), stacked);
    EXPECT_EQ(vibrator->vibrations, std::vector<std::int64_t>(static_cast<std::size_t>(stacked), 6));
    EXPECT_EQ(Heard("walk"), 0) << "standing still";
}

TEST_F(PlayerFeedbackTest, FootstepsStartAfterAMomentOfWalkingRepeatEveryHalfSecondAndStopWithIt) {
    Drag(Vector2(0.0f, test::kMaxSwipe));
    double started = -1.0;
    std::vector<double> steps;
    for (int frame = 0; frame < 125; ++frame) {  // 2.5 s
        RunFrames(1, kStep);
        const double now = engine::Time::GameTime();
        if (started < 0.0 && player->IsPlayingFootfall()) {
            started = now;
            EXPECT_TRUE(move->IsFasterThan(1.0f));
        }
        // Together with the check above, this ties the footsteps to the speed in both directions:
        // they begin in the very frame in which the speed passes 1.
        if (started < 0.0) {
            EXPECT_FALSE(move->IsFasterThan(1.0f)) << "faster than 1 but no footsteps";
        }
        // Heard() runs once, at the start of the loop; each step that is new since the last frame
        // is then stamped with the current time, so two in one frame would give two entries.
        for (int heard = Heard("walk"); static_cast<int>(steps.size()) < heard;) steps.push_back(now);
    }
    ASSERT_GE(started, 0.0) << "never walked faster than 1";
    ASSERT_GE(steps.size(), 4u);
    // The first step comes 0.15 s after the start, with one frame of tolerance, since a step can
    // only be noticed at the end of a frame.
    EXPECT_NEAR(steps[0] - started, 0.15, kStep + 1e-3);
    for (std::size_t i = 1; i < steps.size(); ++i)
        EXPECT_NEAR(steps[i] - steps[i - 1], 0.5, kStep + 1e-3) << i;

    // Let go: the steps stop with the walk.
    Release(kCentre + Vector2(0.0f, test::kMaxSwipe));
    const int heardBefore = Heard("walk");
    Run(0.3);
    EXPECT_FALSE(player->IsPlayingFootfall());
    EXPECT_TRUE(move->IsSlowerThan(1.0f));
    const int heardStopping = Heard("walk");
    // The character slows down over a few frames after the release, and one more step may fall due
    // in that time.
    EXPECT_LE(heardStopping, heardBefore + 1);
    Run(2.0);
    EXPECT_EQ(Heard("walk"), heardStopping);
}

TEST_F(PlayerFeedbackTest, TheCharacterTurnsTowardsItsWayByAFifthOfTheAngleEveryHundredthOfASecond) {
    struct Case {
        double step;   // the frame's length
        float closes;  // the share of the angle left after one frame: 0.8 ^ (step / 0.01)
    };
    // The share left depends on time and not on the number of frames: 0.02 s holds two hundredths,
    // so 0.8 * 0.8 = 0.64 is left, while 0.01 s leaves 0.8.
    for (const Case c : {Case{0.02, 0.64f}, Case{0.01, 0.8f}}) {
        SCOPED_TRACE(c.step);
        const Vector3 ahead = CameraFlatForward();
        // Swapping x and z and negating one gives a vector at right angles, so the turn starts
        // from 90 degrees and leaves enough angle for exact ratios.
        player->GetTransform()->SetForward(Vector3(ahead.z, 0.0f, -ahead.x));  // a right angle off
        Drag(Vector2(0.0f, test::kMaxSwipe));  // straight up the screen: along the camera's heading
        // The first frames set off; then every frame closes the same share of the angle.
        float before = AngleTo(ahead);
        for (int frame = 0; frame < 4; ++frame) {
            RunFrames(1, c.step);
            const float after = AngleTo(ahead);
            if (frame > 0) {
                EXPECT_NEAR(after / before, c.closes, 0.01f) << "frame " << frame;
            }
            before = after;
        }
        // Six frames at 0.64 would still leave about 6 degrees of the 90, so anything under 1
        // means the turn was not gradual.
        EXPECT_GT(before, 1.0f) << "turned at once";
        Release(kCentre);
        // The walk must have died down before the next case sets the facing, or the old steering
        // would go on turning the character.
        Run(1.0);
    }
}

TEST_F(PlayerFeedbackTest, TheCharacterKeepsItsFacingWhenNotSteered) {
    const Vector3 facing = engine::Normalized(Vector3(1.0f, 0.0f, -2.0f));
    player->GetTransform()->SetForward(facing);
    Run(0.5);
    EXPECT_LT(AngleTo(facing), 0.01f);
    // A finger down without a drag steers nowhere either.
    Press(kCentre);
    Run(0.5);
    EXPECT_LT(AngleTo(facing), 0.01f);
    // Walking off, then letting go: the facing stays where the walk left it.
    MoveTo(kCentre + Vector2(test::kMaxSwipe, 0.0f));
    Run(0.5);
    Release(kCentre + Vector2(test::kMaxSwipe, 0.0f));
    // The walk needs a moment to run out after the release, so the facing is read only once the
    // character has come to rest.
    Run(0.3);
    const Vector3 left = player->GetTransform()->Forward();
    Run(1.0);
    EXPECT_LT(AngleTo(left), 0.1f);
}

TEST_F(PlayerFeedbackTest, TheModelsSpeedAndCarryingFollowTheWalkAndTheStack) {
    EXPECT_FLOAT_EQ(animator->GetFloat(HumanAnimation::SpeedHash), 0.0f);
    EXPECT_FALSE(animator->GetBool(HumanAnimation::IsItemHash));

    // "Is Item": on while at least one field item is carried, money does not count.
    player->PutItem(ItemType::Money, nullptr);
    EXPECT_FALSE(animator->GetBool(HumanAnimation::IsItemHash)) << "money is no item";
    Carry({ItemType::FieldItem1, ItemType::FieldItem2});
    EXPECT_TRUE(animator->GetBool(HumanAnimation::IsItemHash));
    auto* bed = Touching<Bed>("Bed", "Bed", Vector3(0.0f, 0.0f, 0.5f));
    // The bed uses up the FieldItem1, which leaves the FieldItem2 on the stack: the flag has to
    // follow the whole load and not the last item taken.
    bed->SetTargetItemType(ItemType::FieldItem1);
    RunFrames(2, kStep);
    ASSERT_TRUE(bed->IsBlank());
    EXPECT_TRUE(animator->GetBool(HumanAnimation::IsItemHash)) << "one left";
    player->PopItem(ItemType::FieldItem2);
    EXPECT_FALSE(animator->GetBool(HumanAnimation::IsItemHash));

    // "Speed" is the length of the steering, full speed here.
    Drag(Vector2(0.0f, test::kMaxSwipe));
    // Gives the steering time to build up; a drag of kMaxSwipe is the full deflection, so it ends
    // at the grade's speed of 4.
    Run(0.5);
    const float steering = glm::length(move->GetMoveVector());
    EXPECT_NEAR(steering, test::kGrades[0].speed, 0.05f);
    EXPECT_NEAR(animator->GetFloat(HumanAnimation::SpeedHash), steering, 1e-3f);
    // Half a drag, half the speed.
    MoveTo(kCentre + Vector2(0.0f, test::kMaxSwipe * 0.5f));
    Run(0.5);
    EXPECT_NEAR(animator->GetFloat(HumanAnimation::SpeedHash), glm::length(move->GetMoveVector()), 1e-3f);
    // Half the deflection gives 4 * 0.5 = 2. The tolerance is wider than above because the
    // steering approaches its new value gradually.
    EXPECT_NEAR(animator->GetFloat(HumanAnimation::SpeedHash), test::kGrades[0].speed * 0.5f, 0.1f);
    Release(kCentre);
    Run(0.5);
    EXPECT_NEAR(animator->GetFloat(HumanAnimation::SpeedHash), 0.0f, 1e-3f);
}

}  // namespace
