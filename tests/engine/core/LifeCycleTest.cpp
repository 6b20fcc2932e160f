// The order of the life-cycle calls, through the real frame driver.

#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using test::Events;
using test::Journal;
using test::Recorder;

class LifeCycleTest : public test::EngineTest {};

// FixedUpdate is left out on purpose of the comparison: the number of physics steps that fall into
// a frame then has no effect on the expected lists.
const std::set<std::string> kWakeAndFirstFrame = {"Awake",  "OnEnable",   "Start",
                                                  "Update", "LateUpdate", "OnDisable"};

// How an object comes to be, and what calls it then gets over the first two frames.
struct CreationCase {
    // Also becomes the last part of the test's name, so it has to be unique and made of letters
    // and digits only.
    const char* name;
    // Builds the situation; may mark the journal ("frame 1") as frames pass.
    std::function<void(test::EngineTest&, Journal&)> arrange;
    // Each frame puts one mark in the journal, so the expected list needs exactly this many "frame
    // N" entries. Whatever stands before "frame 1" happened while the situation was being built.
    int frames;
    Events expected;
};

// GoogleTest finds this function by its argument type and uses it to show the parameter; without
// it, the struct would be printed as raw bytes.
void PrintTo(const CreationCase& c, std::ostream* os) {
    *os << c.name;
}

// Makes RunFrames and a wrapper around MakeRecorded public, because the arrange functions are
// lambdas outside the class and could not call protected members.
class CreationOrderTest : public LifeCycleTest, public ::testing::WithParamInterface<CreationCase> {
public:
    using test::EngineTest::RunFrames;
    Recorder* Make(const std::string& label, Journal& journal) { return MakeRecorded(label, journal); }
};

