// The queries (rays, spheres), the collision matrix and the physics' installation on an engine.

#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::GameObject;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Vector3;

// Along +x from the origin: a trigger at 1.5, a solid box at 3 and another on layer 5 at 6,
// each a unit box.
struct RayCase {
    // Also becomes the test's name through the generator at the end of the suite, so it must be
    // unique and hold nothing but letters, digits and underscores.
    const char* name;
    Vector3 direction;
    float maxDistance;
    std::uint32_t layerMask;
    QueryTriggerInteraction triggers;
    const char* hits;  // none: nullptr
    // Checked both as the hit's distance and as the x of its point, since the ray starts at the
    // origin and runs along +x. Not read when `hits` is null.
    float distance;
};

class RaycastTest : public test::PhysicsFixture, public ::testing::WithParamInterface<RayCase> {};

// No frame is run between building the boxes and casting, so the ray has to see colliders as soon
// as they are added. Each box is 1 wide and its near face stands 0.5 before its centre: 1.0 for
// the gate, 2.5 for the near box, 5.5 for the far one.
TEST_P(RaycastTest, TheRayReportsTheNearestColliderItMayHit) {
    const RayCase& c = GetParam();
    AddBox(Make("gate", Vector3(1.5f, 0.0f, 0.0f)), Vector3(1.0f), true);
    AddBox(Make("near", Vector3(3.0f, 0.0f, 0.0f)), Vector3(1.0f));
    auto* far = Make("far", Vector3(6.0f, 0.0f, 0.0f));
    far->SetLayer(5);
    AddBox(far, Vector3(1.0f));

    engine::RaycastHit hit;
    const bool found = Physics::Raycast({0, 0, 0}, c.direction, hit, c.maxDistance, c.layerMask, c.triggers);

    if (!c.hits) {
        EXPECT_FALSE(found);
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->Name(), c.hits);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.point.x, c.distance, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    // None of the boxes is given a body, so the hit on a bare collider must report none.
    EXPECT_EQ(hit.GetRigidbody(), nullptr);
}

constexpr auto kCollide = QueryTriggerInteraction::Collide;
constexpr auto kIgnore = QueryTriggerInteraction::Ignore;
constexpr float kFar = Physics::Infinity;

// The direction {4, 0, 0} must still give 2.5: distances are in world units, not multiples of the
// direction's length, which would give 2.5 / 4 = 0.625. `~LayerBit(0)` takes out the gate and the
// near box, which keep the layer they were made with, and leaves the far box. The length limit is
// tried on both sides of the face at 2.5, with 2.0 and 2.6.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastTest,
    ::testing::Values(
        RayCase{"TriggersCountWhenAskedFor", {1, 0, 0}, kFar, Physics::AllLayers, kCollide, "gate", 1.0f},
        RayCase{"TriggersIgnored", {1, 0, 0}, kFar, Physics::AllLayers, kIgnore, "near", 2.5f},
        RayCase{"DirectionNeedNotBeUnitLength", {4, 0, 0}, kFar, Physics::AllLayers, kIgnore, "near", 2.5f},
        RayCase{"LayerMaskedOut", {1, 0, 0}, kFar, ~Physics::LayerBit(0), kCollide, "far", 5.5f},
        RayCase{"TooShort", {1, 0, 0}, 2.0f, Physics::AllLayers, kIgnore, nullptr, 0.0f},
        RayCase{"JustLongEnough", {1, 0, 0}, 2.6f, Physics::AllLayers, kIgnore, "near", 2.5f},
        RayCase{"NoDirection", {0, 0, 0}, kFar, Physics::AllLayers, kCollide, nullptr, 0.0f},
        RayCase{"NothingThatWay", {-1, 0, 0}, kFar, Physics::AllLayers, kCollide, nullptr, 0.0f}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return info.param.name; });

// The same row of boxes for swept shapes: a sphere of radius 0.5 stops 0.5 short of a face,
// and a box off the ray's line is still met, on its edge, by a shape big enough to reach it.
struct SweepCase {
    const char* name;
    bool capsule;  // a capsule standing from y -1.2 to 1.2 (end centres) about the origin, else a sphere
    float radius;
    Vector3 origin;
    float maxDistance;
    QueryTriggerInteraction triggers;
    const char* hits;  // none: nullptr
    float distance;
    float normalX;  // -1 on a face; less steep where the shape meets an edge
};

class ShapeCastTest : public test::PhysicsFixture, public ::testing::WithParamInterface<SweepCase> {};

