// Destruction: deferred to the end of the frame, immediate where asked, and what safe
// references read afterwards.

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Ref;
using test::Events;
using test::Journal;
using test::Recorder;

// Follows objects from the call that destroys them to the moment they are gone. Recorder
// components write their callbacks to a shared journal, which shows who was called and in what
// order, while Ref handles show when a target stops being alive. Destroy only marks its target and
// the end of the frame carries it out, so most tests look once before RunFrames and once after;
// DestroyImmediate is checked without a frame in between. Raw pointers to a target must not be
// used once it is gone, and the tests then ask through a Ref.
class DestructionTest : public test::EngineTest {};

TEST_F(DestructionTest, DestroyDuringAFrameWaitsForTheEndOfTheFrame) {
    journal.SetOnly({"Update", "LateUpdate", "OnDisable", "OnDestroy"});
    auto* killer = MakeRecorded("killer", journal);
    auto* victim = MakeRecorded("victim", journal);
    Ref<GameObject> victimRef(victim->GetGameObject());
    bool aliveDuringFrame = false;
    killer->onUpdate = [&](Recorder& self) {
        // The count already includes the current call, so 2 means the second frame. The first one
        // lets both objects start normally.
        if (self.updates != 2) return;
        engine::Destroy(victim->GetGameObject());
        aliveDuringFrame = static_cast<bool>(victimRef);
    };
    RunFrames(1);
    // Empties the journal, so the list compared below holds the second frame alone.
    journal.Take();
    // The killer was made first and updates first, so the mark lands before the victim's turn and
    // the victim's Update is already missing in this frame.
    RunFrames(1);
    EXPECT_TRUE(aliveDuringFrame) << "the object stays until the frame ends";
    EXPECT_FALSE(victimRef) << "and reads as none after it";
    // Once marked it gets no more Update or LateUpdate, only its farewell calls at the end.
    EXPECT_EQ(journal.Take(),
              (Events{"killer.Update", "killer.LateUpdate", "victim.OnDisable", "victim.OnDestroy"}));
}

TEST_F(DestructionTest, DestroyingAParentTakesTheWholeTreeAndOnlyWokenComponentsSeeOnDestroy) {
    journal.SetOnly({"OnDisable", "OnDestroy"});
    GameObject* parent = GameObject::Create("parent");
    parent->AddComponent<Recorder>(journal, "parent");
    GameObject* child = GameObject::Create("child");
    child->GetTransform()->SetParent(parent->GetTransform(), false);
    child->AddComponent<Recorder>(journal, "child");
    GameObject* sleeper = GameObject::Create("sleeper");  // never active, so never woken
    // Switched off before the component is added, so its Recorder never wakes and must not hear
    // OnDestroy either, though the object itself is destroyed.
    sleeper->SetActive(false);
    sleeper->GetTransform()->SetParent(child->GetTransform(), false);
    sleeper->AddComponent<Recorder>(journal, "sleeper");
    Ref<GameObject> sleeperRef(sleeper);
    RunFrames(1);
    // Taken while all three objects exist. Losing exactly 3 shows that the sleeper went too, even
    // though the journal has no line for it.
    const std::size_t before = engine->ObjectCount();

    engine::Destroy(parent);
    RunFrames(1);
    // The whole tree is disabled, parent first, before anything in it is destroyed, so an
    // OnDisable can still reach the rest of its tree.
    EXPECT_EQ(journal.Take(),
              (Events{"parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"}));
    EXPECT_FALSE(sleeperRef);
    EXPECT_EQ(engine->ObjectCount(), before - 3);
}

TEST_F(DestructionTest, AChildTakenOutOfATreeMarkedForDestructionLivesOn) {
    // A guest holding a money package is destroyed; the package is handed back to its pool
    // root in the same frame and must keep working.
    GameObject* guest = GameObject::Create("guest");
    auto* package = MakeRecorded("package", journal);
    GameObject* pool = GameObject::Create("CollectableItemPool");
    package->GetTransform()->SetParent(guest->GetTransform(), false);
    RunFrames(1);
    engine::Destroy(guest);
    // Marking the guest covers its children at once, without waiting for the frame to end.
    EXPECT_TRUE(package->GetGameObject()->IsPendingDestroy()) << "it goes with the guest if left there";
    package->GetTransform()->SetParent(pool->GetTransform(), false);
    // Moving the package out lifts the mark, so whether a child is doomed depends on where it
    // hangs, not on where it hung when Destroy was called.
    EXPECT_FALSE(package->GetGameObject()->IsPendingDestroy());
    Ref<GameObject> packageRef(package->GetGameObject());
    RunFrames(2);
    ASSERT_TRUE(packageRef);
    // One update before and two after: the package missed no frame through its rescue.
    EXPECT_EQ(package->updates, 3);
}

TEST_F(DestructionTest, DestroyImmediateActsAtOnceEvenInsideACallback) {
    journal.SetOnly({"OnDestroy"});
    auto* first = MakeRecorded("first", journal);
    auto* second = MakeRecorded("second", journal);
    Ref<Recorder> secondRef(second);
    int secondUpdates = 0;
    second->onUpdate = [&](Recorder&) { ++secondUpdates; };
    first->onUpdate = [&](Recorder& self) {
        // Lets the body run only in the first frame. After that `second` points at a destroyed
        // component and must not be touched again.
        if (self.updates != 1) return;
        engine::DestroyImmediate(second->GetGameObject());
        EXPECT_FALSE(secondRef) << "gone before the call returns";
    };
    RunFrames(1);
    EXPECT_EQ(secondUpdates, 0) << "destroyed before its turn in the same loop";
    EXPECT_EQ(journal.Take(), (Events{"second.OnDestroy"}));
    // The loop goes on over the place the second recorder left, in the same frame and in the next
    // two, and the first one still gets all 3 updates.
    RunFrames(2);  // the freed slot is tidied away without trouble
    EXPECT_EQ(first->updates, 3);
}

