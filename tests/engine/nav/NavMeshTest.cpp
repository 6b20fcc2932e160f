// Building the navigation mesh from scene sources, and the queries the game and the autoplay
// make on it.

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "tests/engine/nav/NavScene.h"

namespace test {
namespace {

using engine::NavMesh;
using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::NavMeshSource;
using engine::Vector3;

// Each test lays out floors and obstacles, then asks whether points lie on the navigation mesh or
// what path joins them. Many tests never call Build: the first query is expected to build the mesh
// from the sources present, so the scene must be complete before it. After that, queries answer
// from the mesh in use, even when a source has changed, until Build, Rebuild or a scene load
// replaces it. The mesh is reached through static calls, so loops that lay out a new scene per
// case restart the engine first.
constexpr float kRadius = 0.5f;  // the default agent radius the mesh keeps from walls
// The mesh's border may stray from the exact offset by about a cell and its simplification error.
constexpr float kBorderSlack = 0.15f;

// The reach of 0.1 makes this a test for "here" rather than "nearby". With a border at 2.5, a
// probe at 2.3 is 0.2 away and fails, so probes should keep further than 0.1 from a border they
// are meant to be outside of.
bool OnMesh(const Vector3& point) {
    NavMeshHit hit;
    return NavMesh::SamplePosition(point, 0.1f, hit);
}

using NavMeshQueryTest = NavTest;

TEST_F(NavMeshQueryTest, SamplePositionFindsTheNearestFloorWithinTheDistance) {
    Floor("floor", 0, 0, 20, 20);
    struct Case {
        Vector3 point;
        float maxDistance;
        bool hit;
        Vector3 expected;
    };
    // The floor spans -10 to 10, so the mesh ends near 9.5. From x = 10.5 that is 1 away and
    // within the limit of 2; from x = 15 it is 5.5 away and out of reach. The second point floats
    // 0.5 above the floor with a limit of only 0.2.
    const Case cases[] = {
        {{3, 1, 2}, 2.0f, true, {3, 0, 2}},                 // above the floor
        {{3, 0.5f, 2}, 0.2f, false, {}},                    // too high for the distance
        {{10.5f, 0, 0}, 2.0f, true, {10 - kRadius, 0, 0}},  // past the edge: the border, a radius in
        {{15, 0, 0}, 2.0f, false, {}},                      // far off the side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "point " << c.point.x << ", " << c.point.y << ", " << c.point.z);
        // Made anew for each case, so a hit flag from the case before cannot pass for this one's.
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.point, c.maxDistance, hit), c.hit);
        EXPECT_EQ(hit.hit, c.hit);
        if (!c.hit) continue;
        EXPECT_NEAR(hit.position.x, c.expected.x, kBorderSlack);
        EXPECT_NEAR(hit.position.y, c.expected.y, 0.1f);
        EXPECT_NEAR(hit.position.z, c.expected.z, kBorderSlack);
        // Measured against the position that was returned, not the expected one, so the border
        // slack does not enter and the tolerance can be tight. It is the full 3D distance: 1 for
        // the point above the floor.
        EXPECT_NEAR(hit.distance, glm::distance(c.point, hit.position), 1e-4f);
    }
}