// For a hit on a flat face the expected distance is the face's x less the radius less the starting
// x: 2.5 - 0.5 - 0 = 2.0 for the near box, 1.0 - 0.5 = 0.5 for the gate. The sweep runs along +x
// in every case, so the start, the size and the trigger choice decide what is met first.
TEST_P(ShapeCastTest, TheSweptShapeStopsAtTheFirstColliderItWouldTouch) {
    const SweepCase& c = GetParam();
    AddBox(Make("gate", Vector3(1.5f, 0.0f, 0.0f)), Vector3(1.0f), true);
    AddBox(Make("near", Vector3(3.0f, 0.0f, 0.0f)), Vector3(1.0f));
    // A low kerb below the line (y -1.8 .. -1.4): a ray misses it, a wide or tall shape does not.
    AddBox(Make("kerb", Vector3(2.0f, -1.6f, 0.0f)), Vector3(1.0f, 0.4f, 1.0f));

    engine::RaycastHit hit;
    const bool found = c.capsule
                           ? Physics::CapsuleCast(c.origin + Vector3(0.0f, -1.2f, 0.0f),
                                                  c.origin + Vector3(0.0f, 1.2f, 0.0f), c.radius, {1, 0, 0},
                                                  hit, c.maxDistance, Physics::AllLayers, c.triggers)
                           : Physics::SphereCast(c.origin, c.radius, {1, 0, 0}, hit, c.maxDistance,
                                                 Physics::AllLayers, c.triggers);
    // If something is met after all, the message names it. `found` is tested first so that the hit
    // is read only after a successful cast.
    if (!c.hits) {
        EXPECT_FALSE(found) << "met " << (found && hit.collider ? hit.collider->Name() : "");
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->Name(), c.hits);
    // The allowance also covers StartingTouching, where the sphere reaches 1.99 + 0.5 = 2.49 and
    // has 0.01 left to the face, while 0 is expected.
    EXPECT_NEAR(hit.distance, c.distance, 0.03f);
    EXPECT_NEAR(hit.normal.x, c.normalX, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, ShapeCastTest,
    ::testing::Values(
        SweepCase{"SphereStopsItsRadiusShort", false, 0.5f, {0, 0, 0}, kFar, kIgnore, "near", 2.0f, -1.0f},
        SweepCase{
            "SphereMeetsTriggersWhenAskedFor", false, 0.5f, {0, 0, 0}, kFar, kCollide, "gate", 0.5f, -1.0f},
        SweepCase{"SphereTooShort", false, 0.5f, {0, 0, 0}, 1.9f, kIgnore, nullptr, 0.0f, 0.0f},
        // Centre 0.5 above the kerb's top edge: it touches at 1.5 - sqrt(1 - 0.25) = 0.634.
        SweepCase{
            "BigSphereMeetsTheKerbFirst", false, 1.0f, {0, -0.9f, 0}, kFar, kIgnore, "kerb", 0.634f, -0.866f},
        // The lower end's centre 0.2 above the edge: 1.5 - sqrt(0.09 - 0.04) = 1.276.
        SweepCase{
            "CapsuleReachesDownToTheKerb", true, 0.3f, {0, 0, 0}, kFar, kIgnore, "kerb", 1.276f, -0.745f},
        SweepCase{"StartingInside", false, 0.5f, {2.2f, 0, 0}, kFar, kIgnore, "near", 0.0f, -1.0f},
        SweepCase{"StartingTouching", false, 0.5f, {1.99f, 0, 0}, kFar, kIgnore, "near", 0.0f, -1.0f},
        SweepCase{"CapsuleAboveTheKerb", true, 0.3f, {0, 1.0f, 0}, kFar, kIgnore, "near", 2.2f, -1.0f}),
    [](const ::testing::TestParamInfo<SweepCase>& info) { return info.param.name; });

using QueryTest = test::PhysicsFixture;

TEST_F(QueryTest, ASweepFindsAColliderMovedThisFrameAndNothingWithoutADirection) {
    GameObject* wall = Make("wall", Vector3(10.0f, 0.0f, 0.0f));
    AddBox(wall, Vector3(1.0f));
    RunFrames(1);
    // No frame follows this move, so the sweep has to use the wall's Transform as it stands now.
    // The old place would give 10 - 0.5 - 0.5 = 9, the new one gives 4 - 0.5 - 0.5 = 3, with the
    // point on the face at 3.5.
    wall->GetTransform()->SetPosition(Vector3(4.0f, 0.0f, 0.0f));
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 0.02f);
    EXPECT_NEAR(hit.point.x, 3.5f, 0.02f);
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 0}, hit));
}