TEST_F(DestructionTest, DestroyingOneComponentLeavesTheObjectAndTheOthers) {
    journal.SetOnly({"OnDisable", "OnDestroy"});
    GameObject* object = GameObject::Create("o");
    auto* keep = object->AddComponent<Recorder>(journal, "keep");
    auto* drop = object->AddComponent<Recorder>(journal, "drop");
    RunFrames(1);
    engine::Destroy(drop);
    EXPECT_EQ(object->GetComponents<Recorder>().size(), 2u) << "still there until the frame ends";
    RunFrames(1);
    // Only the dropped component hears its farewell calls. The one kept is not disabled for a
    // moment either.
    EXPECT_EQ(journal.Take(), (Events{"drop.OnDisable", "drop.OnDestroy"}));
    EXPECT_EQ(object->GetComponents<Recorder>(), (std::vector<Recorder*>{keep}));
    EXPECT_EQ(keep->updates, 2);

    engine::LogCapture log;
    // A Transform is refused: an error is logged and the object lives on. The capture is opened
    // first so that it catches the message whether the call or the frame writes it.
    engine::Destroy(object->GetTransform());
    RunFrames(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a Transform cannot be destroyed on its own"));
    EXPECT_FALSE(object->IsDestroyed());
}

TEST_F(DestructionTest, DelayedDestroyRunsInGameTime) {
    GameObject* object = GameObject::Create("money");
    Ref<GameObject> ref(object);
    engine::Destroy(object, 1.0f);
    // At 60 frames a second 59 frames make 0.983 s, still short of the delay; the sixtieth reaches
    // it.
    RunFrames(59);
    EXPECT_TRUE(ref);
    RunFrames(1);
    EXPECT_FALSE(ref);
}

// What each kind of safe reference reads after its target goes, whichever way it goes.
struct RefCase {
    // Also the suffix of the generated test's name, so it must be unique and contain only letters
    // and digits.
    const char* name;
    std::function<void(GameObject*)> destroy;
    // 0 means the target must be gone by the time `destroy` returns.
    int framesAfter;
};

void PrintTo(const RefCase& c, std::ostream* os) {
    *os << c.name;
}

class SafeReferenceTest : public DestructionTest, public ::testing::WithParamInterface<RefCase> {};

// Only the root is handed to `destroy`; the child, its component and its transform must go with
// it. Each kind of target has its own Ref, so one that is not cleared shows up by itself.
TEST_P(SafeReferenceTest, ReadsAsNoneOnceTheTargetIsGone) {
    GameObject* root = GameObject::Create("poolRoot");
    GameObject* child = GameObject::Create("item");
    child->GetTransform()->SetParent(root->GetTransform(), false);
    auto* component = child->AddComponent<Recorder>(journal, "item");
    Ref<GameObject> rootRef(root);
    Ref<GameObject> childRef(child);
    Ref<Recorder> componentRef(component);
    Ref<engine::Transform> transformRef(child->GetTransform());
    Ref<GameObject> copy = childRef;  // copies watch the same target
    Ref<GameObject> never;            // an empty reference is simply none
    RunFrames(1);
    // All must be alive first, otherwise references that never worked would pass the checks below.
    ASSERT_TRUE(rootRef && childRef && componentRef && transformRef && copy);

    GetParam().destroy(root);
    RunFrames(GetParam().framesAfter);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(transformRef);
    EXPECT_FALSE(copy);
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_FALSE(never);
}

// The delayed case waits 0.5 s, which is 30 frames, plus one to spare. A scene load clears the old
// objects within the next frame. Loading and shutting down ignore the object passed in, since they
// take everything.
INSTANTIATE_TEST_SUITE_P(
    Destruction, SafeReferenceTest,
    ::testing::Values(RefCase{"Deferred", [](GameObject* o) { engine::Destroy(o); }, 1},
                      RefCase{"Immediate", [](GameObject* o) { engine::DestroyImmediate(o); }, 0},
                      RefCase{"Delayed", [](GameObject* o) { engine::Destroy(o, 0.5f); }, 31},
                      RefCase{"SceneLoad",
                              [](GameObject*) {
                                  auto& e = engine::Engine::Current();
                                  e.RegisterScene("Empty", [] {});
                                  e.LoadScene("Empty");
                              },
                              1},
                      RefCase{"Shutdown", [](GameObject*) { engine::Engine::Current().Shutdown(); }, 0}),
    [](const ::testing::TestParamInfo<RefCase>& info) { return info.param.name; });

TEST_F(DestructionTest, ObjectsMovedUnderADyingTreeByItsOwnCallbacksSurviveAtTheRoot) {
    GameObject* doomed = GameObject::Create("doomed");
    auto* recorder = doomed->AddComponent<Recorder>(journal, "doomed");
    GameObject* bystander = GameObject::Create("bystander");
    // OnDisable runs while the destruction is already being carried out, so the bystander joins
    // the tree after Destroy marked it.
    recorder->onDisable = [&](Recorder& self) {
        bystander->GetTransform()->SetParent(self.GetTransform(), true);
    };
    Ref<GameObject> bystanderRef(bystander);
    engine::Destroy(doomed);
    RunFrames(1);
    ASSERT_TRUE(bystanderRef);
    // It must be let go to the root; if it kept its parent it would point at a transform that no
    // longer exists.
    EXPECT_EQ(bystander->GetTransform()->Parent(), nullptr);
}

}  // namespace