TEST_P(CreationOrderTest, CallsComeInOrder) {
    // Has to come before arrange, which already wakes objects and so fills the journal.
    journal.SetOnly(kWakeAndFirstFrame);
    const CreationCase& c = GetParam();
    c.arrange(*this, journal);
    // Runs the frames one at a time, so that a mark stands before each. A call that comes in the
    // wrong frame then fails the comparison even if the order of the calls alone is right.
    for (int frame = 1; frame <= c.frames; ++frame) {
        journal.Mark("frame " + std::to_string(frame));
        RunFrames(1);
    }
    EXPECT_EQ(journal.Take(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    LifeCycle, CreationOrderTest,
    ::testing::Values(
        CreationCase{"CreatedBeforeTheFirstFrame",
                     [](test::EngineTest& t, Journal& j) {
                         // Components of one object wake in their order, each Awake then OnEnable.
                         GameObject* object = GameObject::Create("a");
                         // No construction scope is open, so each AddComponent wakes its component
                         // before returning: a1 has had both Awake and OnEnable before a2 exists.
                         // Within a frame it is the other way round, and each phase goes through
                         // both components before the next phase begins.
                         object->AddComponent<Recorder>(j, "a1");
                         object->AddComponent<Recorder>(j, "a2");
                         (void)t;
                     },
                     2,
                     {"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "frame 1", "a1.Start", "a2.Start",
                      "a1.Update", "a2.Update", "a1.LateUpdate", "a2.LateUpdate", "frame 2", "a1.Update",
                      "a2.Update", "a1.LateUpdate", "a2.LateUpdate"}},
        CreationCase{
            "CreatedDuringAnUpdate",
            [](test::EngineTest& t, Journal& j) {
                // The cast holds because only CreationOrderTest uses these cases and passes itself
                // to arrange.
                auto* spawner = static_cast<CreationOrderTest&>(t).Make("s", j);
                // Runs after arrange has returned; the captured reference leads to the fixture's
                // journal and not to a local variable.
                spawner->onUpdate = [&j](Recorder& self) {
                    // The count already includes the current call, so it is 1 in the first Update.
                    // Without this line another object would be made in frame 2.
                    if (self.updates != 1) return;
                    GameObject::Create("n")->AddComponent<Recorder>(j, "n");
                };
            },
            2,
            // Woken at once; Start and Update wait for the next frame, no LateUpdate before.
            {"s.Awake", "s.OnEnable", "frame 1", "s.Start", "s.Update", "n.Awake", "n.OnEnable",
             "s.LateUpdate", "frame 2", "n.Start", "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"}},
        CreationCase{"CreatedUnderAnInactiveParentThenActivated",
                     [](test::EngineTest& t, Journal& j) {
                         GameObject* parent = GameObject::Create("p");
                         parent->SetActive(false);
                         GameObject* child = GameObject::Create("c");
                         child->GetTransform()->SetParent(parent->GetTransform(), false);
                         // Added only after the child hangs under the inactive parent. On a child
                         // still at the top level, Awake and OnEnable would have come at once.
                         child->AddComponent<Recorder>(j, "c");
                         auto* switcher = static_cast<CreationOrderTest&>(t).Make("w", j);
                         // The parent pointer is captured by value because the local variable is
                         // gone by the time frames run.
                         switcher->onUpdate = [parent](Recorder& self) {
                             // In frame 2 this wakes the child in the middle of Update, and its
                             // Start waits for frame 3. There w comes before c, although c was
                             // added first: w woke earlier, and the order follows waking.
                             if (self.updates == 2) parent->SetActive(true);
                         };
                     },
                     3,
                     // Nothing at all until the parent is switched on in frame 2.
                     {"w.Awake", "w.OnEnable", "frame 1", "w.Start", "w.Update", "w.LateUpdate", "frame 2",
                      "w.Update", "c.Awake", "c.OnEnable", "w.LateUpdate", "frame 3", "c.Start", "w.Update",
                      "c.Update", "w.LateUpdate", "c.LateUpdate"}},
        CreationCase{"AddedDisabledThenEnabled",
                     [](test::EngineTest& t, Journal& j) {
                         GameObject* object = GameObject::Create("d");
                         auto* late = object->AddComponent<Recorder>(j, "d");
                         // AddComponent has already woken and enabled the component, so switching
                         // it off here adds an OnDisable to the two calls before it.
                         late->SetEnabled(false);
                         auto* switcher = static_cast<CreationOrderTest&>(t).Make("w", j);
                         switcher->onUpdate = [late](Recorder& self) {
                             // Enabling d brings OnEnable at once but no Update or LateUpdate in
                             // frame 2, since it has not started. In frame 3 it goes ahead of w
                             // because it woke first, however late it was enabled.
                             if (self.updates == 2) late->SetEnabled(true);
                         };
                     },
                     3,
                     // Awake runs while disabled; OnEnable and Start only once enabled.
                     {"d.Awake", "d.OnEnable", "d.OnDisable", "w.Awake", "w.OnEnable", "frame 1", "w.Start",
                      "w.Update", "w.LateUpdate", "frame 2", "w.Update", "d.OnEnable", "w.LateUpdate",
                      "frame 3", "d.Start", "d.Update", "w.Update", "d.LateUpdate", "w.LateUpdate"}}),
    [](const ::testing::TestParamInfo<CreationCase>& info) { return info.param.name; });

TEST_F(LifeCycleTest, ComponentAddedDisabledOutsideAFrameNeverSeesOnEnable) {
    // Built inside a construction scope, as scenes and templates build: the switch is read at
    // wake-up, so a component disabled by its builder never gets OnEnable.
    journal.SetOnly(kWakeAndFirstFrame);
    {
        // The wake-up comes when this scope is destroyed at the closing brace, so SetEnabled has
        // to stand inside the block to be seen by it.
        engine::ConstructionScope scope;
        auto* recorder = MakeRecorded("d", journal);
        recorder->SetEnabled(false);
    }
    RunFrames(2);
    // Two whole frames add nothing: a component that stays disabled gets neither Start nor Update.
    EXPECT_EQ(journal.Take(), (Events{"d.Awake"}));
}

TEST_F(LifeCycleTest, ObjectsBuiltTogetherWakeParentsFirstAfterTheWholeBuild) {
    journal.SetOnly({"Awake", "OnEnable"});
    // Declared outside the block because the parent's Awake, which fills it in, runs only as the
    // scope closes. It stays null if Awake finds no child.
    Recorder* childSeenFromParentAwake = nullptr;
    {
        engine::ConstructionScope scope;
        GameObject* parent = GameObject::Create("parent");
        auto* parentRecorder = parent->AddComponent<Recorder>(journal, "parent");
        GameObject* child = GameObject::Create("child");
        child->AddComponent<Recorder>(journal, "child");
        child->GetTransform()->SetParent(parent->GetTransform(), false);
        // Set while the build is still open, so it is in place before Awake is called. Testing the
        // child count first keeps GetChild from being asked for a child that is not there.
        parentRecorder->onAwake = [&](Recorder& self) {
            if (self.GetTransform()->ChildCount() == 1) {
                childSeenFromParentAwake = self.GetTransform()->GetChild(0)->GetComponent<Recorder>();
            }
        };
        EXPECT_TRUE(journal.Events().empty()) << "nothing wakes while the build is open";
    }
    EXPECT_EQ(journal.Take(), (Events{"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable"}));
    ASSERT_NE(childSeenFromParentAwake, nullptr) << "the parent's Awake sees its finished children";
}

TEST_F(LifeCycleTest, DeactivatingAParentDisablesTheSubtreeAndReactivatingDoesNotWakeAgain) {
    journal.SetOnly({"Awake", "OnEnable", "Start", "OnDisable"});
    GameObject* parent = GameObject::Create("p");
    auto* parentRecorder = parent->AddComponent<Recorder>(journal, "p");
    GameObject* child = GameObject::Create("c");
    child->GetTransform()->SetParent(parent->GetTransform(), false);
    auto* childRecorder = child->AddComponent<Recorder>(journal, "c");
    RunFrames(1);
    // Throws away the first Awake, OnEnable and Start, so the lists below show only what the
    // switching causes.
    journal.Take();

    parent->SetActive(false);
    // The calls go from the parent down to the child, and they come at the switch without a frame.
    EXPECT_EQ(journal.Take(), (Events{"p.OnDisable", "c.OnDisable"}));
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_FALSE(childRecorder->IsActiveAndEnabled());
    // The first frame has already given the child an Update, so the later checks compare with this
    // count and not with zero.
    const int updatesBefore = childRecorder->updates;
    RunFrames(3);
    EXPECT_EQ(childRecorder->updates, updatesBefore) << "inactive objects get no Update";

    parent->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(journal.Take(), (Events{"p.OnEnable", "c.OnEnable"})) << "no second Awake or Start";
    EXPECT_EQ(childRecorder->updates, updatesBefore + 1);
    // Both went through the same frames, one before the pause and one after it, so each stands at
    // 2.
    EXPECT_EQ(parentRecorder->updates, childRecorder->updates);
}

TEST_F(LifeCycleTest, StartWaitsUntilTheObjectIsActive) {
    journal.SetOnly({"Awake", "Start"});
    auto* recorder = MakeRecorded("r", journal);
    recorder->GetGameObject()->SetActive(false);  // woken, then switched off before its first frame
    // Three frames pass without a Start. It is put off and not lost, as the single frame after
    // reactivation shows by bringing both Start and the first Update.
    RunFrames(3);
    EXPECT_EQ(journal.Take(), (Events{"r.Awake"}));
    recorder->GetGameObject()->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(journal.Take(), (Events{"r.Start"}));
    EXPECT_EQ(recorder->updates, 1);
}

TEST_F(LifeCycleTest, AnExceptionInOneComponentDoesNotStopTheOthers) {
    // Has to exist before the frames run, since the messages checked at the end are logged during
    // them.
    engine::LogCapture log;
    journal.SetOnly({"Update", "LateUpdate"});
    auto* first = MakeRecorded("first", journal);
    auto* broken = MakeRecorded("broken", journal);
    auto* last = MakeRecorded("last", journal);
    // The recorder notes the call before it runs this hook, so "broken.Update" appears in the
    // journal although the hook throws.
    broken->onUpdate = [](Recorder&) { throw std::runtime_error("the bed has no sheets"); };
    // Thrown in the first frame, before Update. The two Updates counted below show that a failed
    // Start does not keep a component from its later calls.
    broken->onStart = [](Recorder&) { throw std::logic_error("start went wrong"); };
    RunFrames(2);
    EXPECT_EQ(first->updates, 2);
    EXPECT_EQ(last->updates, 2);
    EXPECT_EQ(broken->updates, 2) << "a throwing component keeps being called";
    EXPECT_EQ(journal.Take(),
              (Events{"first.Update", "broken.Update", "last.Update", "first.LateUpdate", "broken.LateUpdate",
                      "last.LateUpdate", "first.Update", "broken.Update", "last.Update", "first.LateUpdate",
                      "broken.LateUpdate", "last.LateUpdate"}));
    // The log names the component, its object, the callback and the message.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "test::Recorder on 'broken' threw in Update: the bed has no sheets"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "threw in Start: start went wrong"));
}

TEST_F(LifeCycleTest, ApplicationPauseReachesActiveComponentsOnce) {
    journal.SetOnly({"Pause", "Resume"});
    MakeRecorded("on", journal);
    auto* off = MakeRecorded("off", journal);
    // Woken first and then switched off, so it is known to the engine and still must get neither
    // notice.
    off->GetGameObject()->SetActive(false);
    engine->SetApplicationPaused(true);
    engine->SetApplicationPaused(true);  // a repeated notice changes nothing
    engine->SetApplicationPaused(false);
    EXPECT_EQ(journal.Take(), (Events{"on.Pause", "on.Resume"}));
}

// Writes a mark at each point where the engine calls a subsystem, so the test can see those points
// in one list with the component calls.
class CountingSubsystem : public engine::Subsystem {
public:
    static constexpr engine::SubsystemSlot kSlot = engine::SubsystemSlot::Input;
    explicit CountingSubsystem(Journal& journal) : _journal(journal) {}
    void EarlyUpdate() override { _journal.Mark("early"); }
    // The text of the step has six decimals, "0.020000"; its first four characters give "0.02".
    void PhysicsStep(float step) override { _journal.Mark("physics " + std::to_string(step).substr(0, 4)); }
    void AfterUpdate() override { _journal.Mark("tweens"); }
    void AfterLateUpdate() override { _journal.Mark("cameras"); }
    void Render() override { _journal.Mark("draw"); }

private:
    // The engine owns the subsystem, while the journal is only referred to, so the journal has to
    // outlive the engine.
    Journal& _journal;
};

TEST_F(LifeCycleTest, OneFrameRunsItsStepsInOrder) {
    journal.SetOnly({"Start", "FixedUpdate", "Update", "LateUpdate"});
    engine->AddSubsystem(std::make_unique<CountingSubsystem>(journal));
    auto* recorder = MakeRecorded("r", journal);
    // A delay of zero still does not run on the spot. The call waits for the frame and comes
    // between AfterUpdate and LateUpdate.
    recorder->DelayCall(0.0f, [this] { journal.Mark("delayed"); });
    RunFrames(1, 0.02);  // exactly one physics step
    // Start stands ahead of FixedUpdate, so a component has started before its first physics step,
    // and FixedUpdate runs before the subsystem's own step.
    EXPECT_EQ(journal.Take(), (Events{"early", "r.Start", "r.FixedUpdate", "physics 0.02", "r.Update",
                                      "tweens", "delayed", "r.LateUpdate", "cameras", "draw"}));
}

// Notes trigger contacts in the journal and lets the test hook into the enter call, for instance
// to destroy the object in the middle of a delivery.
class TriggerProbe : public engine::Component {
public:
    explicit TriggerProbe(Journal& journal) : _journal(journal) {}
    std::function<void()> onEnter;

protected:
    void OnTriggerEnter(engine::Collider&) override {
        // Written before the hook runs, because the hook may destroy this very component and
        // nothing of it could be relied on afterwards. DeltaTime is read here because it has to be
        // the fixed step during physics.
        _journal.Mark(Name() + " enter dt=" + std::to_string(engine::Time::DeltaTime()).substr(0, 4));
        if (onEnter) onEnter();
    }
    void OnTriggerExit(engine::Collider&) override { _journal.Mark(Name() + " exit"); }

private:
    Journal& _journal;
};

// Stands in for the physics subsystem: delivers one contact on the first step.
class ContactSource : public engine::Subsystem {
public:
    static constexpr engine::SubsystemSlot kSlot = engine::SubsystemSlot::Physics;
    ContactSource(engine::Engine& engine, engine::GameObject* target) : _engine(engine), _target(target) {}
    void PhysicsStep(float) override {
        // Delivers a single contact however many steps follow, and does nothing if there is no
        // target or it is already gone.
        if (_sent || !_target) return;
        _sent = true;
        // The other side's collider type belongs to the physics module; the core only passes it on.
        auto& other = *reinterpret_cast<engine::Collider*>(&_dummy);
        _engine.DispatchTrigger(*_target, engine::TriggerPhase::Enter, other);
        // The Enter call may have destroyed the target, so it is looked at again before it is
        // dereferenced for the Exit.
        if (_target) _engine.DispatchTrigger(*_target, engine::TriggerPhase::Exit, other);
    }

private:
    engine::Engine& _engine;
    // A Ref turns false once its object is destroyed, which a plain pointer could not show; both
    // checks in PhysicsStep depend on that.
    engine::Ref<engine::GameObject> _target;
    bool _sent = false;
    // Lends only its address to the collider reference. The probes leave that parameter unnamed
    // and never read through it.
    int _dummy = 0;
};

TEST_F(LifeCycleTest, TriggerContactsReachDisabledComponentsAndStopWhenTheObjectDies) {
    GameObject* object = GameObject::Create("bed");
    auto* first = object->AddComponent<TriggerProbe>(journal);
    auto* disabled = object->AddComponent<TriggerProbe>(journal);
    // Being disabled must not keep the contact away: this probe's own enter line is expected in
    // the journal.
    disabled->SetEnabled(false);
    first->onEnter = [&] { journal.Mark("first saw it"); };
    // Destroys the object while its contact is still being delivered. The probe added first has
    // had its turn by then, so both enters are in the journal.
    disabled->onEnter = [object] { engine::DestroyImmediate(object); };
    engine->AddSubsystem(std::make_unique<ContactSource>(*engine, object));
    RunFrames(1, 0.02);
    // Both enters arrive with the fixed step as the frame step; the exit never does, because
    // the second component destroyed the object.
    EXPECT_EQ(journal.Take(), (Events{"bed enter dt=0.02", "first saw it", "bed enter dt=0.02"}));
}

}  // namespace
