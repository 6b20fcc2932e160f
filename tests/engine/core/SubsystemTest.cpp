// Subsystems take their turns in the order of the frame's slots, whatever order they were
// first used in, and are reached by their slot.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/FrameOrder.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::SubsystemSlot;
using Slots = std::vector<int>;

// Every call a probe gets, as (hook, slot).
using Turns = std::vector<std::pair<std::string, int>>;

// Stands in for whichever subsystem holds slot S, and writes down every turn it gets.
template <SubsystemSlot S>
class Probe : public engine::Subsystem {
public:
    // Each slot gives a distinct class with its own kSlot, so probes can share an engine without
    // claiming the same place.
    static constexpr SubsystemSlot kSlot = S;

    explicit Probe(Turns& turns) : _turns(turns) {}
    // Even destruction is written down, so the vector behind the reference must still be alive
    // when the engine lets go of its subsystems.
    ~Probe() override { Note("destroyed"); }
    // Optional actions run inside the probe's own turn, after the turn is noted. They let a test
    // change the set of subsystems while the engine is walking through it.
    std::function<void()> onEarlyUpdate, onRender;

    void EarlyUpdate() override {
        Note("EarlyUpdate");
        if (onEarlyUpdate) onEarlyUpdate();
    }
    void PhysicsStep(float) override { Note("PhysicsStep"); }
    void AfterUpdate() override { Note("AfterUpdate"); }
    void AfterLateUpdate() override { Note("AfterLateUpdate"); }
    void Render() override {
        Note("Render");
        if (onRender) onRender();
    }
    void OnParentChanged(engine::GameObject&) override { Note("OnParentChanged"); }
    void OnApplicationPause(bool) override { Note("OnApplicationPause"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }
    void OnSceneUnloaded(const std::string&) override { Note("OnSceneUnloaded"); }
    void OnSceneLoaded(const std::string&) override { Note("OnSceneLoaded"); }

private:
    // All probes append to one shared list, so the list holds the order of turns across subsystems
    // as well as within each.
    void Note(const char* hook) { _turns.emplace_back(hook, static_cast<int>(S)); }
    Turns& _turns;
};

constexpr int kSlots = static_cast<int>(engine::kSubsystemSlotCount);

// Adds the probe of slot `slot` to the engine (the slot known only when the test runs).
using AddProbe = void (*)(engine::Engine&, Turns&);
// The slot is a template argument, so a slot known only at run time needs a table. The pack
// expands to one captureless lambda per index, and the unary plus turns each into a plain function
// pointer so that they all fit one array type. Entry 3, for example, adds the probe of slot 3.
template <std::size_t... I>
constexpr std::array<AddProbe, sizeof...(I)> ProbeMakers(std::index_sequence<I...>) {
    return {+[](engine::Engine& engine, Turns& turns) {
        engine.AddSubsystem(std::make_unique<Probe<static_cast<SubsystemSlot>(I)>>(turns));
    }...};
}
constexpr auto kAddProbe = ProbeMakers(std::make_index_sequence<engine::kSubsystemSlotCount>());

Slots AllSlots() {
    Slots slots(kSlots);
    std::iota(slots.begin(), slots.end(), 0);
    return slots;
}

// With everyOther set, only the odd slots stay (1, 3, 5 and so on), which leaves gaps between the
// filled slots. The seed is fixed so that a failing order comes back on the next run.
Slots Shuffled(unsigned seed, bool everyOther = false) {
    Slots slots;
    for (int slot : AllSlots()) {
        if (!everyOther || slot % 2 == 1) slots.push_back(slot);
    }
    std::mt19937 random(seed);
    std::shuffle(slots.begin(), slots.end(), random);
    return slots;
}

struct FirstUse {
    const char* name;
    Slots order;  // the order the probes are added in
};

void PrintTo(const FirstUse& use, std::ostream* out) {
    *out << use.name;
}

const std::vector<FirstUse>& FirstUses() {
    using S = SubsystemSlot;
    // Built once, on the first call, by a lambda that is called on the spot, because the lists
    // need loops and a reverse that an initializer cannot hold.
    static const std::vector<FirstUse> uses = [] {
        Slots reversed = AllSlots();
        std::reverse(reversed.begin(), reversed.end());
        // The program's own first uses before the table: the bot and the renderer straight
        // after the interface, the cameras last.
        Slots program;
        // This list need not name every slot: the test takes its expected result from whatever was
        // added.
        for (S slot : {S::Input, S::EventSystem, S::InterfaceInputFeed, S::InterfaceDrawer, S::Layer2D,
                       S::TextSpriteAssets, S::Autoplay, S::GlRenderer, S::NavMesh, S::Physics, S::Tweens,
                       S::PrefsAutoFlush, S::Sound, S::Audio, S::RenderScene, S::Cameras}) {
            program.push_back(static_cast<int>(slot));
        }
        return std::vector<FirstUse>{{"TableOrder", AllSlots()},          {"Reversed", reversed},
                                     {"TheProgramsFirstUses", program},   {"ShuffledA", Shuffled(1)},
                                     {"ShuffledB", Shuffled(2)},          {"ShuffledC", Shuffled(3)},
                                     {"SomeSlotsOnly", Shuffled(4, true)}};
    }();
    return uses;
}

// Runs the same frame and shutdown for each order of adding, then compares the turns hook by hook.
class SubsystemOrderTest : public test::EngineTest, public ::testing::WithParamInterface<FirstUse> {
protected:
    // The slots that took each hook's turns, in the order they took them.
    std::map<std::string, Slots> TurnsByHook() const {
        std::map<std::string, Slots> byHook;
        // Appending keeps the order of the turns within each hook. A hook that was never called
        // gets no entry at all.
        for (const auto& [hook, slot] : turns) byHook[hook].push_back(slot);
        return byHook;
    }