TEST_F(NavMeshQueryTest, ObstaclesTakeTheirFootprintAndARadiusAroundItOutOfTheFloor) {
    struct Case {
        const char* what;
        float height, elevation, yaw;
        Vector3 scale;
        std::vector<Vector3> blocked, open;
    };
    // A 1 x 1 box scaled by 4 reaches 2 from its centre, and the radius moves the border to 2.5:
    // 2.3 is blocked, 2.8 is open. The bar reaches 3 along its length. Turned 45 degrees it runs
    // through (2, -2), which is 2.83 out and blocked, while (2, 2) lies off its side and stays
    // open, so a turn the wrong way round would fail.
    const Case cases[] = {
        {"a crate",
         1.0f,
         0.0f,
         0.0f,
         {4, 1, 4},
         {{0, 0, 0}, {2.3f, 0, 0}, {0, 0, -2.3f}},
         {{2.8f, 0, 0}, {0, 0, 2.8f}}},
        // Lower than the step an agent climbs, still not walkable.
        {"a low mat", 0.1f, 0.0f, 0.0f, {4, 1, 4}, {{0, 0, 0}, {2.3f, 0, 0}}, {{2.8f, 0, 0}}},
        // A bar stretched by its scale and turned by its rotation.
        {"a turned bar",
         1.0f,
         0.0f,
         45.0f,
         {6, 1, 1},
         {{2, 0, -2}, {-2, 0, 2}, {0, 0, 0}},
         {{2, 0, 2}, {2.5f, 0, 0}}},
        // Higher overhead than the agent is tall: the floor below stays.
        {"a sign overhead", 0.5f, 2.5f, 0.0f, {4, 1, 4}, {}, {{0, 0, 0}, {1.5f, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartEngine({});
        Floor("floor", 0, 0, 20, 20);
        NavMeshSource* obstacle = Obstacle("obstacle", 0, 0, 1, 1, c.height, c.yaw);
        // Scale and position must be set before the first OnMesh below, which builds the mesh; a
        // later move would not be noticed.
        obstacle->GetTransform()->SetLocalScale(c.scale);
        // Puts the underside at the elevation, undoing the helper's placement on the floor. For
        // the sign the centre is 2.5 + 0.25 = 2.75. This holds while the y scale is 1, as it is in
        // each case.
        obstacle->GetTransform()->SetPosition({0, c.elevation + c.height * 0.5f, 0});
        for (const Vector3& p : c.blocked) EXPECT_FALSE(OnMesh(p)) << "at " << p.x << ", " << p.z;
        for (const Vector3& p : c.open) EXPECT_TRUE(OnMesh(p)) << "at " << p.x << ", " << p.z;
    }
}

TEST_F(NavMeshQueryTest, PathAroundAnObstacleKeepsTheRadiusFromIt) {
    for (float yaw : {0.0f, 30.0f}) {
        SCOPED_TRACE(testing::Message() << "obstacle turned " << yaw);
        StartEngine({});
        Floor("floor", 0, 0, 20, 20);
        Obstacle("crate", 0, 0, 4, 4, 1.0f, yaw);

        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
        // Start, end and at least one turn; two corners would be a straight line through the
        // crate.
        ASSERT_GE(path.corners.size(), 3u);
        EXPECT_LT(GroundDistance(path.corners.front(), {-6, 0, 0}), 0.01f);
        EXPECT_LT(GroundDistance(path.corners.back(), {6, 0, 0}), 0.01f);
        // Around the crate, not far around it.
        EXPECT_GT(path.Length(), 12.5f);
        // The straight line is 12 long. For the unturned crate, a way over widened corners at
        // (-2.5, 2.5) and (2.5, 2.5) is about 4.3 + 5 + 4.3 = 13.6, between the two limits.
        EXPECT_LT(path.Length(), 15.0f);
        // Every point of every leg stays a radius clear of the crate.
        float closest = 1e9f;
        // Points along the legs are measured, not just the corners, because a leg between two good
        // corners could still cut into the crate. DistanceToFootprint gives 0 inside the box, so
        // such a path fails the lower limit.
        for (std::size_t i = 1; i < path.corners.size(); ++i) {
            for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
                const Vector3 p = glm::mix(path.corners[i - 1], path.corners[i], t);
                closest = std::min(closest, DistanceToFootprint(p, 0, 0, 4, 4, yaw));
            }
        }
        EXPECT_GT(closest, kRadius - kBorderSlack);
        EXPECT_LT(closest, kRadius + 0.3f);  // hugging the corner, as the shortest way does
    }
}

TEST_F(NavMeshQueryTest, PathStatusSaysWhetherTheTargetCanBeReached) {
    Floor("west", -6, 0, 10, 10);
    Floor("east", 6, 0, 10, 10);  // a 2 m gap between the floors
    NavMeshPath path;

    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {-3, 0, 2}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);

    // Across the gap: to the nearest place on this side.
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, path));
    // A partial path still makes CalculatePath return true, so a caller has to read the status to
    // know whether the target is reached.
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    // The west floor ends at x = -1, and its mesh a radius earlier, at about -1.5.
    EXPECT_NEAR(path.corners.back().x, -1 - kRadius, kBorderSlack);

    // Nowhere near the mesh.
    EXPECT_FALSE(NavMesh::CalculatePath({-8, 0, 0}, {0, 0, 30}, path));
    // The same path object still held the corners of the partial path, so a failed call has to
    // clear them as well as set the status.
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshQueryTest, StepsUpToTheClimbHeightConnectFloors) {
    struct Case {
        float top;
        NavMeshPathStatus status;
    };
    for (const Case& c :
         {Case{0.3f, NavMeshPathStatus::PathComplete}, Case{0.8f, NavMeshPathStatus::PathPartial}}) {
        SCOPED_TRACE(testing::Message() << "platform top at " << c.top);
        StartEngine({});
        Floor("floor", 0, 0, 20, 20);
        auto* platform = Floor("platform", 6, 0, 5, 5, c.top);
        // For a top of 0.3 the block is 0.5 high with its centre at 0.05, so it spans -0.2 to 0.3.
        // The helper's thin slab would leave a gap under the higher platform.
        platform->size.y = c.top + 0.2f;  // a solid block from below the floor up to its top
        platform->GetTransform()->SetPosition({6, (c.top - 0.2f) * 0.5f, 0});
        NavMeshHit onTop;
        // Shows that the top has mesh of its own, so a partial path at 0.8 means the step is too
        // high, not that the platform is missing.
        ASSERT_TRUE(NavMesh::SamplePosition({6, c.top + 0.5f, 0}, 1.0f, onTop));
        EXPECT_NEAR(onTop.position.y, c.top, 0.1f);

        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, c.top, 0}, path));
        EXPECT_EQ(path.status, c.status);
    }
}

