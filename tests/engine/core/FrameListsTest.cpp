// Who gets the per-frame calls and in which order, when components are switched on and off,
// start late, or stand in a tree that is going: the engine keeps short lists of the components
// with work in each phase, and these tests pin down that the lists behave like walking every
// component in waking order would.

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using test::Events;
using test::Journal;
using test::Recorder;

class FrameListsTest : public test::EngineTest {};

// Classes that have only some of the per-frame methods.
class LateOnly : public engine::Component {
public:
    int lateUpdates = 0;

protected:
    void LateUpdate() override { ++lateUpdates; }
};

class Ticking : public engine::Component {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

// Its Update comes from the class above.
class TickingWithFixed final : public Ticking {
public:
    int fixedUpdates = 0;

protected:
    void FixedUpdate() override { ++fixedUpdates; }
};

TEST_F(FrameListsTest, AComponentSwitchedOnDuringUpdateGetsItsTurnOnlyIfItComesLater) {
    journal.SetOnly({"Update", "LateUpdate"});
    auto* early = MakeRecorded("early", journal);
    auto* switcher = MakeRecorded("switcher", journal);
    auto* late = MakeRecorded("late", journal);
    auto* blinker = MakeRecorded("blinker", journal);
    RunFrames(1);
    early->SetEnabled(false);
    late->SetEnabled(false);
    switcher->onUpdate = [&](Recorder&) {
        early->SetEnabled(true);
        late->SetEnabled(true);
        // Off and on again within the pass: still one Update.
        blinker->SetEnabled(false);
        blinker->SetEnabled(true);
    };
    journal.Take();

    RunFrames(1);
    EXPECT_EQ(journal.Take(), (Events{"switcher.Update", "late.Update", "blinker.Update", "early.LateUpdate",
                                      "switcher.LateUpdate", "late.LateUpdate", "blinker.LateUpdate"}))
        << "the early one's turn in Update was over when it came back";

    switcher->onUpdate = [&](Recorder&) { late->SetEnabled(false); };
    RunFrames(1);
    EXPECT_EQ(journal.Take(), (Events{"early.Update", "switcher.Update", "blinker.Update", "early.LateUpdate",
                                      "switcher.LateUpdate", "blinker.LateUpdate"}));

    switcher->onUpdate = nullptr;
    late->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(journal.Take(),
              (Events{"early.Update", "switcher.Update", "late.Update", "blinker.Update", "early.LateUpdate",
                      "switcher.LateUpdate", "late.LateUpdate", "blinker.LateUpdate"}))
        << "back in its place in the order, not at the end";
}

TEST_F(FrameListsTest, StartsComeInWakingOrderWhateverOrderTheyWereSwitchedOnIn) {
    journal.SetOnly({"Start"});
    auto* a = MakeRecorded("a", journal);
    auto* b = MakeRecorded("b", journal);
    auto* c = MakeRecorded("c", journal);
    // Pooled away before their first frame.
    a->GetGameObject()->SetActive(false);
    b->GetGameObject()->SetActive(false);
    RunFrames(5);
    EXPECT_EQ(journal.Take(), (Events{"c.Start"}));

    b->GetGameObject()->SetActive(true);
    a->GetGameObject()->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(journal.Take(), (Events{"a.Start", "b.Start"}));
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 1);
    EXPECT_EQ(c->updates, 6);
}

TEST_F(FrameListsTest, AStartThatSwitchesOthersOnStartsThemNowOrAtTheNextStartPoint) {
    journal.SetOnly({"Start", "FixedUpdate", "Update"});
    auto* before = MakeRecorded("before", journal);
    auto* starter = MakeRecorded("starter", journal);
    auto* after = MakeRecorded("after", journal);
    before->GetGameObject()->SetActive(false);
    after->GetGameObject()->SetActive(false);
    starter->onStart = [&](Recorder&) {
        before->GetGameObject()->SetActive(true);
        after->GetGameObject()->SetActive(true);
    };
    // A frame of exactly one fixed step, so the two start points stand either side of it.
    RunFrames(1, 0.02);
    EXPECT_EQ(journal.Take(),
              (Events{"starter.Start", "after.Start", "starter.FixedUpdate", "after.FixedUpdate",
                      "before.Start", "before.Update", "starter.Update", "after.Update"}))
        << "the later one starts in the same pass; the earlier one at the start point before Update";
}

