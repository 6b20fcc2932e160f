// Colliders: their world box, and that the physics finds them where their objects are after
// moves, re-parenting and shape changes.

#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

using ColliderTest = test::PhysicsFixture;

// Checks colliders from two sides: the world box a shape reports, and where raycasts and the
// simulation find it. The bounds and placement tests are driven by tables whose functions set up
// or move an object, after which a shared body checks the result. The remaining tests change
// shapes at run time and give a collider a mesh without triangles. Changes go through the setters
// of the transform, collider or mesh, and a raycast right after one must see it with no physics
// step in between.
struct BoundsCase {
    const char* name;
    std::function<engine::Collider*(GameObject&)> build;
    Vector3 min;
    Vector3 max;
};

// Joins the physics fixture with a table parameter; googletest makes a new fixture object for each
// case, so no case sees another's colliders.
class ColliderBoundsTest : public test::PhysicsFixture, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(ColliderBoundsTest, TheBoundsFollowShapeCentreScaleAndTurn) {
    const BoundsCase& c = GetParam();
    auto* object = GameObject::Create("thing");
    // The build function may also move, turn or scale the object, before or after it adds the
    // collider, so the bounds are read only once it has returned.
    engine::Collider* collider = c.build(*object);

    // No step is run first: the box has to follow from the shape and the transform as they are
    // now.
    const engine::Bounds bounds = collider->GetBounds();

    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(bounds.Min()[axis], c.min[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(bounds.Max()[axis], c.max[axis], 1e-4f) << "axis " << axis;
    }
}

// The last argument turns each case's name into part of the test's name. Googletest wants these
// unique and made of letters and digits, so new cases need names without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Shapes, ColliderBoundsTest,
                         ::testing::Values(BoundsCase{"BoxWithACentre",
                                                      [](GameObject& o) {
                                                          auto* box = o.AddComponent<engine::BoxCollider>();
                                                          box->SetSize({2, 1, 1});
                                                          // The centre shifts the box within its object: x
                                                          // runs from 1 - 1 = 0 to 1 + 1 = 2, while y and z
                                                          // stay at half of 1 on either side.
                                                          box->SetCenter({1, 0, 0});
                                                          return box;
                                                      },
                                                      {0, -0.5f, -0.5f},
                                                      {2, 0.5f, 0.5f}},
                                           BoundsCase{"BoxOnAScaledMovedObject",
                                                      [](GameObject& o) {
                                                          o.GetTransform()->SetPosition({5, 0, 0});
                                                          o.GetTransform()->SetLocalScale({2, 1, 1});
                                                          auto* box = o.AddComponent<engine::BoxCollider>();
                                                          // The scale applies to the centre as well as the
                                                          // size. The centre lands at 5 + 0.5 * 2 = 6 and the
                                                          // default width of 1 becomes 2, which gives x from 5
                                                          // to 7.
                                                          box->SetCenter({0.5f, 0, 0});
                                                          return box;
                                                      },
                                                      {5, -0.5f, -0.5f},
                                                      {7, 0.5f, 0.5f}},
                                           BoundsCase{"BoxTurnedAQuarter",
                                                      [](GameObject& o) {
                                                          // A quarter turn about y lays the long x side along
                                                          // z, so the 2 shows up as -1 to 1 in z and x shrinks
                                                          // to half a unit either side.
                                                          o.GetTransform()->SetEulerAngles({0, 90, 0});
                                                          auto* box = o.AddComponent<engine::BoxCollider>();
                                                          box->SetSize({2, 1, 1});
                                                          return box;
                                                      },
                                                      {-0.5f, -0.5f, -1},
                                                      {0.5f, 0.5f, 1}},
                                           BoundsCase{"SphereTakesTheLargestScale",
                                                      [](GameObject& o) {
                                                          // A sphere cannot stretch, so the largest factor
                                                          // counts on all axes: the default radius of 0.5
                                                          // times 3 gives 1.5 in x and z too.
                                                          o.GetTransform()->SetLocalScale({1, 3, 1});
                                                          return o.AddComponent<engine::SphereCollider>();
                                                      },
                                                      {-1.5f, -1.5f, -1.5f},
                                                      {1.5f, 1.5f, 1.5f}},
                                           BoundsCase{
                                               "CapsuleAlongX",
                                               [](GameObject& o) {
                                                   auto* capsule = o.AddComponent<engine::CapsuleCollider>();
                                                   capsule->SetRadius(0.25f);
                                                   // The height includes the round ends: 2 in all
                                                   // reaches 1 each way along x, not 1.25.
                                                   capsule->SetHeight(2.0f);
                                                   capsule->SetDirection(engine::CapsuleCollider::Axis::X);
                                                   return capsule;
                                               },
                                               {-1, -0.25f, -0.25f},
                                               {1, 0.25f, 0.25f}},
                                           BoundsCase{"CapsuleStretchedAlongItsAxis",
                                                      [](GameObject& o) {
                                                          // The default capsule stands along y with a height
                                                          // of 2, which the scale doubles to 4, so it reaches
                                                          // 2 up and down. The radius follows the scale across
                                                          // the axis, which is 1 here, and stays 0.5.
                                                          o.GetTransform()->SetLocalScale({1, 2, 1});
                                                          return o.AddComponent<engine::CapsuleCollider>();
                                                      },
                                                      {-0.5f, -2, -0.5f},
                                                      {0.5f, 2, 0.5f}},
                                           BoundsCase{"CapsuleShorterThanItsWidthIsABall",
                                                      [](GameObject& o) {
                                                          auto* capsule =
                                                              o.AddComponent<engine::CapsuleCollider>();
                                                          // Less than the two round ends need, which is twice
                                                          // the radius, or 1. The height then counts as 1 and
                                                          // a ball of radius 0.5 is left.
                                                          capsule->SetHeight(0.2f);
                                                          return capsule;
                                                      },
                                                      {-0.5f, -0.5f, -0.5f},
                                                      {0.5f, 0.5f, 0.5f}},
                                           BoundsCase{"MeshQuad",
                                                      [](GameObject& o) {
                                                          o.GetTransform()->SetPosition({0, 1, 0});
                                                          auto* mesh = o.AddComponent<engine::MeshCollider>();
                                                          // The argument is half the side, so the quad runs
                                                          // from -2 to 2. It is flat, which makes the lowest
                                                          // and the highest y the same, at the object's height
                                                          // of 1.
                                                          mesh->SetSharedMesh(test::Quad(2.0f));
                                                          return mesh;
                                                      },
                                                      {-2, 1, -2},
                                                      {2, 1, 2}},
                                           BoundsCase{"SwitchedOffIsAnEmptyBoxAtTheObject",
                                                      [](GameObject& o) {
                                                          o.GetTransform()->SetPosition({3, 2, 1});
                                                          auto* box = o.AddComponent<engine::BoxCollider>();
                                                          // A disabled collider still answers with a box, but
                                                          // one without size: both corners are the object's
                                                          // position, not the world origin.
                                                          box->SetEnabled(false);
                                                          return box;
                                                      },
                                                      {3, 2, 1},
                                                      {3, 2, 1}}),
                         [](const ::testing::TestParamInfo<BoundsCase>& info) { return info.param.name; });

