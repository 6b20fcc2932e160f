// The locks on areas, beds and assistant slots: what they show at the start of a stage, what a
// purchase reveals and where the camera goes, the player-grade step, the beds' service and what
// a purchase reports.

#include "game/economy/OpenConditionController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Core.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "game/guests/Bed.h"
#include "game/guests/Customer.h"
#include "game/publishing/PlayEventTracker.h"
#include "game/store/PermanentStore.h"
#include "tests/game/economy/UnlockStage.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using test::AreaRow;
using test::BedRow;
using test::GoalRow;
using test::SlotRow;
using test::UnlockStageTest;

class OpenConditionControllerTest : public UnlockStageTest {
protected:
    // Stands on the lock's pad with plenty of money until it is bought.
    void Buy(const OpenConditionController& lock) {
        GiveMoney(10000);
        StandOn(lock);
        for (int frame = 0; frame < 500 && !Bought(lock); ++frame) RunFrames(1, kStep);
        ASSERT_TRUE(Bought(lock));
        StepAway();
    }
    int GuestsOut() const {
        int out = 0;
        for (engine::Transform* child : game->CustomerPool()->Children()) {
            if (child->GetGameObject()->ActiveSelf()) ++out;
        }
        return out;
    }
    static bool Dirty(const Bed& bed) { return !bed.IsBlank() && bed.yogosiModels[0]->ActiveSelf(); }
    // The attribution token an event of the tracker reports, read back from the log.
    static std::string TokenOf(void (*report)()) {
        report();
        const auto events = engine::EventLogReader::Read();
        return events.empty() ? "" : events.back().token;
    }
};

TEST_F(OpenConditionControllerTest, FreeLocksOpenAtOnceWithoutEffectsFocusOrEvents) {
    Load();
    OpenConditionController& free = *Area(0);
    EXPECT_TRUE(Bought(free));
    EXPECT_EQ(free.Grade(), 2);
    EXPECT_EQ(free.MaxGrade(), 2);
    EXPECT_TRUE(Area(1)->GetGameObject()->ActiveSelf()) << "what the free area leads to shows";
    EXPECT_TRUE(free.EffectPositions().empty());

    // The free bed waits dirty for its first cleaning; the other is locked at grade 1.
    EXPECT_TRUE(Bought(*BedLock(0)));
    EXPECT_TRUE(Dirty(*game->BedList()[0]));
    EXPECT_FALSE(Bought(*BedLock(1)));
    EXPECT_TRUE(BedLock(1)->unOpenModel->ActiveSelf());
    EXPECT_EQ(BedLock(1)->Grade(), 1);
    EXPECT_TRUE(BedLock(1)->IsContributable());
    EXPECT_FALSE(Area(0)->IsContributable());

    EXPECT_EQ(game->FocusDuration(), 0.0f);
    EXPECT_EQ(GuestsOut(), 0);
    EXPECT_TRUE(ReportedEvents().empty());
}

TEST_F(OpenConditionControllerTest, ABoughtBedIsCleanAndGetsAGuestAndAfterARestartItIsBoughtAndDirty) {
    Load();
    Bed& bed = *game->BedList()[1];
    Buy(*BedLock(1));
    EXPECT_TRUE(bed.IsBlank());
    EXPECT_EQ(GuestsOut(), 1);
    EXPECT_EQ(BedLock(1)->EffectPositions(),
              (std::vector<Vector3>{BedLock(1)->completeModelTransform->Position()}));
    Run(1.5);  // saved

    Reload();
    OpenConditionController& restored = *BedLock(1);
    EXPECT_TRUE(Bought(restored));
    EXPECT_EQ(restored.Grade(), restored.MaxGrade());
    EXPECT_TRUE(Dirty(*game->BedList()[1])) << "a restored bed waits for cleaning before guests come";
    EXPECT_EQ(GuestsOut(), 0);
    EXPECT_EQ(game->FocusDuration(), 0.0f);
    EXPECT_TRUE(restored.EffectPositions().empty());
}

