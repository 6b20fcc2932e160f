// Trigger contacts through the real frame loop: which pairs make contacts, the Enter / Stay /
// Exit rhythm, what ends a contact mid-way, and the order and reach of delivery.

#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using test::Heard;

// Which rigidbody, if there is one, goes on an object beside its collider; None leaves a bare
// collider.
enum class BodyKind { None, Kinematic, Dynamic };
enum class Shape { Sphere, Box };

// The cases fill this by position, so the field order matters: {true} is a trigger sphere with no
// body on layer 0, and {false, BodyKind::Dynamic, 9} a solid sphere with a dynamic body on layer
// 9.
struct Side {
    bool trigger = false;
    BodyKind body = BodyKind::None;
    int layer = 0;
    Shape shape = Shape::Sphere;
};

// A mover starts at x = -3 and goes +0.5 a step through a unit box at the origin: with its
// 0.25 reach it overlaps the box at x = -0.5, 0 and 0.5.
struct PassCase {
    // Becomes the last part of the test's name, so gtest wants it unique within the suite and made
    // of letters, digits and underscores.
    const char* name;
    Side zone;
    Side mover;
    bool ignoreLayers89;  // the scene's matrix switches layers 8 and 9 off
    bool expectContact;
};

// Runs one pass for each PassCase. Equip builds either side from its description, so the cases
// differ in data alone and the test body stays the same.
class TriggerPassTest : public test::PhysicsFixture, public ::testing::WithParamInterface<PassCase> {
protected:
    // Gives the object its layer and collider, then a body if the side asks for one, and last, for
    // the mover, something that moves it.
    void Equip(GameObject* object, const Side& side, bool isMover) {
        object->SetLayer(side.layer);
        if (side.shape == Shape::Box) {
            // A box takes its whole edge and a sphere its radius, so both shapes reach equally
            // far: 0.25 for a mover (edge 0.5), 0.5 for a zone (edge 1). The expected steps
            // therefore hold for either shape.
            AddBox(object, isMover ? Vector3(0.5f) : Vector3(1.0f), side.trigger);
        } else {
            AddSphere(object, isMover ? 0.25f : 0.5f, side.trigger);
        }
        if (side.body == BodyKind::None && !isMover) return;
        if (side.body != BodyKind::None) AddBody(object, side.body == BodyKind::Kinematic);
        if (!isMover) return;
        // A dynamic mover is driven by velocity: 25 units a second over a 0.02 s step is 0.5, the
        // same stride the other movers get from their Transform.
        if (side.body == BodyKind::Dynamic) {
            Drive(object, [](test::FixedDriver& self) {
                self.GetGameObject()->GetComponent<engine::Rigidbody>()->SetVelocity({25.0f, 0.0f, 0.0f});
            });
        } else {
            // Kinematic movers and movers without a body both come here. The second kind shows
            // that a plain collider moved by its Transform is still noticed by a zone that has a
            // body.
            SlideTransform(object, 0.5f);
        }
    }
};

TEST_P(TriggerPassTest, PassingThroughGivesOneEnterAStayPerStepAndOneExitToBothSides) {
    const PassCase& c = GetParam();
    // Set for every object on these layers, not for this pair alone; a case with the mover on
    // layer 10 must still get its contact.
    if (c.ignoreLayers89) engine::Physics::IgnoreLayerCollision(8, 9);
    auto* zone = Make("zone", Vector3(0.0f));
    Equip(zone, c.zone, false);
    auto* mover = Make("mover", Vector3(-3.0f, 0.0f, 0.0f));
    Equip(mover, c.mover, true);
    auto* zoneProbe = Probe(zone);
    auto* moverProbe = Probe(mover);

    // Twelve steps of 0.5 take the mover from -3 to 3, well clear of the zone, so the Exit falls
    // inside the run and any event after it would show up too.
    RunSteps(12);

    // Three overlapping steps give Enter, Stay, Stay, and the Exit comes when the mover is at x =
    // 1. The nearest clear positions, -1 and 1, leave a gap of 0.25, so rounding cannot add or
    // drop a step.
    const Heard zoneHears =
        c.expectContact ? Heard{"Enter(mover)", "Stay(mover)", "Stay(mover)", "Exit(mover)"} : Heard{};
    const Heard moverHears =
        c.expectContact ? Heard{"Enter(zone)", "Stay(zone)", "Stay(zone)", "Exit(zone)"} : Heard{};
    EXPECT_EQ(zoneProbe->heard, zoneHears);
    EXPECT_EQ(moverProbe->heard, moverHears);
    // Checked in the cases without contact as well: a kinematic solid also passes through the
    // solid zone unhindered.
    EXPECT_NEAR(mover->GetTransform()->Position().x, 3.0f, 1e-4f) << "triggers never push";
}