    Turns turns;  // declared before the engine, which the probes write to as it goes
};

// The lists are compared whole, so each hook must reach each added probe exactly once as well as
// in slot order. The steps below are therefore chosen to set off each hook a single time.
TEST_P(SubsystemOrderTest, EveryHookGoesInSlotOrderWhateverTheOrderOfFirstUse) {
    for (int slot : GetParam().order) kAddProbe[static_cast<std::size_t>(slot)](*engine, turns);
    Slots expected = GetParam().order;
    // Slots added as 5, 1, 3 must still take their turns as 1, 3, 5.
    std::sort(expected.begin(), expected.end());

    engine->RegisterScene("next", [] {});
    engine->LoadScene("next");  // between frames: loads as the next frame begins
    engine::GameObject* parent = engine::GameObject::Create("parent");
    engine::GameObject* child = engine::GameObject::Create("child");
    // The only change of parent in the test, there to set off OnParentChanged once.
    child->GetTransform()->SetParent(parent->GetTransform());
    RunFrames(1, 0.02);  // exactly one physics step
    engine->SetApplicationPaused(true);
    engine->Shutdown();
    // Destroys the probes now, so their "destroyed" entries are in the list before it is sorted by
    // hook.
    engine.reset();

    const std::map<std::string, Slots> byHook = TurnsByHook();
    for (const char* hook :
         {"EarlyUpdate", "PhysicsStep", "AfterUpdate", "AfterLateUpdate", "Render", "OnParentChanged",
          "OnApplicationPause", "OnApplicationQuit", "OnSceneUnloaded", "OnSceneLoaded", "destroyed"}) {
        // Stops with the hook's name when a hook never came. Without it, at() would throw on the
        // missing key.
        ASSERT_TRUE(byHook.count(hook)) << hook;
        EXPECT_EQ(byHook.at(hook), expected) << hook;
    }
}

INSTANTIATE_TEST_SUITE_P(FirstUses, SubsystemOrderTest, ::testing::ValuesIn(FirstUses()),
                         [](const ::testing::TestParamInfo<FirstUse>& info) { return info.param.name; });

class SubsystemTest : public test::EngineTest {
protected:
    Turns turns;
};

// Three subsystems join during the first EarlyUpdate and a fourth during Render. None may take a
// turn in the hook that was running when it was added, whether its slot had been passed or not.
TEST_F(SubsystemTest, OneAddedDuringAnothersTurnJoinsFromTheNextTurnOn) {
    // The engine owns the probe, and the returned reference is used to attach an action to it.
    auto& physics = engine->AddSubsystem(std::make_unique<Probe<SubsystemSlot::Physics>>(turns));
    bool added = false;
    physics.onEarlyUpdate = [&] {
        // One slot behind the walk and two ahead of it.
        if (std::exchange(added, true)) return;
        // The exchange above returns false only the first time. Without that guard the second
        // frame would add to filled slots, which throws.
        engine->AddSubsystem(std::make_unique<Probe<SubsystemSlot::Input>>(turns));
        engine->AddSubsystem(std::make_unique<Probe<SubsystemSlot::Cameras>>(turns));
        engine->AddSubsystem(std::make_unique<Probe<SubsystemSlot::GlRenderer>>(turns));
    };
    auto& audio = engine->AddSubsystem(std::make_unique<Probe<SubsystemSlot::Audio>>(turns));
    // Render comes every frame, so this looks the probe up first and adds it only when the slot is
    // still free.
    audio.onRender = [&] {
        // Added during the last hook of the frame, in a slot still ahead of the walk.
        if (!engine->FindSubsystem<Probe<SubsystemSlot::Autoplay>>())
            engine->AddSubsystem(std::make_unique<Probe<SubsystemSlot::Autoplay>>(turns));
    };
    const int physicsSlot = static_cast<int>(SubsystemSlot::Physics);
    const int audioSlot = static_cast<int>(SubsystemSlot::Audio);
    const int input = static_cast<int>(SubsystemSlot::Input);
    const int cameras = static_cast<int>(SubsystemSlot::Cameras);
    const int renderer = static_cast<int>(SubsystemSlot::GlRenderer);
    const int bot = static_cast<int>(SubsystemSlot::Autoplay);

    // A default frame is 1/60 s, about 0.0167 s, which is short of the 0.02 s fixed step.
    RunFrames(1);  // no physics step
    // Seventeen turns: two for EarlyUpdate, then five for each of the three later hooks. Input now
    // goes ahead of Physics although it was added after it. Autoplay is absent because Render, in
    // which it was added, was the last hook.
    EXPECT_EQ(turns, (Turns{{"EarlyUpdate", physicsSlot},
                            {"EarlyUpdate", audioSlot},
                            {"AfterUpdate", input},
                            {"AfterUpdate", physicsSlot},
                            {"AfterUpdate", audioSlot},
                            {"AfterUpdate", cameras},
                            {"AfterUpdate", renderer},
                            {"AfterLateUpdate", input},
                            {"AfterLateUpdate", physicsSlot},
                            {"AfterLateUpdate", audioSlot},
                            {"AfterLateUpdate", cameras},
                            {"AfterLateUpdate", renderer},
                            {"Render", input},
                            {"Render", physicsSlot},
                            {"Render", audioSlot},
                            {"Render", cameras},
                            {"Render", renderer}}))
        << "the new ones wait for the next hook, then take their places";
    // Clearing makes the second frame start at index 0.
    turns.clear();
    RunFrames(1);
    // The range below reaches six entries in, so a shorter list has to stop the test here.
    ASSERT_GE(turns.size(), 6u);
    // Six subsystems are now present, so the first six turns are the whole of EarlyUpdate. The
    // rest of the frame is left out of the comparison.
    const Turns early(turns.begin(), turns.begin() + 6);
    EXPECT_EQ(early, (Turns{{"EarlyUpdate", input},
                            {"EarlyUpdate", physicsSlot},
                            {"EarlyUpdate", audioSlot},
                            {"EarlyUpdate", cameras},
                            {"EarlyUpdate", bot},
                            {"EarlyUpdate", renderer}}));
}

// Shares the Physics slot with the next class and with the Physics probe, so a lookup has to tell
// classes apart and not just slots.
class StandIn : public engine::Subsystem {
public:
    static constexpr SubsystemSlot kSlot = SubsystemSlot::Physics;
};
class Other : public engine::Subsystem {
public:
    static constexpr SubsystemSlot kSlot = SubsystemSlot::Physics;
};

// Another class in a slot is not the one asked for, and a slot holds one subsystem.
TEST_F(SubsystemTest, ASlotHoldsOneSubsystemAndIsAskedForByItsOwnClass) {
    // Looking in an empty slot gives null and does not create anything.
    EXPECT_EQ(engine->FindSubsystem<StandIn>(), nullptr);
    StandIn& standIn = engine->AddSubsystem(std::make_unique<StandIn>());
    EXPECT_EQ(engine->FindSubsystem<StandIn>(), &standIn);
    EXPECT_EQ(engine->FindSubsystem<Other>(), nullptr);
    EXPECT_EQ(engine->FindSubsystem<Probe<SubsystemSlot::Physics>>(), nullptr);
    // A filled slot refuses a different class and, on the next line, a second object of the same
    // class. The pointer check at the end shows that neither refusal disturbed the holder.
    EXPECT_THROW(engine->AddSubsystem(std::make_unique<Other>()), engine::MisuseError);
    EXPECT_THROW(engine->AddSubsystem(std::make_unique<StandIn>()), engine::MisuseError);
    EXPECT_EQ(engine->FindSubsystem<StandIn>(), &standIn) << "the first one stays";
}

}  // namespace