// A game killed in the frame of a purchase keeps it: the bought lock and the money paid are
// on disk before the purchase is reported, so it is neither bought nor reported again.
TEST_F(OpenConditionControllerTest, APurchaseIsOnDiskInItsOwnFrame) {
    Load();
    OpenConditionController& lock = *BedLock(1);
    Buy(lock);
    const std::string text =
        engine::KeyValueStore(engine::Prefs::Store().FilePath(), engine::KeyValueAccess::ReadOnly)
            .GetString(Store::PermanentStore::PrefsKey, "");
    ASSERT_FALSE(text.empty()) << "nothing on disk";
    Store::PermanentStore onDisk;
    engine::ReadJsonInto(text, onDisk, "the saved progress");
    ASSERT_GT(onDisk.bedOpenConditions.size(), 1u);
    EXPECT_EQ(onDisk.bedOpenConditions[1]->grade, lock.MaxGrade());
    EXPECT_EQ(onDisk.player->stock->money, PlayerRecord().stock->money);
}

TEST_F(OpenConditionControllerTest, APlayerGradeStepWaitsForTheGradeThenPausesBeforeThePriceIsTaken) {
    layout.beds = {BedRow(1, 1, 0), BedRow(1, 2, 300)};
    layout.bedTargetPlayerGrade = 2;
    Load();
    OpenConditionController& lock = *BedLock(1);
    EXPECT_EQ(lock.MaxGrade(), 3);
    EXPECT_EQ(lock.Grade(), 1);

    // Grade 1 is not enough: the balloon asks for grade 2 and nothing else; no money is taken.
    PlayerRecord().grade = 1;
    GiveMoney(1000);
    StandOn(lock);
    Run(2.0);
    EXPECT_EQ(lock.Grade(), 1);
    EXPECT_EQ(Money(), 1000);
    EXPECT_TRUE(BalloonShown(lock));
    EXPECT_EQ(GradeIconsShown(lock), (std::vector<int>{2}));
    EXPECT_EQ(BalloonCount(lock), "");

    // With grade 2 the step passes at the next tick: its effects play, nothing else happens.
    PlayerRecord().grade = 2;
    for (int frame = 0; frame < 10 && lock.Grade() == 1; ++frame) RunFrames(1, kStep);
    ASSERT_EQ(lock.Grade(), 2);
    const float gradeUpAt = engine::Time::GameTime();
    EXPECT_EQ(lock.EffectPositions().size(), 1u);
    EXPECT_FALSE(Bought(lock));
    EXPECT_FALSE(game->BedList()[1]->IsBlank());
    EXPECT_EQ(GuestsOut(), 0);
    EXPECT_TRUE(ReportedEvents().empty());
    EXPECT_EQ(GradeIconsShown(lock), std::vector<int>{});
    EXPECT_EQ(BalloonCount(lock), "300");

    // 2.8 s without a payment, then the price at the slow pace.
    while (Money() == 1000 && engine::Time::GameTime() < gradeUpAt + 5.0f) RunFrames(1, kStep);
    EXPECT_NEAR(engine::Time::GameTime() - gradeUpAt, 2.8f, 0.05f);
    EXPECT_EQ(Money(), 950);
    Run(2.0);
    EXPECT_TRUE(Bought(lock));
    EXPECT_EQ(lock.Grade(), 3);
    EXPECT_EQ(Money(), 700);
    // The positions of the first grade-up play again with the purchase's own.
    EXPECT_EQ(lock.EffectPositions().size(), 2u);
}