// Together the cases spell out the rule: a contact needs a trigger on at least one side, a body on
// at least one side (the same one or the other), and a layer pair that is switched on. The cases
// expecting none each lack just one of these.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerPassTest,
    ::testing::Values(
        PassCase{"TriggerAndDynamicBody", {true}, {false, BodyKind::Dynamic}, false, true},
        PassCase{
            "TriggerAndKinematicBodyMovedByItsTransform", {true}, {false, BodyKind::Kinematic}, false, true},
        PassCase{"BoxesTouchingAtManyPointsStillGiveOneEventPerStep",
                 {true, BodyKind::None, 0, Shape::Box},
                 {false, BodyKind::Kinematic, 0, Shape::Box},
                 false,
                 true},
        PassCase{"TriggerAndATriggerOnADynamicBodyWithNoSolidShape",
                 {true},
                 {true, BodyKind::Dynamic},
                 false,
                 true},
        PassCase{
            "SolidColliderAndTriggerOnAKinematicBody", {false}, {true, BodyKind::Kinematic}, false, true},
        PassCase{"TriggerOnAStillKinematicBodyAndAStaticColliderMovedByItsTransform",
                 {true, BodyKind::Kinematic},
                 {false},
                 false,
                 true},
        PassCase{"TwoTriggersWithoutABody", {true}, {true}, false, false},
        PassCase{"TwoSolidsWithoutATrigger", {false}, {false, BodyKind::Kinematic}, false, false},
        PassCase{
            "LayerPairSwitchedOff", {true, BodyKind::None, 8}, {false, BodyKind::Dynamic, 9}, true, false},
        PassCase{"OtherLayerPairSwitchedOff",
                 {true, BodyKind::None, 8},
                 {false, BodyKind::Dynamic, 10},
                 true,
                 true}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return info.param.name; });

// A kinematic ball sits inside a trigger box from the start; after three steps (Enter, Stay,
// Stay) something changes for three steps, then, where there is one, the change is undone for
// two more steps.
struct ChangeCase {
    const char* name;
    // Both functions get the live objects between steps. An empty undo ends the test after the
    // change, which a destroyed mover needs, since its reference must not be used again.
    std::function<void(GameObject& zone, GameObject& mover)> change;
    std::function<void(GameObject& zone, GameObject& mover)> undo;
    Heard afterChange;
    Heard afterUndo;
};

class TriggerChangeTest : public test::PhysicsFixture, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(TriggerChangeTest, AChangeMidOverlapEndsOrResumesTheContact) {
    const ChangeCase& c = GetParam();
    // Matters only to the case that moves the mover to layer 9; for the others the pair stays on
    // layers that do meet.
    engine::Physics::IgnoreLayerCollision(0, 9);
    auto* zone = Make("zone", Vector3(0.0f));
    AddBox(zone, Vector3(1.0f), true);
    auto* mover = Make("mover", Vector3(0.0f));
    AddSphere(mover, 0.25f);
    AddBody(mover, true);
    auto* probe = Probe(zone);

    RunSteps(3);
    // Stops here if the contact never began, because an empty list after the change would then
    // prove nothing.
    ASSERT_EQ(probe->heard, (Heard{"Enter(mover)", "Stay(mover)", "Stay(mover)"}));
    probe->heard.clear();

    c.change(*zone, *mover);
    // Three steps rather than one, to show that an Exit comes once and is followed by silence.
    RunSteps(3);
    EXPECT_EQ(probe->heard, c.afterChange);
    if (!c.undo) return;
    probe->heard.clear();
    c.undo(*zone, *mover);
    RunSteps(2);
    EXPECT_EQ(probe->heard, c.afterUndo);
}

// One event for each of the two steps after an undo. It starts with Enter, not Stay: the contact
// begins anew although the mover is back in the same overlap.
const Heard kBackAgain{"Enter(mover)", "Stay(mover)"};