// A floor slab that starts away from where a ball falls is brought under it before the first
// step; both the queries and the simulation must find it in its new place.
struct PlaceCase {
    const char* name;
    // Has to leave the floor at the world origin, whichever way it takes there. It may create
    // further objects, such as a parent.
    std::function<void(GameObject& floor)> bringUnder;
};

class ColliderPlacementTest : public test::PhysicsFixture, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(ColliderPlacementTest, AStaticColliderIsFoundWhereItsObjectWasPut) {
    auto* floor = Make("floor", Vector3(20.0f, 0.0f, 0.0f));
    AddBox(floor, Vector3(4.0f, 0.2f, 4.0f));
    RunSteps(1);  // the physics has seen the floor where it started
    auto* ball = Make("ball", Vector3(0.0f, 2.0f, 0.0f));
    // The ball has no body yet, so it stays at a height of 2 until the ray has been cast. Its
    // underside is at 1.5, above the ray's start at 1, so the ray cannot hit it instead of the
    // floor.
    AddSphere(ball, 0.5f);

    GetParam().bringUnder(*floor);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({0, 1, 0}, {0, -1, 0}, hit)) << "found before any step";
    // The slab is 0.2 thick and centred on 0, so its top is at 0.1.
    EXPECT_NEAR(hit.point.y, 0.1f, 1e-4f);
    AddBody(ball, false, true);
    // Enough steps for the ball to fall the 1.4 to the floor and come to rest. If the simulation
    // still had the floor at x = 20, the ball would fall past.
    RunSteps(80);

    // The floor's top at 0.1 plus the ball's radius of 0.5.
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.6f, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Ways, ColliderPlacementTest,
                         ::testing::Values(PlaceCase{"MovedByItsTransform",
                                                     [](GameObject& f) {
                                                         f.GetTransform()->SetPosition({0, 0, 0});
                                                     }},
                                           PlaceCase{"PutUnderAnotherObjectKeepingItsLocalPlace",
                                                     [](GameObject& f) {
                                                         auto* room = GameObject::Create("room");
                                                         room->GetTransform()->SetPosition({-20, 0, 0});
                                                         // With false the floor keeps its local position of
                                                         // 20, which under a parent at -20 makes a world
                                                         // position of 0. The world position changes although
                                                         // no position is set on the floor itself.
                                                         f.GetTransform()->SetParent(room->GetTransform(),
                                                                                     false);
                                                     }},
                                           PlaceCase{"ItsParentMoved",
                                                     [](GameObject& f) {
                                                         auto* room = GameObject::Create("room");
                                                         // With true the floor keeps its world place, so this
                                                         // call moves nothing. Only the parent's move below
                                                         // brings it to 0, and the collider has to follow a
                                                         // change made to another object's transform.
                                                         f.GetTransform()->SetParent(room->GetTransform(),
                                                                                     true);
                                                         room->GetTransform()->SetPosition({-20, 0, 0});
                                                     }}),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