TEST_F(QueryTest, OverlapSphereListsWhatTouchesItInTheOrderTheCollidersWereMade) {
    // Made as c, a, b at one spot, so that sorting by name would give another list than the order
    // of creation. Each ball spans x 0.25 to 0.75 and so reaches into a sphere of radius 0.5 about
    // the origin.
    for (const char* name : {"c", "a", "b"}) AddSphere(Make(name, Vector3(0.5f, 0.0f, 0.0f)), 0.25f);
    AddBox(Make("zone", Vector3(0.0f)), Vector3(1.0f), true);
    // Sits in the middle of the query sphere, so only the mask can keep it out of the lists.
    auto* hidden = Make("hidden", Vector3(0.0f));
    hidden->SetLayer(3);
    AddSphere(hidden, 0.25f);
    AddSphere(Make("away", Vector3(3.0f, 0.0f, 0.0f)), 0.25f);

    auto names = [](const std::vector<engine::Collider*>& colliders) {
        std::vector<std::string> out;
        for (auto* collider : colliders) out.push_back(collider->Name());
        return out;
    };
    const auto mask = ~Physics::LayerBit(3);
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 0.5f, mask)),
              (std::vector<std::string>{"c", "a", "b", "zone"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 0.5f, mask, kIgnore)),
              (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(names(Physics::OverlapSphere({3, 0, 0}, 0.1f)), (std::vector<std::string>{"away"}));
}

TEST_F(QueryTest, ADestroyedObjectLeavesTheWorldAtOnce) {
    auto* guest = Make("guest", Vector3(0.0f));
    AddSphere(guest, 0.5f);
    AddBody(guest, true);
    RunSteps(1);
    ASSERT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f).size(), 1u);

    engine::Destroy(guest);

    // Destroying has two stages: the queries stop seeing the collider at once, while the object
    // lasts until the frame ends, so `guest` can still be asked here.
    EXPECT_FALSE(guest->IsDestroyed()) << "the object itself goes at the end of the frame";
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.1f).empty());
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
}

// The pair is set in one order and read in the other, then switched back on in swapped order, so
// an entry kept for one order only would fail. Layer 10 against itself must stay untouched by the
// pairs it takes part in.
TEST_F(QueryTest, TheCollisionMatrixIsSymmetricAndStartsAllOn) {
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(10, 11));
    Physics::IgnoreLayerCollision(10, 11);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(11, 10));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(10, 10));
    Physics::IgnoreLayerCollision(11, 10, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(10, 11));
}

TEST_F(QueryTest, LayersOutsideTheRangeAreRefusedByName) {
    struct Case {
        int layer1, layer2;
        const char* argument;
    };
    // Valid layers run from 0 to 31, so -1 and 32 are the nearest values outside. One argument at
    // a time is wrong, and the exception has to name that one.
    for (const Case& c : {Case{-1, 0, "layer1"}, Case{32, 0, "layer1"}, Case{0, 32, "layer2"}}) {
        try {
            Physics::IgnoreLayerCollision(c.layer1, c.layer2);
            // Reached only when nothing was thrown; without it a call that accepts the layer would
            // pass unnoticed.
            ADD_FAILURE() << c.layer1 << ", " << c.layer2 << " was taken";
        } catch (const engine::ArgumentOutOfRangeException& error) {
            EXPECT_EQ(error.ParamName(), c.argument);
        }
    }
}

TEST_F(QueryTest, SolidBodiesOnLayersThatIgnoreEachOtherPassThrough) {
    Physics::IgnoreLayerCollision(10, 12);
    auto* wall = Make("bridge rail", Vector3(2.0f, 0.0f, 0.0f));
    wall->SetLayer(12);
    AddBox(wall, Vector3(1.0f, 4.0f, 4.0f));
    auto* character = Make("character", Vector3(0.0f));
    AddSphere(character, 0.5f);
    auto* body = AddBody(character, false);
    body->SetVelocity({5.0f, 0.0f, 0.0f});

    RunSteps(10);
    EXPECT_NEAR(character->GetTransform()->Position().x, 1.0f, 1e-4f);
    // On the bridge the character changes layer, and the rail stops it from then on.
    character->SetLayer(11);
    body->SetVelocity({5.0f, 0.0f, 0.0f});
    character->GetTransform()->SetPosition({-1.0f, 0.0f, 0.0f});
    RunSteps(30);
    // Unhindered, 30 steps of 0.1 from -1 would end at 2. The rail's near face at 1.5 holds the
    // sphere's centre at 1.5 - 0.5 = 1.
    EXPECT_NEAR(character->GetTransform()->Position().x, 1.0f, 0.03f);
}

TEST_F(QueryTest, TheFirstUseInstallsThePhysicsOnceOnTheRunningEngine) {
    StartEngine({});
    // `Find` must answer null without installing anything. The first call to `Physics` then
    // installs the world, and the collider and `Get` have to reuse it, or the ignored pair stored
    // there would be lost.
    EXPECT_EQ(engine::PhysicsWorld::Find(), nullptr) << "a new engine starts without";
    Physics::IgnoreLayerCollision(1, 2);
    engine::PhysicsWorld* world = engine::PhysicsWorld::Find();
    ASSERT_NE(world, nullptr);
    GameObject::Create("box")->AddComponent<engine::BoxCollider>();
    EXPECT_EQ(&engine::PhysicsWorld::Get(), world);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(2, 1));
}

}  // namespace