TEST_F(OpenConditionControllerTest, ThePurchaseShowsTheCameraWhatItRevealsAndThenRevealsIt) {
    // Area 1 opens the shop and holds two slots, the first marked for the camera; it leads to
    // area 3, which gets no visit.
    layout.areas = {AreaRow(1, 3, 10, true), AreaRow(3, 9, 30), GoalRow(9)};
    layout.slots = {SlotRow(1, 1, 50, true), SlotRow(1, 2, 50, false)};
    Load();
    OpenConditionController& lock = *Area(0);
    ASSERT_FALSE(Bought(lock));
    const std::vector<GameObject*> hidden = {game->gameShop, SlotLock(0)->GetGameObject(),
                                             SlotLock(1)->GetGameObject(), Area(1)->GetGameObject()};
    for (GameObject* object : hidden) ASSERT_FALSE(object->ActiveSelf()) << object->Name();

    Buy(lock);
    for (GameObject* object : hidden) EXPECT_TRUE(object->ActiveSelf()) << object->Name();
    // The shop, both beds and both slots were hidden when the effects were placed.
    EXPECT_EQ(lock.EffectPositions().size(), 5u);

    // One visit after the other, 2 s each.
    std::vector<engine::Transform*> visited;
    for (int frame = 0; frame < 500; ++frame) {
        RunFrames(1, kStep);
        engine::Transform* target = game->facilityFocusCamera->follow.Get();
        if (target && (visited.empty() || visited.back() != target)) visited.push_back(target);
    }
    EXPECT_EQ(visited,
              (std::vector<engine::Transform*>{game->gameShop->GetTransform(), SlotLock(0)->GetTransform()}));
    EXPECT_EQ(game->FocusDuration(), 0.0f);
}

TEST_F(OpenConditionControllerTest, APurchaseReportsItsKindAndTheFirstTwoStagesBedAreas) {
    layout.slots = {SlotRow(1, 1, 50)};
    enum class Lock { Area3, Area5, Slot, Bed };
    struct Case {
        int stageIndex;
        Lock lock;
        std::vector<std::string> events;
    };
    const std::string stage1Area3 = "attribution:" + TokenOf(&PlayEventTracker::Stage01BedAreaOpen02);
    const std::string stage2Area3 = "attribution:" + TokenOf(&PlayEventTracker::Stage02BedAreaOpen02);
    const Case cases[] = {
        {0, Lock::Area3, {"design:Progress:AreaOpen:StageNumber_1:AreaNumber_3", stage1Area3}},
        {0, Lock::Area5, {"design:Progress:AreaOpen:StageNumber_1:AreaNumber_5"}},
        {1, Lock::Area3, {"design:Progress:AreaOpen:StageNumber_2:AreaNumber_3", stage2Area3}},
        {2, Lock::Area3, {"design:Progress:AreaOpen:StageNumber_3:AreaNumber_3"}},
        {0, Lock::Slot, {"design:Progress:AssistantOpen:StageNumber_1"}},
        {0, Lock::Bed, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stageIndex + 1) + ", lock " +
                     std::to_string(static_cast<int>(c.lock)));
        Store::PermanentStore::Instance().Clear();
        Load(c.stageIndex);
        std::filesystem::remove(engine::EventLog::FilePath());
        OpenConditionController* lock = c.lock == Lock::Area3   ? Area(1)
                                        : c.lock == Lock::Area5 ? Area(2)
                                        : c.lock == Lock::Slot  ? SlotLock(0)
                                                                : BedLock(1);
        Buy(*lock);
        EXPECT_EQ(ReportedEvents(), c.events);
    }
}

TEST_F(OpenConditionControllerTest, AnUnknownTypeOrAnIndexOutsideTheSavedListStopsTheStart) {
    Load();
    struct Case {
        int type;
        int index;
        std::string argument;
    };
    const Case cases[] = {
        {0, 0, "openConditionType"},
        {4, 0, "openConditionType"},
        {2, 2, "index"},  // two beds saved
        {1, -1, "index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + ", index " + std::to_string(c.index));
        engine::LogCapture log;
        auto* lock = GameObject::Create("Stray")->AddComponent<OpenConditionController>();
        lock->openConditionType = static_cast<OpenConditionType>(c.type);
        lock->SetOpenConditionIndex(c.index);
        lock->SetOpenMoney(10);
        RunFrames(2, kStep);
        EXPECT_TRUE(
            log.Contains(engine::LogLevel::Error, "threw in Start: argument out of range: " + c.argument));
        EXPECT_FALSE(lock->IsContributable());
        EXPECT_EQ(lock->ContributableState(), nullptr);
    }
}

}  // namespace