TEST_F(ColliderTest, ShapeChangesAtRunTimeReachThePhysics) {
    auto* wall = Make("wall", Vector3(5.0f, 0.0f, 0.0f));
    auto* box = AddBox(wall, Vector3(1.0f));
    auto* ramp = Make("ramp", Vector3(-5.0f, 0.0f, 0.0f));
    // Kept in a variable because the test later edits this same mesh, which the collider shares.
    auto mesh = test::Quad(1.0f);
    ramp->AddComponent<engine::MeshCollider>()->SetSharedMesh(mesh);
    engine::RaycastHit hit;
    // Casting once before the changes shows the old size in force: the wall's near face is at 5 -
    // 0.5 = 4.5. The later distance is then a real change and not just the first reading.
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

    box->SetSize({3.0f, 1.0f, 1.0f});
    // The mesh is edited in place: lifted to a height of 2.
    std::vector<Vector3> lifted = mesh->Vertices();
    for (Vector3& vertex : lifted) vertex.y = 2.0f;
    // The vertices are set on the mesh and the collider is not told, so the physics has to notice
    // the edit without another SetSharedMesh.
    mesh->SetVertices(lifted);

    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    // The box is now 3 wide and its near face has come to 5 - 1.5 = 3.5.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    ASSERT_TRUE(engine::Physics::Raycast({-5, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
}

TEST_F(ColliderTest, AMeshColliderWithoutTrianglesSaysSoAndStaysHarmless) {
    // Set up before the mesh is assigned, so the warning is caught whether it comes at the
    // assignment or during a step.
    engine::LogCapture log;
    auto* floor = Make("floor", Vector3(0.0f));
    auto empty = std::make_shared<engine::Mesh>("broken floor");
    floor->AddComponent<engine::MeshCollider>()->SetSharedMesh(empty);
    auto* ball = Make("ball", Vector3(0.0f, 1.0f, 0.0f));
    AddSphere(ball, 0.5f);
    AddBody(ball, false, true);

    RunSteps(10);

    // The quoted name is the mesh's, not that of the object, which is called just "floor".
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'broken floor'"));
    // The ball began at 1 and must have dropped by more than 0.1, which shows that the simulation
    // goes on for other objects despite the collider without a shape.
    EXPECT_LT(ball->GetTransform()->Position().y, 0.9f) << "nothing to stand on";
}

}  // namespace
