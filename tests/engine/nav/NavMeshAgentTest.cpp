// Agents walking over the navigation mesh through the real frame loop.

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "tests/engine/nav/NavScene.h"

namespace test {
namespace {

using engine::NavMesh;
using engine::NavMeshAgent;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::Vector3;

constexpr float kArrived = 0.06f;  // how near the destination an agent with no stopping distance ends

// Yaw in degrees from -180 to 180, with 0 along +z. The arguments are x then z, so facing +x gives
// 90 and facing -x gives -90.
float YawOf(const engine::Transform* transform) {
    const Vector3 forward = transform->Forward();
    return glm::degrees(std::atan2(forward.x, forward.z));
}

using NavMeshAgentTest = NavTest;

// The crate covers -2 to 2 on both axes, right across the straight line from start to goal. The
// path's length is measured up front and then serves as the yardstick for both the remaining
// distance and the walking time.
TEST_F(NavMeshAgentTest, WalksAroundAnObstacleInTheTimeItsSpeedAllowsAndNeverIntoIt) {
    Floor("floor", 0, 0, 20, 20);
    Obstacle("crate", 0, 0, 4, 4);
    NavMeshAgent* agent = Agent("walker", {-6, 0, 0});
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, path));
    const float length = path.Length();

    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    // Checked before any frame has run: SetDestination has the path ready when it returns, so
    // nothing is pending.
    EXPECT_TRUE(agent->HasPath());
    EXPECT_FALSE(agent->PathPending());
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(agent->RemainingDistance(), length, 0.05f);

    // Starts far above any real distance, so the first sample replaces it. The condition given to
    // RunUntil doubles as the sampler for both extremes.
    float closest = 1e9f;
    float fastest = 0.0f;
    const float took = RunUntil(10.0f, [&] {
        closest = std::min(closest, DistanceToFootprint(Position(agent), 0, 0, 4, 4));
        fastest = std::max(fastest, glm::length(agent->Velocity()));
        return agent->HasArrived();
    });

    ASSERT_TRUE(agent->HasArrived());
    // Path length over speed, plus speeding up at the start (0.2 s at this acceleration) and
    // slowing down over the last two radii (0.6 s).
    const float ideal = length / agent->Speed();
    // The two delays add up to 0.8 s, so the limit of one second over the ideal leaves 0.2 s to
    // spare.
    EXPECT_GT(took, ideal);
    EXPECT_LT(took, ideal + 1.0f);
    EXPECT_LE(fastest, agent->Speed() + 1e-3f);
    // Distance is taken from the agent's centre to the crate's edge, so a body that just touches
    // is one radius away; 0.15 of overlap is tolerated.
    EXPECT_GT(closest, agent->Radius() - 0.15f);
    EXPECT_LT(GroundDistance(Position(agent), {6, 0, 0}), kArrived);
    EXPECT_LT(agent->RemainingDistance(), kArrived);

    // Arrived agents stand.
    const Vector3 stood = Position(agent);
    RunFrames(30);
    // Exactly zero, not merely small. The path outlives the arrival, so HasPath alone doesn't tell
    // whether an agent is still walking.
    EXPECT_EQ(agent->Velocity(), Vector3(0.0f));
    EXPECT_LT(GroundDistance(Position(agent), stood), 1e-4f);
    EXPECT_TRUE(agent->HasPath());
}

TEST_F(NavMeshAgentTest, TurnsToFaceItsWalkAtItsAngularSpeed) {
    Floor("floor", 0, 0, 30, 10);
    NavMeshAgent* agent = Agent("walker", {-10, 0, 0});  // facing +z, about to walk along +x
    agent->SetAngularSpeed(90.0f);
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    // A condition that is never true makes RunUntil run its full time. At 90 degrees per second,
    // half a second gives 45 degrees.
    RunUntil(0.5f, [] { return false; });
    EXPECT_NEAR(YawOf(agent->GetTransform()), 45.0f, 3.0f);
    // Another second would allow 90 degrees more, but the turn has to end at 90 in total, where
    // the agent faces along +x.
    RunUntil(1.0f, [] { return false; });
    EXPECT_NEAR(YawOf(agent->GetTransform()), 90.0f, 0.5f);

    // With rotation updates off the agent still moves the object but leaves its facing alone, so
    // the yaw stays at 90 while it walks towards -x.
    agent->SetUpdateRotation(false);
    ASSERT_TRUE(agent->SetDestination({-10, 0, 0}));
    RunUntil(1.0f, [] { return false; });
    EXPECT_NEAR(YawOf(agent->GetTransform()), 90.0f, 0.5f);
    EXPECT_LT(agent->Velocity().x, -1.0f);  // walking back, still facing the old way
}