// The first four cases leave both objects in play but take away one condition of a contact: the
// overlap, the layer pair, the only trigger or the only body. These end with an Exit.
INSTANTIATE_TEST_SUITE_P(
    Changes, TriggerChangeTest,
    ::testing::Values(
        ChangeCase{"MovedOutByItsTransform",
                   [](GameObject&, GameObject& m) {
                       m.GetTransform()->SetPosition({5, 0, 0});
                   },
                   [](GameObject&, GameObject& m) {
                       m.GetTransform()->SetPosition({0, 0, 0});
                   },
                   {"Exit(mover)"},
                   kBackAgain},
        ChangeCase{"LayerSwitchedToOneTheZoneIgnores",
                   [](GameObject&, GameObject& m) { m.SetLayer(9); },
                   [](GameObject&, GameObject& m) { m.SetLayer(0); },
                   {"Exit(mover)"},
                   kBackAgain},
        ChangeCase{
            "ZoneMadeSolid",
            [](GameObject& z, GameObject&) { z.GetComponent<engine::Collider>()->SetIsTrigger(false); },
            [](GameObject& z, GameObject&) { z.GetComponent<engine::Collider>()->SetIsTrigger(true); },
            {"Exit(mover)"},
            kBackAgain},
        ChangeCase{"BodySwitchedOff",
                   [](GameObject&, GameObject& m) { m.GetComponent<engine::Rigidbody>()->SetEnabled(false); },
                   [](GameObject&, GameObject& m) { m.GetComponent<engine::Rigidbody>()->SetEnabled(true); },
                   {"Exit(mover)"},
                   kBackAgain},
        // Whatever leaves the game ends its contacts without an Exit, like a guest whose collider
        // goes off; coming back is a new touch.
        ChangeCase{"ColliderSwitchedOff",
                   [](GameObject&, GameObject& m) { m.GetComponent<engine::Collider>()->SetEnabled(false); },
                   [](GameObject&, GameObject& m) { m.GetComponent<engine::Collider>()->SetEnabled(true); },
                   {},
                   kBackAgain},
        ChangeCase{"ObjectDeactivated",
                   [](GameObject&, GameObject& m) { m.SetActive(false); },
                   [](GameObject&, GameObject& m) { m.SetActive(true); },
                   {},
                   kBackAgain},
        ChangeCase{
            "ObjectDestroyed", [](GameObject&, GameObject& m) { engine::Destroy(&m); }, nullptr, {}, {}}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// --- delivery ---

using DeliveryTest = test::PhysicsFixture;

// First made, first told: the first zone's callback takes the mover out of play before the
// mover or the second zone hear of the contact.
struct StopCase {
    const char* name;
    // Called from inside the first zone's callback, while the step is still handing out its
    // contacts.
    std::function<void(GameObject& mover)> takeOut;
};

class DeliveryStopTest : public test::PhysicsFixture, public ::testing::WithParamInterface<StopCase> {};

// The order of making matters: first, mover, second. The first zone hears of the mover before
// anyone else, so whatever its callback prevents has not been delivered yet.
TEST_P(DeliveryStopTest, ACallbackThatTakesTheOtherSideOutStopsItsContacts) {
    auto* first = Make("first", Vector3(0.0f));
    AddBox(first, Vector3(1.0f), true);
    auto* mover = Make("mover", Vector3(0.0f));
    AddSphere(mover, 0.25f);
    AddBody(mover, true);
    auto* second = Make("second", Vector3(0.0f));
    AddBox(second, Vector3(1.0f), true);
    auto* firstProbe = Probe(first);
    Probe(mover);
    Probe(second);
    firstProbe->onContact = [&](engine::TriggerPhase, engine::Collider&) { GetParam().takeOut(*mover); };

    // The first step brings the one Enter; the other two show that no Stay or Exit follows for a
    // mover that is gone.
    RunSteps(3);

    // Every probe writes to the journal, which outlives a destroyed mover's own probe.
    EXPECT_EQ(journal.Take(), (test::Events{"first.Enter(mover)"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, DeliveryStopTest,
                         ::testing::Values(StopCase{"Destroyed", [](GameObject& m) { engine::Destroy(&m); }},
                                           StopCase{"Deactivated", [](GameObject& m) { m.SetActive(false); }},
                                           StopCase{"ColliderSwitchedOff",
                                                    [](GameObject& m) {
                                                        m.GetComponent<engine::Collider>()->SetEnabled(false);
                                                    }}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

TEST_F(DeliveryTest, ContactsOfOneStepArriveInTheOrderTheCollidersWereMade) {
    auto* zone = Make("zone", Vector3(0.0f));
    AddBox(zone, Vector3(2.0f), true);
    Probe(zone);
    // The names are out of alphabetical order and the guests share one position, so neither name
    // nor place could produce the expected order by chance.
    for (const char* name : {"c", "a", "b"}) {
        auto* guest = Make(name, Vector3(0.0f));
        AddSphere(guest, 0.25f);
        AddBody(guest, true);
    }

    RunSteps(2);

    // Events are grouped by step: all three guests enter in the first, and all three stay in the
    // second.
    EXPECT_EQ(journal.Take(), (test::Events{"zone.Enter(c)", "zone.Enter(a)", "zone.Enter(b)", "zone.Stay(c)",
                                            "zone.Stay(a)", "zone.Stay(b)"}));
}

TEST_F(DeliveryTest, LeavingOneZoneForTheNextEndsTheOldContactBeforeTheNewOneBegins) {
    // The right piece is made first, so only the exit-first rule puts the left piece's Exit ahead.
    auto* right = Make("right", Vector3(1.0f, 0.0f, 0.0f));
    AddBox(right, Vector3(1.0f), true);
    auto* left = Make("left", Vector3(-1.0f, 0.0f, 0.0f));
    AddBox(left, Vector3(1.0f), true);
    auto* walker = Make("walker", Vector3(-1.0f, 0.0f, 0.0f));
    AddSphere(walker, 0.2f);
    AddBody(walker, true);
    Probe(walker);

    RunSteps(1);
    // Drops the walker's Enter(left), leaving the journal to the second step alone.
    journal.Take();
    // Jumps straight from one zone into the other. The left box ends at x = -0.5 and the right one
    // starts at 0.5, so the 0.2 ball is never in both, and a single step must report the end and
    // the beginning.
    walker->GetTransform()->SetPosition({1.0f, 0.0f, 0.0f});
    RunSteps(1);

    EXPECT_EQ(journal.Take(), (test::Events{"walker.Exit(left)", "walker.Enter(right)"}));
}

// The player has a body but no collider of its own, so whatever its probe hears must have come
// through the child.
TEST_F(DeliveryTest, AChildCollidersContactsAlsoReachItsBodysObject) {
    auto* player = Make("player", Vector3(0.0f));
    AddBody(player, true);
    auto* feeler = Make("feeler", Vector3(0.0f));
    feeler->GetTransform()->SetParent(player->GetTransform());
    AddSphere(feeler, 0.3f, true);
    auto* bed = Make("bed", Vector3(3.0f, 0.0f, 0.0f));
    auto* bedCollider = AddBox(bed, Vector3(1.0f));
    auto* playerProbe = Probe(player);
    auto* feelerProbe = Probe(feeler);
    auto* bedProbe = Probe(bed);

    // A step without contact first: the feeler reaches x = 0.3 and the bed starts at 2.5. The
    // Enter below is thus caused by the move, which carries the child along with its parent.
    RunSteps(1);
    player->GetTransform()->SetPosition({3.0f, 0.0f, 0.0f});
    RunSteps(1);

    EXPECT_EQ(playerProbe->heard, (Heard{"Enter(bed)"}));
    // Guards the index on the next line, which would read past the end of an empty list.
    ASSERT_EQ(playerProbe->others.size(), 1u);
    EXPECT_EQ(playerProbe->others[0], bedCollider);
    EXPECT_EQ(feelerProbe->heard, (Heard{"Enter(bed)"}));
    EXPECT_EQ(bedProbe->heard, (Heard{"Enter(feeler)"})) << "the other side is told of the child's collider";
}

TEST_F(DeliveryTest, CallbacksRunInsideThePhysicsStepWithTheFixedStep) {
    auto* zone = Make("zone", Vector3(0.0f));
    AddBox(zone, Vector3(1.0f), true);
    auto* mover = Make("mover", Vector3(0.0f));
    AddSphere(mover, 0.25f);
    AddBody(mover, true);
    auto* probe = Probe(zone);
    // Starting values that no correct callback leaves behind, so the checks fail if none ran. Each
    // contact overwrites them, and the last one is what gets checked.
    float step = -1.0f;
    bool inFixedStep = false;
    probe->onContact = [&](engine::TriggerPhase, engine::Collider&) {
        step = engine::Time::DeltaTime();
        inFixedStep = engine::Time::InFixedTimeStep();
    };

    RunFrames(1, 0.05);  // a long frame: two physics steps, so two contacts

    EXPECT_EQ(probe->heard, (Heard{"Enter(mover)", "Stay(mover)"}));
    // The fixed step, not the 0.05 of the frame, which holds two whole steps of 0.02 with 0.01
    // left over.
    EXPECT_FLOAT_EQ(step, 0.02f);
    EXPECT_TRUE(inFixedStep);
}

}  // namespace
