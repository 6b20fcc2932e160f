// Rigid bodies through the frame loop: velocities the game sets, frozen axes, walls and floors,
// and bodies placed by their Transform or by MovePosition.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::Vector3;

class RigidbodyTest : public test::PhysicsFixture {
protected:
    // A falling capsule the size of the character, in the air, driven like the character: the
    // velocity (3, -1.5, 0) and a spin set before every step.
    Rigidbody* MakeCharacter(RigidbodyConstraints constraints) {
        auto* character = Make("character", Vector3(0.0f, 5.0f, 0.0f));
        auto* capsule = character->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.2f);
        auto* body = AddBody(character, false, true);
        body->SetConstraints(constraints);
        // Runs before each physics step, so gravity has one step at most to change the velocity
        // before it is set again. The downward speed and the spin give the frozen axes something
        // to refuse: the freeze has to cancel them anew in every step.
        Drive(character, [body](test::FixedDriver&) {
            body->SetVelocity({3.0f, -1.5f, 0.0f});
            body->SetAngularVelocity({0.0f, 4.0f, 1.0f});
        });
        return body;
    }
};

struct FreezeCase {
    const char* name;
    RigidbodyConstraints constraints;
    bool heightHeld;
    bool turnHeld;
};

// Takes the character from RigidbodyTest and the row of the table from gtest, so each row runs the
// same driven capsule and differs only in its constraints.
class FreezeTest : public RigidbodyTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeTest, FrozenAxesHoldExactlyWhateverVelocityIsSet) {
    const FreezeCase& c = GetParam();
    Rigidbody* body = MakeCharacter(c.constraints);
    auto* transform = body->GetTransform();

    // Ten steps are 0.2 s. That makes 3 * 0.2 = 0.6 along x and, where the height is free, 1.5 *
    // 0.2 = 0.3 down before gravity adds its share.
    RunSteps(10);