// Two agents swap places along the same line, so neither gets through unless they step aside, once
// with plenty of room and once between walls.
TEST_F(NavMeshAgentTest, AgentsWalkingHeadOnKeepTheirBodiesApart) {
    struct Case {
        const char* what;
        float corridorWidth;  // 0: an open floor
    };
    for (const Case& c : {Case{"open floor", 0.0f}, Case{"corridor 3 m wide", 3.0f}}) {
        SCOPED_TRACE(c.what);
        // Each case gets a new engine, so the floor, walls and agents of the previous one are gone
        // and their pointers must not be used again.
        StartEngine({});
        Floor("floor", 0, 0, 20, 20);
        if (c.corridorWidth > 0.0f) {
            // A wall 4 deep centred at (3 + 4) / 2 = 3.5 spans 1.5 to 5.5, and its mirror image
            // does the same below, which leaves 3 units free. The walls reach from x -8 to 8, past
            // both starting points.
            Obstacle("north wall", 0, (c.corridorWidth + 4.0f) * 0.5f, 16, 4);
            Obstacle("south wall", 0, -(c.corridorWidth + 4.0f) * 0.5f, 16, 4);
        }
        NavMeshAgent* west = Agent("west", {-6, 0, 0});
        NavMeshAgent* east = Agent("east", {6, 0, 0});
        ASSERT_TRUE(west->SetDestination({6, 0, 0}));
        ASSERT_TRUE(east->SetDestination({-6, 0, 0}));

        float closest = 1e9f;
        RunUntil(12.0f, [&] {
            closest = std::min(closest, GroundDistance(Position(west), Position(east)));
            return west->HasArrived() && east->HasArrived();
        });
        EXPECT_TRUE(west->HasArrived());
        EXPECT_TRUE(east->HasArrived());
        // Bodies that just touch are the sum of both radii apart; the crowd may let them overlap
        // by 0.15.
        EXPECT_GT(closest, west->Radius() + east->Radius() - 0.15f);
    }
}

TEST_F(NavMeshAgentTest, ARebuildAfterNewFloorAppearsLetsAnAgentReachItsDestination) {
    struct Case {
        const char* what;
        bool callRebuild;  // else the switched-on source is picked up at the next frame
    };
    for (const Case& c : {Case{"Rebuild()", true}, Case{"switched-on source", false}}) {
        SCOPED_TRACE(c.what);
        StartEngine({});
        // West ends at x -1 and east begins at 1, so there is a gap of 2 between them. The bridge
        // spans -1.5 to 1.5 and overlaps both, but it is switched off for now.
        Floor("west", -6, 0, 10, 6);
        Floor("east", 6, 0, 10, 6);
        auto* bridge = Floor("bridge", 0, 0, 3, 3);
        bridge->GetGameObject()->SetActive(false);
        NavMeshAgent* agent = Agent("walker", {-8, 0, 0});

        ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
        // A goal that can't be reached is still accepted; the path then leads only to the nearest
        // reachable end.
        EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathPartial);
        RunUntil(5.0f, [&] { return agent->HasArrived(); });
        ASSERT_TRUE(agent->HasArrived());  // at the end of what can be walked
        // The floor ends at -1, and the mesh stops about half a unit short of it.
        EXPECT_NEAR(Position(agent).x, -1.5f, 0.2f);

        bridge->GetGameObject()->SetActive(true);
        if (c.callRebuild) {
            // Rebuild plans the agent's path anew before it returns, so the status is complete
            // without a frame in between.
            ASSERT_TRUE(NavMesh::Rebuild());
            EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathComplete);
        } else {
            // Here the frame loop has to notice the changed source, so the test waits until the
            // mesh is up to date again.
            RunUntil(2.0f, [] { return !NavMesh::IsOutOfDate(); });
        }
        // SetDestination isn't called again: the agent had already arrived at the partial end, yet
        // it must set off for the goal it was first given.
        RunUntil(6.0f, [&] { return agent->HasArrived(); });
        EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathComplete);
        EXPECT_TRUE(agent->HasArrived());
        EXPECT_LT(GroundDistance(Position(agent), {8, 0, 0}), kArrived);
    }
}