TEST_F(FrameListsTest, ClassesGetThePerFrameCallsTheyHaveThroughEverySwitch) {
    GameObject* object = GameObject::Create("mixed");
    auto* late = object->AddComponent<LateOnly>();
    auto* ticking = object->AddComponent<TickingWithFixed>();
    RunFrames(3, 0.02);
    EXPECT_EQ(late->lateUpdates, 3);
    EXPECT_EQ(ticking->updates, 3) << "an Update inherited from a base class counts";
    EXPECT_EQ(ticking->fixedUpdates, 3);

    object->SetActive(false);
    RunFrames(2, 0.02);
    object->SetActive(true);
    ticking->SetEnabled(false);
    ticking->SetEnabled(true);
    RunFrames(2, 0.02);
    EXPECT_EQ(late->lateUpdates, 5);
    EXPECT_EQ(ticking->updates, 5) << "switched off and on, neither lost nor doubled";
    EXPECT_EQ(ticking->fixedUpdates, 5);
}

TEST_F(FrameListsTest, PendingDestructionFollowsTheObjectWhereverItIsMoved) {
    journal.SetOnly({"Update", "OnDestroy"});
    auto* mover = MakeRecorded("mover", journal);
    GameObject* guest = GameObject::Create("guest");
    GameObject* tray = GameObject::Create("tray");
    tray->GetTransform()->SetParent(guest->GetTransform(), false);
    auto* towel = MakeRecorded("towel", journal);
    towel->GetTransform()->SetParent(tray->GetTransform(), false);
    auto* soap = MakeRecorded("soap", journal);
    soap->GetGameObject()->SetTag("Item");
    GameObject* pool = GameObject::Create("pool");
    engine::Ref<GameObject> guestRef(guest);
    RunFrames(1);
    journal.Take();

    mover->onUpdate = [&](Recorder&) {
        engine::Destroy(guest);
        EXPECT_TRUE(tray->IsPendingDestroy());
        EXPECT_TRUE(towel->GetGameObject()->IsPendingDestroy()) << "two levels down";
        // Handed back to the pool: it lives on, and so does what hangs below it.
        tray->GetTransform()->SetParent(pool->GetTransform(), true);
        EXPECT_FALSE(tray->IsPendingDestroy());
        EXPECT_FALSE(towel->GetGameObject()->IsPendingDestroy());
        // Put into the dying tree: it goes with it, and is nobody's to find any more.
        soap->GetTransform()->SetParent(guest->GetTransform(), true);
        EXPECT_TRUE(soap->GetGameObject()->IsPendingDestroy());
        EXPECT_EQ(GameObject::FindWithTag("Item"), nullptr);
        // Out again and back in: still the tree's.
        soap->GetTransform()->SetParent(nullptr, true);
        EXPECT_FALSE(soap->GetGameObject()->IsPendingDestroy());
        EXPECT_EQ(GameObject::FindWithTag("Item"), soap->GetGameObject());
        soap->GetTransform()->SetParent(guest->GetTransform(), true);
    };
    RunFrames(1);
    EXPECT_EQ(journal.Take(), (Events{"mover.Update", "towel.Update", "soap.OnDestroy"}))
        << "the soap gets no Update once it stands in the marked tree";
    EXPECT_FALSE(guestRef);

    mover->onUpdate = nullptr;
    RunFrames(1);
    EXPECT_EQ(journal.Take(), (Events{"mover.Update", "towel.Update"}));
    EXPECT_FALSE(tray->IsPendingDestroy());
}

TEST_F(FrameListsTest, AMarkedTreeGetsNoMoreCallsForTheRestOfTheFrame) {
    journal.SetOnly({"Start", "Update", "LateUpdate"});
    auto* killer = MakeRecorded("killer", journal);
    GameObject* parent = GameObject::Create("parent");
    auto* child = MakeRecorded("child", journal);
    child->GetTransform()->SetParent(parent->GetTransform(), false);
    RunFrames(1);
    journal.Take();

    killer->onFixedUpdate = [&](Recorder&) {
        // Made during a physics step, it would start before this frame's Update.
        auto* newcomer = MakeRecorded("newcomer", journal);
        newcomer->GetTransform()->SetParent(parent->GetTransform(), false);
        engine::Destroy(parent);
    };
    RunFrames(1, 0.02);
    EXPECT_EQ(journal.Take(), (Events{"killer.Update", "killer.LateUpdate"}))
        << "no Start, Update or LateUpdate below the marked parent";
}

}  // namespace