TEST_F(NavMeshQueryTest, TriangleSourcesAreFloorOnTheirFrontInTheirObjectsPlacement) {
    // A 2 x 2 quad in local space, scaled to 10 x 10 and moved to x = 30.
    const std::vector<Vector3> quad = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    struct Case {
        const char* what;
        std::vector<std::uint32_t> indices;
        Vector3 scale;
        bool walkable;
    };
    // The front is the side from which a triangle runs counter-clockwise: 0, 3, 1 gives a normal
    // along +y, and 0, 1, 3 one along -y. A negative x scale reverses that order in the world, yet
    // the mirrored quad has to stay walkable, so the build must allow for the mirroring.
    const Case cases[] = {
        {"front up", {0, 3, 1, 1, 3, 2}, {5, 1, 5}, true},
        {"front down", {0, 1, 3, 1, 2, 3}, {5, 1, 5}, false},
        {"front up, mirrored by the scale", {0, 3, 1, 1, 3, 2}, {-5, 1, 5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartEngine({});
        auto* object = engine::GameObject::Create("tiles");
        object->GetTransform()->SetPosition({30, 0, 0});
        object->GetTransform()->SetLocalScale(c.scale);
        object->AddComponent<NavMeshSource>()->SetMesh(quad, c.indices);
        EXPECT_EQ(OnMesh({30, 0, 0}), c.walkable);
        // Beyond the reach of the unscaled quad, which would end at x = 31, so this probe shows
        // that the scale is applied.
        EXPECT_EQ(OnMesh({33, 0, 3}), c.walkable);
        // Would be on the mesh if the object's position were ignored.
        EXPECT_FALSE(OnMesh({0, 0, 0}));
    }
}

TEST_F(NavMeshQueryTest, BadTriangleDataIsLoggedAndTheSourceLeftOut) {
    struct Case {
        std::vector<std::uint32_t> indices;
        const char* message;
    };
    const Case cases[] = {
        {{0, 3, 1, 1, 3}, "5 indices do not make whole triangles"},
        {{0, 3, 1, 1, 3, 9}, "index 5 (9) is past the 4 vertices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        StartEngine({});
        Floor("floor", 0, 0, 10, 10);
        auto* object = engine::GameObject::Create("broken tiles");
        object->GetTransform()->SetPosition({30, 0, 0});
        object->AddComponent<NavMeshSource>()->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}},
                                                       c.indices);
        // Starts after SetMesh, so the warnings looked for have to come from Build.
        engine::LogCapture log;
        EXPECT_TRUE(NavMesh::Build());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'broken tiles'"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.message));
        EXPECT_TRUE(OnMesh({0, 0, 0}));  // the rest of the scene is built
    }
}