// The annex covers z 5 to 11 and the floor ends at 3, so the rebuild changes the mesh but not the
// agent's route. What is tested is that place, goal and settings come through it.
TEST_F(NavMeshAgentTest, AnAgentWalkingDuringARebuildWalksOn) {
    Floor("floor", 0, 0, 20, 6);
    auto* annex = Floor("annex", 0, 8, 6, 6);
    annex->GetGameObject()->SetActive(false);
    NavMeshAgent* agent = Agent("walker", {-8, 0, 0});
    agent->SetStoppingDistance(0.5f);
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    RunUntil(1.0f, [] { return false; });
    const Vector3 before = Position(agent);

    annex->GetGameObject()->SetActive(true);
    ASSERT_TRUE(NavMesh::Rebuild());
    EXPECT_LT(GroundDistance(Position(agent), before), 1e-3f);  // re-added where it stood
    EXPECT_TRUE(agent->HasPath());
    EXPECT_EQ(agent->Destination().x, 8.0f);
    RunUntil(6.0f, [&] { return agent->HasArrived(); });
    EXPECT_TRUE(agent->HasArrived());
    // Ending half a unit short shows that the stopping distance set before the rebuild still holds
    // after it.
    EXPECT_NEAR(GroundDistance(Position(agent), {8, 0, 0}), 0.5f, kArrived);
}

// Each target is set on top of an earlier, valid destination. A refused call can therefore be told
// from an accepted one by where the agent ends up, not only by the returned value.
TEST_F(NavMeshAgentTest, SetDestinationProjectsOntoTheMeshOrRefusesAPointFarFromIt) {
    struct Case {
        const char* what;
        Vector3 target;
        bool accepted;
        Vector3 destination;  // where it walks to
    };
    // The floor reaches to 10 and the mesh to about 9.5, so a target at 10.8 is pulled back to
    // 9.5. A target 1.5 above the floor drops onto it.
    const Case cases[] = {
        {"on the floor", {4, 0, 3}, true, {4, 0, 3}},
        {"above the floor", {4, 1.5f, 3}, true, {4, 0, 3}},
        {"just past the edge", {10.8f, 0, 3}, true, {9.5f, 0, 3}},
        {"far off the mesh", {0, 0, 30}, false, {-4, 0, -3}},  // keeps its earlier destination
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartEngine({});
        Floor("floor", 0, 0, 20, 20);
        NavMeshAgent* agent = Agent("walker", {0, 0, 0});
        ASSERT_TRUE(agent->SetDestination({-4, 0, -3}));
        EXPECT_EQ(agent->SetDestination(c.target), c.accepted);
        EXPECT_TRUE(agent->HasPath());
        RunUntil(8.0f, [&] { return agent->HasArrived(); });
        EXPECT_TRUE(agent->HasArrived());
        EXPECT_LT(GroundDistance(Position(agent), c.destination), 0.15f);
        EXPECT_NEAR(Position(agent).y, 0.0f, 0.1f);
    }
}

TEST_F(NavMeshAgentTest, AnAgentOffTheMeshStaysPutAndRefusesDestinations) {
    Floor("floor", 0, 0, 10, 10);
    // The floor ends at z 5, which leaves the agent 35 units away, too far to be pulled onto the
    // mesh.
    NavMeshAgent* agent = Agent("castaway", {0, 0, 40});
    RunFrames(2);
    EXPECT_FALSE(agent->IsOnNavMesh());
    // Made just before the call, so the warnings found below come from SetDestination and not from
    // the agent's failed placement.
    engine::LogCapture log;
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'castaway'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not on the navigation mesh"));
    RunFrames(10);
    // Compared exactly: an agent outside the mesh must not have its transform touched at all.
    EXPECT_EQ(Position(agent), Vector3(0, 0, 40));

    // Put back near the floor, it joins it.
    agent->GetTransform()->SetPosition({0, 0, 5.5f});
    RunFrames(1);
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({0, 0, 0}));
}