    // The horizontal velocity is used as set, in the air and without drag.
    EXPECT_NEAR(transform->Position().x, 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(body->Velocity().x, 3.0f);
    if (c.heightHeld) {
        // Compared exactly, because a frozen axis must not drift even by a rounding error. The
        // velocity must read 0 although the driver set -1.5 before the step.
        EXPECT_EQ(transform->Position().y, 5.0f);
        EXPECT_EQ(body->Velocity().y, 0.0f);
    } else {
        EXPECT_LT(transform->Position().y, 5.0f - 0.3f) << "pushed down and falling";
    }
    const Quaternion rotation = transform->Rotation();
    if (c.turnHeld) {
        EXPECT_EQ(rotation, engine::QuaternionIdentity());
        EXPECT_EQ(body->AngularVelocity(), Vector3(0.0f));
    } else {
        // A spin of (0, 4, 1) is about 4.1 radians a second, so 0.2 s turns the body by some 0.82.
        // w is the cosine of half the angle, about 0.92, against 1 for no turn. Its sign is
        // dropped because q and -q are the same rotation.
        EXPECT_LT(std::abs(rotation.w), 0.999f) << "the spin turned it";
    }
}

// The four rows are the four mixes of held and free height and turn, so a freeze that spills over
// to the other kind of motion shows up.
INSTANTIATE_TEST_SUITE_P(
    Constraints, FreezeTest,
    ::testing::Values(FreezeCase{"None", RigidbodyConstraints::None, false, false},
                      FreezeCase{"RotationWhileDragging", RigidbodyConstraints::FreezeRotation, false, true},
                      FreezeCase{"RotationAndHeightWhileIdle",
                                 RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY,
                                 true, true},
                      FreezeCase{"HeightOnly", RigidbodyConstraints::FreezePositionY, true, false}),
    [](const ::testing::TestParamInfo<FreezeCase>& info) { return info.param.name; });

TEST_F(RigidbodyTest, TheHeightFreezeCanBeSwitchedAtRunTimeAndHoldsTheNewHeight) {
    Rigidbody* body =
        MakeCharacter(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    auto* transform = body->GetTransform();

    RunSteps(5);
    EXPECT_EQ(transform->Position().y, 5.0f);
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    RunSteps(5);
    const float dropped = transform->Position().y;
    // Five steps at -1.5 are 0.15 down even before gravity is counted, so 0.1 is a cautious bound.
    EXPECT_LT(dropped, 5.0f - 0.1f);
    body->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    RunSteps(5);
    // Exactly the height at which the freeze came back: a return to 5.0 or a last bit of falling
    // would both fail, while the driver goes on asking for -1.5.
    EXPECT_EQ(transform->Position().y, dropped);
}

TEST_F(RigidbodyTest, DragDividesTheVelocityEachStep) {
    auto* ball = Make("ball", Vector3(0.0f));
    AddSphere(ball, 0.5f);
    auto* body = AddBody(ball, false);
    body->SetDrag(5.0f);
    body->SetVelocity({10.0f, 0.0f, 0.0f});

    RunSteps(2);

    // Each step divides by 1 + drag * step = 1 + 5 * 0.02 = 1.1, so two steps give 10 / 1.21 =
    // 8.264. Multiplying by 1 - 0.1 instead would give 8.1, far outside the allowance.
    EXPECT_NEAR(body->Velocity().x, 10.0f / (1.1f * 1.1f), 1e-3f);
}

// A body thrown at a wall whose near face stands at x = 2.5 stops against it.
struct WallCase {
    const char* name;
    // Called before the object gets its body, so the body has to take in colliders that are
    // already there.
    std::function<void(GameObject& body)> shape;
    float reach;  // how far the body's shape reaches ahead of its object's position
};

class WallTest : public test::PhysicsFixture, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallTest, ABodyIsStoppedByAWall) {
    const WallCase& c = GetParam();
    auto* wall = Make("wall", Vector3(3.0f, 0.0f, 0.0f));
    AddBox(wall, Vector3(1.0f, 4.0f, 4.0f));
    auto* mover = Make("mover", Vector3(0.0f));
    c.shape(*mover);
    auto* body = AddBody(mover, false);
    // Without this a hit could turn the body, and its reach along x would no longer be the figure
    // in the table.
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    // Set once and not renewed, so after the impact the velocity must read about 0: the wall has
    // to take it away, not merely hold the position.
    body->SetVelocity({5.0f, 0.0f, 0.0f});

    RunSteps(60);  // long enough to have gone 6 units