TEST_F(NavMeshQueryTest, OnlyActiveAndEnabledSourcesCountAndSwitchingOneMarksTheMeshOutOfDate) {
    Floor("floor", 0, 0, 10, 10);
    NavMeshSource* annex = Floor("annex", 20, 0, 10, 10);
    ASSERT_TRUE(NavMesh::Build());

    struct Step {
        const char* what;
        std::function<void()> change;
        bool annexWalkable;
    };
    // The order matters: each step starts from the state the one before left, so each one flips
    // whether the annex is walkable. Destroying comes last because the annex pointer must not be
    // used after it.
    const Step steps[] = {
        {"object off", [&] { annex->GetGameObject()->SetActive(false); }, false},
        {"object on", [&] { annex->GetGameObject()->SetActive(true); }, true},
        {"component off", [&] { annex->SetEnabled(false); }, false},
        {"component on", [&] { annex->SetEnabled(true); }, true},
        {"destroyed", [&] { engine::DestroyImmediate(annex->GetGameObject()); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_TRUE(NavMesh::IsOutOfDate());
        // Before the build the answer is still the opposite of what the step leads to, and asking
        // must not clear the out-of-date mark.
        EXPECT_NE(OnMesh({20, 0, 0}), step.annexWalkable);  // queries keep the mesh in use
        EXPECT_TRUE(NavMesh::IsOutOfDate());
        ASSERT_TRUE(NavMesh::Build());
        EXPECT_FALSE(NavMesh::IsOutOfDate());
        EXPECT_EQ(OnMesh({20, 0, 0}), step.annexWalkable);
        EXPECT_TRUE(OnMesh({0, 0, 0}));
    }
}

TEST_F(NavMeshQueryTest, AMovedSourceCountsAfterARebuild) {
    NavMeshSource* floor = Floor("floor", 0, 0, 10, 10);
    ASSERT_TRUE(OnMesh({0, 0, 0}));
    // The height of -0.1 keeps the top of the 0.2 thick slab at 0, level with the probes.
    floor->GetTransform()->SetPosition({40, -0.1f, 0});
    EXPECT_TRUE(OnMesh({0, 0, 0}));  // the transform alone does not mark it out of date
    ASSERT_TRUE(NavMesh::Rebuild());
    EXPECT_FALSE(OnMesh({0, 0, 0}));
    EXPECT_TRUE(OnMesh({40, 0, 0}));
}

TEST_F(NavMeshQueryTest, WithoutFloorThereIsNoMeshAndTheLogSaysWhy) {
    Obstacle("crate", 0, 0, 1, 1);
    engine::LogCapture log;
    EXPECT_FALSE(NavMesh::Build());
    EXPECT_FALSE(NavMesh::IsBuilt());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no walkable source"));
    NavMeshPath path;
    // No source has changed since the failed build, so these queries must fail without repeating
    // the warning.
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 0}, path));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 5.0f, hit));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);  // said once, not at every query
}

TEST_F(NavMeshQueryTest, SettingsOutOfRangeAreRefusedNamingTheField) {
    struct Case {
        const char* field;
        std::function<void(engine::NavMeshSettings&)> spoil;
    };
    const Case cases[] = {
        {"cellSize", [](auto& s) { s.cellSize = 0.0f; }},
        {"agentHeight", [](auto& s) { s.agentHeight = -1.0f; }},
        {"maxSlope", [](auto& s) { s.maxSlope = 95.0f; }},
        {"maxAgents", [](auto& s) { s.maxAgents = 0; }},
    };
    for (const Case& c : cases) {
        // Starts from the defaults each time, so just one field is wrong and the name in the
        // exception has to be that field's.
        engine::NavMeshSettings settings;
        c.spoil(settings);
        try {
            NavMesh::SetSettings(settings);
            ADD_FAILURE() << c.field << " was taken";
        } catch (const engine::ArgumentOutOfRangeException& error) {
            EXPECT_EQ(error.ParamName(), c.field);
        }
    }
    // A refused call must leave the settings in use as they were, here the defaults.
    EXPECT_FLOAT_EQ(NavMesh::Settings().cellSize, engine::NavMeshSettings{}.cellSize);
}

TEST_F(NavMeshQueryTest, TheAgentRadiusSettingWidensTheMarginAroundObstacles) {
    engine::NavMeshSettings settings;
    settings.agentRadius = 1.0f;
    NavMesh::SetSettings(settings);
    Floor("floor", 0, 0, 20, 20);
    Obstacle("crate", 0, 0, 4, 4);
    // The crate reaches 2 from its centre, so a radius of 1 puts the border at 3.
    EXPECT_FALSE(OnMesh({2.8f, 0, 0}));  // open with the default radius of 0.5
    EXPECT_TRUE(OnMesh({3.3f, 0, 0}));
}

TEST_F(NavMeshQueryTest, ASceneLoadDropsTheMeshWithTheScenesSources) {
    engine->RegisterScene("west", [this] { Floor("floor", -20, 0, 10, 10); });
    engine->RegisterScene("east", [this] { Floor("floor", 20, 0, 10, 10); });
    engine->LoadScene("west");
    RunFrames(1);
    EXPECT_TRUE(OnMesh({-20, 0, 0}));
    engine->LoadScene("east");
    RunFrames(1);
    // Being marked out of date would not be enough here, as queries go on using an outdated mesh;
    // the west mesh has to be gone.
    EXPECT_FALSE(OnMesh({-20, 0, 0}));
    EXPECT_TRUE(OnMesh({20, 0, 0}));
}

}  // namespace
}  // namespace test