// Both ways of halting must keep the path and the remaining distance, so that the release alone is
// enough to go on.
TEST_F(NavMeshAgentTest, AStoppedOrFrozenAgentHaltsAtOnceAndWalksOnWhenReleased) {
    struct Case {
        const char* what;
        std::function<void(NavMeshAgent*)> freeze, release;
    };
    const Case cases[] = {
        {"stopped", [](NavMeshAgent* a) { a->SetIsStopped(true); },
         [](NavMeshAgent* a) { a->SetIsStopped(false); }},
        {"time scale 0", [](NavMeshAgent*) { engine::Time::SetTimeScale(0.0f); },
         [](NavMeshAgent*) { engine::Time::SetTimeScale(1.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartEngine({});
        Floor("floor", 0, 0, 20, 20);
        NavMeshAgent* agent = Agent("walker", {-8, 0, 0});
        ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
        RunUntil(1.0f, [] { return false; });
        // Makes sure the agent is really moving; otherwise halting it would prove nothing.
        ASSERT_GT(glm::length(agent->Velocity()), 3.0f);

        c.freeze(agent);
        // Taken right after the freeze with no frame between, so any coasting to a stop would show
        // up as a distance.
        const Vector3 halted = Position(agent);
        const float remaining = agent->RemainingDistance();
        RunFrames(60);
        EXPECT_LT(GroundDistance(Position(agent), halted), 1e-4f);
        EXPECT_TRUE(agent->HasPath());
        EXPECT_NEAR(agent->RemainingDistance(), remaining, 1e-3f);

        c.release(agent);
        RunUntil(6.0f, [&] { return agent->HasArrived(); });
        EXPECT_TRUE(agent->HasArrived());
        EXPECT_LT(GroundDistance(Position(agent), {8, 0, 0}), kArrived);
    }
}

// Unlike SetIsStopped, which keeps the path for later, this drops it: the status turns invalid and
// the remaining distance is exactly 0, all before another frame runs.
TEST_F(NavMeshAgentTest, ResetPathStopsTheAgentWhereItIs) {
    Floor("floor", 0, 0, 20, 20);
    NavMeshAgent* agent = Agent("walker", {-8, 0, 0});
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    RunUntil(1.0f, [] { return false; });
    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    const Vector3 halted = Position(agent);
    RunFrames(30);
    EXPECT_LT(GroundDistance(Position(agent), halted), 1e-4f);
}

TEST_F(NavMeshAgentTest, StoppingDistanceEndsTheWalkThatFarFromTheDestination) {
    // With a distance of 2 the walk towards x 6 ends near x 4. The value 0 is the plain case,
    // ending within kArrived of the goal.
    for (float stoppingDistance : {0.0f, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "stopping distance " << stoppingDistance);
        StartEngine({});
        Floor("floor", 0, 0, 20, 20);
        NavMeshAgent* agent = Agent("walker", {-8, 0, 0});
        agent->SetStoppingDistance(stoppingDistance);
        ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
        RunUntil(8.0f, [&] { return agent->HasArrived(); });
        ASSERT_TRUE(agent->HasArrived());
        // Half a second more shows that the agent neither creeps on to the destination nor drifts
        // away once it counts as arrived.
        RunFrames(30);
        EXPECT_NEAR(GroundDistance(Position(agent), {6, 0, 0}), stoppingDistance, kArrived);
    }
}

// The case "stays" is the control: it shows that a standing agent does force a detour, so the
// straight walks in the other cases mean that it is gone from the crowd.
TEST_F(NavMeshAgentTest, AnAgentSwitchedOffOrDestroyedLeavesTheCrowd) {
    struct Case {
        const char* what;
        std::function<void(NavMeshAgent*)> remove;  // done to the agent standing in the way
        bool inTheWay;
    };
    const Case cases[] = {
        {"stays", [](NavMeshAgent*) {}, true},
        {"object deactivated", [](NavMeshAgent* a) { a->GetGameObject()->SetActive(false); }, false},
        {"component disabled", [](NavMeshAgent* a) { a->SetEnabled(false); }, false},
        {"destroyed", [](NavMeshAgent* a) { engine::Destroy(a->GetGameObject()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartEngine({});
        Floor("floor", 0, 0, 20, 20);
        NavMeshAgent* standing = Agent("standing", {0, 0, 0});
        NavMeshAgent* walker = Agent("walker", {-6, 0, 0});
        // One frame with both agents in place before the removal and one after it, so the change
        // has taken effect before the walk begins.
        RunFrames(1);
        c.remove(standing);
        RunFrames(1);
        ASSERT_TRUE(walker->SetDestination({6, 0, 0}));
        float nearestToSpot = 1e9f;
        float nearestToStanding = 1e9f;
        RunUntil(8.0f, [&] {
            nearestToSpot = std::min(nearestToSpot, GroundDistance(Position(walker), {0, 0, 0}));
            // The standing agent is looked at only where it still exists; after the "destroyed"
            // case its pointer is dangling.
            if (c.inTheWay) {
                nearestToStanding =
                    std::min(nearestToStanding, GroundDistance(Position(walker), Position(standing)));
            }
            return walker->HasArrived();
        });
        EXPECT_TRUE(walker->HasArrived());
        if (c.inTheWay) {
            EXPECT_GT(nearestToStanding, walker->Radius() + standing->Radius() - 0.15f);
        } else {
            EXPECT_LT(nearestToSpot, 0.05f);  // straight through the empty spot
        }
    }
}

// Going inactive takes the agent off the mesh and drops its path at once. The object is then moved
// while inactive, so on its return the agent must join at the new place and not at the one it
// left.
TEST_F(NavMeshAgentTest, AReactivatedAgentRejoinsWhereItsObjectIsWithoutItsOldDestination) {
    Floor("floor", 0, 0, 20, 20);
    NavMeshAgent* agent = Agent("walker", {-6, 0, 0});
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    RunUntil(0.5f, [] { return false; });
    agent->GetGameObject()->SetActive(false);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_FALSE(agent->IsOnNavMesh());
    agent->GetTransform()->SetPosition({3, 0, 3});
    agent->GetGameObject()->SetActive(true);
    // Ten frames give an agent that still remembered its old goal time to walk off towards it.
    RunFrames(10);
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->HasPath());
    EXPECT_LT(GroundDistance(Position(agent), {3, 0, 3}), 1e-4f);
    ASSERT_TRUE(agent->SetDestination({3, 0, -3}));
    RunUntil(4.0f, [&] { return agent->HasArrived(); });
    EXPECT_TRUE(agent->HasArrived());
}

// A placement moves the body but doesn't cancel the walk: from the new spot the agent finds its
// way to the same destination.
TEST_F(NavMeshAgentTest, AWarpOrAMovedTransformPlacesTheAgentAndKeepsItsDestination) {
    struct Case {
        const char* what;
        std::function<void(NavMeshAgent*, const Vector3&)> move;
    };
    const Case cases[] = {
        {"Warp", [](NavMeshAgent* a, const Vector3& p) { EXPECT_TRUE(a->Warp(p)); }},
        {"transform", [](NavMeshAgent* a, const Vector3& p) { a->GetTransform()->SetPosition(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartEngine({});
        Floor("floor", 0, 0, 20, 20);
        NavMeshAgent* agent = Agent("walker", {-6, 0, 0});
        ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
        RunUntil(0.5f, [] { return false; });
        // The target lies 0.3 above the floor, and the height check below shows that both ways of
        // placing settle the agent on the mesh.
        c.move(agent, {0, 0.3f, 6});
        // A moved transform is picked up by the frame loop, so both cases get a frame before they
        // are checked.
        RunFrames(1);
        EXPECT_LT(GroundDistance(Position(agent), {0, 0, 6}), 0.1f);
        EXPECT_NEAR(Position(agent).y, 0.0f, 0.1f);  // on the floor
        EXPECT_TRUE(agent->HasPath());
        RunUntil(5.0f, [&] { return agent->HasArrived(); });
        EXPECT_TRUE(agent->HasArrived());
        EXPECT_LT(GroundDistance(Position(agent), {6, 0, 0}), kArrived);
    }
}

// A refused warp changes nothing: the agent keeps its exact position and its place on the mesh.
TEST_F(NavMeshAgentTest, AWarpFarFromTheMeshIsRefused) {
    Floor("floor", 0, 0, 20, 20);
    NavMeshAgent* agent = Agent("walker", {-6, 0, 0});
    RunFrames(1);
    EXPECT_FALSE(agent->Warp({0, 0, 40}));
    EXPECT_EQ(Position(agent), Vector3(-6, 0, 0));
    EXPECT_TRUE(agent->IsOnNavMesh());
}

TEST_F(NavMeshAgentTest, TheCrowdGrowsBeyondItsFirstSlots) {
    engine::NavMeshSettings settings;
    // Set before the floor and the agents are made. Five agents then need more than the two slots
    // asked for, and each one must still walk.
    settings.maxAgents = 2;
    NavMesh::SetSettings(settings);
    Floor("floor", 0, 0, 20, 20);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 5; ++i) {
        // Lanes at z -4, -2, 0, 2 and 4, each with its goal straight ahead, so the walks never
        // cross and every agent can end right on its own goal.
        agents.push_back(Agent("walker " + std::to_string(i), {-6, 0, -4.0f + 2.0f * i}));
    }
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(agents[i]->SetDestination({6, 0, -4.0f + 2.0f * i}));
    RunUntil(8.0f, [&] {
        return std::all_of(agents.begin(), agents.end(), [](NavMeshAgent* a) { return a->HasArrived(); });
    });
    for (int i = 0; i < 5; ++i) {
        EXPECT_LT(GroundDistance(Position(agents[i]), {6, 0, -4.0f + 2.0f * i}), kArrived) << "agent " << i;
    }
}

// On waking there is no mesh for the agent to join. It has to find its place once the floor
// exists, without any help from the scene.
TEST_F(NavMeshAgentTest, AnAgentMadeBeforeTheFloorOfItsSceneWalksOnIt) {
    engine->RegisterScene("stage", [this] {
        Agent("early", {-5, 0, 0});  // made, and woken, before the floor exists
        Floor("floor", 0, 0, 20, 20);
    });
    engine->LoadScene("stage");
    RunFrames(1);
    // Looked up by name, since the agent was made inside the scene's callback and no pointer to it
    // was kept.
    auto* agent = engine::GameObject::Find("early")->GetComponent<NavMeshAgent>();
    EXPECT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    RunUntil(5.0f, [&] { return agent->HasArrived(); });
    EXPECT_TRUE(agent->HasArrived());
}

TEST_F(NavMeshAgentTest, TheSameRunGivesTheSamePlacesToTheBit) {
    // Everything is built anew and in the same order on each call, so a difference can only come
    // from the simulation or from something left over by the run before.
    auto run = [this] {
        StartEngine({});
        Floor("floor", 0, 0, 20, 20);
        Obstacle("crate", 0, 0, 3, 3);
        // Two pairs swap places across the middle, around the crate, so avoidance between agents
        // is part of what has to repeat.
        std::vector<NavMeshAgent*> agents = {Agent("a", {-7, 0, -1}), Agent("b", {7, 0, 1}),
                                             Agent("c", {1, 0, -7}), Agent("d", {-1, 0, 7})};
        agents[0]->SetDestination({7, 0, 1});
        agents[1]->SetDestination({-7, 0, -1});
        agents[2]->SetDestination({-1, 0, 7});
        agents[3]->SetDestination({1, 0, -7});
        RunFrames(240);
        std::vector<Vector3> places;
        for (NavMeshAgent* agent : agents) places.push_back(Position(agent));
        return places;
    };
    const std::vector<Vector3> first = run();
    const std::vector<Vector3> second = run();
    for (std::size_t i = 0; i < first.size(); ++i) {
        // EXPECT_EQ on floats allows no tolerance, unlike EXPECT_FLOAT_EQ: the smallest difference
        // in rounding fails the test.
        EXPECT_EQ(first[i].x, second[i].x);
        EXPECT_EQ(first[i].z, second[i].z);
    }
}

TEST_F(NavMeshAgentTest, NegativeSettingsAreLoggedAndTakenAsZero) {
    Floor("floor", 0, 0, 20, 20);
    NavMeshAgent* agent = Agent("walker", {0, 0, 0});
    struct Case {
        const char* field;
        std::function<void()> set;
        std::function<float()> get;
    };
    const Case cases[] = {
        {"speed", [&] { agent->SetSpeed(-2.0f); }, [&] { return agent->Speed(); }},
        {"acceleration", [&] { agent->SetAcceleration(-1.0f); }, [&] { return agent->Acceleration(); }},
        {"stoppingDistance", [&] { agent->SetStoppingDistance(-1.0f); },
         [&] { return agent->StoppingDistance(); }},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a warning from an earlier setter can't pass for this
        // one.
        engine::LogCapture log;
        c.set();
        EXPECT_EQ(c.get(), 0.0f) << c.field;
        // The field's name followed by " -" matches the start of the refused value, such as "speed
        // -2", so the message must give the number passed in and not the zero used instead.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, std::string(c.field) + " -")) << c.field;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'walker'")) << c.field;
    }
}

}  // namespace
}  // namespace test