    const float x = mover->GetTransform()->Position().x;
    EXPECT_NEAR(x, 2.5f - c.reach, 0.03f);
    EXPECT_NEAR(body->Velocity().x, 0.0f, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, WallTest,
    ::testing::Values(
        WallCase{"Sphere", [](GameObject& o) { o.AddComponent<engine::SphereCollider>()->SetRadius(0.5f); },
                 0.5f},
        WallCase{"Box",
                 [](GameObject& o) {
                     o.AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
                 },
                 0.5f},
        WallCase{"LyingCapsule",
                 [](GameObject& o) {
                     auto* capsule = o.AddComponent<engine::CapsuleCollider>();
                     capsule->SetRadius(0.25f);
                     capsule->SetHeight(1.5f);
                     // The height is measured from tip to tip, rounded ends included, so the lying
                     // capsule reaches 1.5 / 2 = 0.75 ahead. Standing, it would reach only its
                     // radius of 0.25.
                     capsule->SetDirection(engine::CapsuleCollider::Axis::X);
                 },
                 0.75f},
        WallCase{"BoxOfTwiceTheScale",
                 [](GameObject& o) {
                     // The size is given in the object's own units, so a scale of 2 makes the unit
                     // box 2 wide and its reach 1.0.
                     o.GetTransform()->SetLocalScale(Vector3(2.0f));
                     o.AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
                 },
                 1.0f},
        WallCase{"BoxWithItsCentreAhead",
                 [](GameObject& o) {
                     auto* box = o.AddComponent<engine::BoxCollider>();
                     box->SetSize({1, 1, 1});
                     // The offset adds to the half width: 0.5 + 0.5 = 1.0 ahead of the object's
                     // position.
                     box->SetCenter({0.5f, 0, 0});
                 },
                 1.0f},
        WallCase{"BoxOnAChildObject",
                 [](GameObject& o) {
                     // The child has no body of its own; its box must act for the body on the
                     // parent. It reaches 0.25 + 0.5 = 0.75 ahead of the parent, and if it were
                     // left out nothing would stop the mover.
                     auto* child = GameObject::Create("nose");
                     child->GetTransform()->SetParent(o.GetTransform(), false);
                     child->GetTransform()->SetLocalPosition({0.25f, 0, 0});
                     child->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
                 },
                 0.75f}),
    [](const ::testing::TestParamInfo<WallCase>& info) { return info.param.name; });

// A ball dropped from above comes to rest on a mesh floor, whichever way the floor's triangles face.
struct FloorCase {
    const char* name;
    // A maker rather than a mesh, so the mesh is built when the test runs and not along with the
    // table.
    std::function<std::shared_ptr<engine::Mesh>()> mesh;
    Vector3 floorScale;
    Vector3 ballStart;
    // Height of the ball's centre: its radius above the floor, so 0 + 0.5 on a quad and -3 + 0.5 =
    // -2.5 in the room.
    float restingHeight;
};

class MeshFloorTest : public test::PhysicsFixture, public ::testing::WithParamInterface<FloorCase> {};

TEST_P(MeshFloorTest, AMeshColliderFloorHoldsABody) {
    const FloorCase& c = GetParam();
    auto* floor = Make("floor", Vector3(0.0f));
    floor->GetTransform()->SetLocalScale(c.floorScale);
    floor->AddComponent<engine::MeshCollider>()->SetSharedMesh(c.mesh());
    auto* ball = Make("ball", c.ballStart);
    AddSphere(ball, 0.5f);
    AddBody(ball, false, true);

    // Two seconds, for a drop of 1.5 units onto a quad or 2.5 in the room, with time left to
    // settle. A ball that slipped through would be far below by then.
    RunSteps(100);

    EXPECT_NEAR(ball->GetTransform()->Position().y, c.restingHeight, 0.05f);
}

// The turned quad and the inward room have their triangles wound the other way, so a collider that
// stops bodies from one side only would fail some of the rows. The scaled quad reaches 1 * 5 = 5
// to each side, which puts the ball at x 3, z 3 over it.
INSTANTIATE_TEST_SUITE_P(
    Floors, MeshFloorTest,
    ::testing::Values(
        FloorCase{"QuadFacingUp", [] { return test::Quad(5.0f); }, Vector3(1.0f), {0, 2, 0}, 0.5f},
        FloorCase{
            "QuadTurnedInsideOut", [] { return test::Quad(5.0f, true); }, Vector3(1.0f), {0, 2, 0}, 0.5f},
        // Beyond the unscaled quad's edge: only the object's scale puts floor under the ball.
        FloorCase{"ScaledQuad", [] { return test::Quad(1.0f); }, Vector3(5.0f, 1.0f, 5.0f), {3, 2, 3}, 0.5f},
        FloorCase{"InsideARoomTurnedInwards",
                  [] { return test::Room(3.0f, true); },
                  Vector3(1.0f),
                  {0, 0, 0},
                  -2.5f}),
    [](const ::testing::TestParamInfo<FloorCase>& info) { return info.param.name; });

TEST_F(RigidbodyTest, ARoomTurnedInwardsKeepsABallThrownAtItsWallInside) {
    auto* room = Make("room", Vector3(0.0f));
    room->AddComponent<engine::MeshCollider>()->SetSharedMesh(test::Room(3.0f, true));
    auto* ball = Make("ball", Vector3(0.0f));
    AddSphere(ball, 0.5f);
    // 20 units a second are 0.4 a step, and the wall is a sheet of triangles without thickness.
    // Unhindered, the ball would be 20 units away after the 50 steps.
    AddBody(ball, false, true)->SetVelocity({20.0f, 0.0f, 0.0f});

    RunSteps(50);

    // In contact the centre stands at 3 - 0.5 = 2.5, and 0.05 of sinking in is allowed. There is
    // no lower bound, as the ball may have bounced back from the wall.
    EXPECT_LT(ball->GetTransform()->Position().x, 3.0f - 0.45f);
}

TEST_F(RigidbodyTest, MovingTheTransformPutsADynamicBodyThereAndItGoesOnFromThere) {
    auto* ball = Make("ball", Vector3(0.0f));
    AddSphere(ball, 0.5f);
    auto* body = AddBody(ball, false);
    body->SetVelocity({1.0f, 0.0f, 0.0f});

    RunSteps(5);
    // Written between steps, so the next step has to take the new place over into the physics
    // instead of writing the old one back to the Transform.
    ball->GetTransform()->SetPosition({10.0f, 1.0f, 0.0f});
    RunSteps(5);

    // 10 + 5 * 0.02 * 1 = 10.1, so the velocity outlives the move. Ignoring the move would give
    // 0.2, losing the velocity 10.0. Without gravity the height stays as set.
    EXPECT_NEAR(ball->GetTransform()->Position().x, 10.1f, 1e-4f);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 1.0f, 1e-5f);
}

// A kinematic box sweeps into a ball lying in its way and pushes it along, however it is moved.
struct PushCase {
    const char* name;
    bool byMovePosition;
};

class KinematicPushTest : public test::PhysicsFixture, public ::testing::WithParamInterface<PushCase> {};

TEST_P(KinematicPushTest, AKinematicBodyPushesADynamicOneOutOfItsWay) {
    auto* pusher = Make("pusher", Vector3(0.0f));
    AddBox(pusher, Vector3(1.0f));
    auto* body = AddBody(pusher, true);
    const bool byMove = GetParam().byMovePosition;
    Drive(pusher, [body, byMove](test::FixedDriver& self) {
        // The driver counts before it calls, so the first step asks for 0.05 and the twentieth for
        // 1.0.
        const Vector3 next = Vector3(0.05f * static_cast<float>(self.steps), 0.0f, 0.0f);
        if (byMove) {
            body->MovePosition(next);
        } else {
            self.GetTransform()->SetPosition(next);
        }
    });
    auto* ball = Make("ball", Vector3(1.0f, 0.0f, 0.0f));
    AddSphere(ball, 0.25f);
    AddBody(ball, false);

    RunSteps(20);

    // A MovePosition asked for in FixedUpdate has to be carried out by the step that follows
    // directly; one step late would leave the pusher at 0.95.
    EXPECT_NEAR(pusher->GetTransform()->Position().x, 1.0f, 1e-5f);
    // The box's front ends at 1.0 + 0.5 = 1.5, so the ball's centre has to be at 1.5 + 0.25 = 1.75
    // or beyond; 1.7 leaves 0.05 for overlap. Not pushed, the ball would still be at 1.0.
    EXPECT_GT(ball->GetTransform()->Position().x, 1.0f + 0.7f);
}

INSTANTIATE_TEST_SUITE_P(Ways, KinematicPushTest,
                         ::testing::Values(PushCase{"ByMovePosition", true},
                                           PushCase{"ByItsTransform", false}),
                         [](const ::testing::TestParamInfo<PushCase>& info) { return info.param.name; });

TEST_F(RigidbodyTest, MovePositionWaitsForTheNextStep) {
    auto* guest = Make("guest", Vector3(0.0f));
    AddBox(guest, Vector3(1.0f));
    auto* body = AddBody(guest, true);
    RunSteps(1);

    body->MovePosition({2.0f, 0.0f, 0.0f});
    body->MoveRotation(engine::Euler(0.0f, 90.0f, 0.0f));
    // Both requests are only noted: the Transform keeps its old value until a step has run, so
    // code that reads it straight after the call sees the old place.
    EXPECT_EQ(guest->GetTransform()->Position(), Vector3(0.0f));
    RunSteps(1);

    EXPECT_NEAR(guest->GetTransform()->Position().x, 2.0f, 1e-6f);
    EXPECT_NEAR(guest->GetTransform()->EulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(RigidbodyTest, AKinematicBodyStandsStillUntilMadeDynamicAgain) {
    auto* crate = Make("crate", Vector3(0.0f, 5.0f, 0.0f));
    AddBox(crate, Vector3(1.0f));
    auto* body = AddBody(crate, false, true);
    RunSteps(5);
    body->SetIsKinematic(true);
    const float held = crate->GetTransform()->Position().y;
    RunSteps(5);
    // Gravity is still switched on for the body, yet it must not move at all, hence the exact
    // comparison.
    EXPECT_EQ(crate->GetTransform()->Position().y, held);
    body->SetIsKinematic(false);
    RunSteps(5);
    EXPECT_LT(crate->GetTransform()->Position().y, held - 0.05f);
}

TEST_F(RigidbodyTest, TheSameSceneRunTwiceEndsTheSameToTheBit) {
    // A ball bounced around a walled yard by two sweeping kinematic paddles, through a trigger.
    auto run = [this] {
        // A new engine and an emptied journal for each run; bodies or contact lines left from the
        // first would make the second differ.
        StartEngine({});
        journal.Take();
        for (float x : {-4.0f, 4.0f}) AddBox(Make("wall", Vector3(x, 0.0f, 0.0f)), Vector3(0.5f, 2.0f, 8.0f));
        for (float z : {-4.0f, 4.0f}) AddBox(Make("wall", Vector3(0.0f, 0.0f, z)), Vector3(8.0f, 2.0f, 0.5f));
        AddBox(Make("floor", Vector3(0.0f, -1.0f, 0.0f)), Vector3(8.0f, 0.2f, 8.0f));
        auto* gate = Make("gate", Vector3(1.0f, 0.0f, 1.0f));
        AddBox(gate, Vector3(1.0f), true);
        Probe(gate);
        for (int i = 0; i < 2; ++i) {
            auto* paddle = Make("paddle", Vector3(0.0f));
            AddBox(paddle, Vector3(2.0f, 0.5f, 0.3f));
            AddBody(paddle, true);
            Drive(paddle, [i](test::FixedDriver& self) {
                // Place and angle follow from the step count alone, not from a clock, so both runs
                // steer alike. The second paddle is 3 radians ahead, nearly opposite the first on
                // a circle of radius 2.5.
                const float t = 0.05f * static_cast<float>(self.steps) + static_cast<float>(i) * 3.0f;
                self.GetTransform()->SetPosition({2.5f * std::cos(t), -0.5f, 2.5f * std::sin(t)});
                self.GetTransform()->SetEulerAngles({0.0f, t * 40.0f, 0.0f});
            });
        }
        auto* ball = Make("ball", Vector3(0.3f, 0.0f, -0.2f));
        AddSphere(ball, 0.3f);
        AddBody(ball, false, true)->SetVelocity({4.0f, 0.0f, 3.0f});
        RunSteps(200);
        // The pair holds copies, so the first result outlasts the engine that the second run
        // replaces.
        return std::make_pair(ball->GetTransform()->Position(), journal.Take());
    };

    const auto first = run();
    const auto second = run();

    // Compares the bytes, which is stricter than ==: 0.0 and -0.0 would count as different.
    EXPECT_EQ(std::memcmp(&first.first, &second.first, sizeof(Vector3)), 0)
        << first.first.x << " " << first.first.z << " vs " << second.first.x << " " << second.first.z;
    // The contact lines must match in content, number and order too, so runs that differ on the
    // way but end at the same place still fail.
    EXPECT_EQ(first.second, second.second);
    EXPECT_FALSE(first.second.empty()) << "the ball went through the gate at least once";
}

TEST_F(RigidbodyTest, AMassThatIsNotAboveZeroIsRefusedWithAWarning) {
    auto* crate = Make("crate", Vector3(0.0f));
    auto* body = AddBody(crate, false);
    // Has to exist before the mass is set, or the warning would be gone by the time it is looked
    // for.
    engine::LogCapture log;
    body->SetMass(0.0f);
    // The refused value leaves the mass as it was: 1, which this body has without being given one.
    EXPECT_EQ(body->Mass(), 1.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'crate'"));
}

}  // namespace
