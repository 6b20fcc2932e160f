// The mesh of a scene as it is set up, and its rebuilds during play: off the frame, on the old
// mesh until the new one takes over at a fixed frame, with the agents finding their way again.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSystem.h"
#include "tests/engine/nav/NavScene.h"

namespace test {
namespace {

using engine::NavMesh;
using engine::NavMeshAgent;
using engine::NavMeshPathStatus;
using engine::NavMeshSource;
using engine::Vector3;

bool OnRebuiltMesh(const Vector3& point) {
    engine::NavMeshHit hit;
    return NavMesh::SamplePosition(point, 0.1f, hit);
}

using NavMeshRebuildTest = NavTest;

TEST_F(NavMeshRebuildTest, ASceneIsBuiltInTheFrameThatLoadsItAsItsObjectsStartedIt) {
    // Like a stage whose unlocks show their locked or bought look as they start: the east floor
    // is switched on by a Start, after the scene was built.
    engine->RegisterScene("stage", [this] {
        Floor("west", -6, 0, 10, 6);
        NavMeshSource* east = Floor("east", 6, 0, 10, 6);
        east->GetGameObject()->SetActive(false);
        Recorder* opener = MakeRecorded("opener", journal);
        opener->onStart = [east](Recorder&) { east->GetGameObject()->SetActive(true); };
    });
    engine->LoadScene("stage");
    RunFrames(1);
    // No agent asked for it: the scene's set-up built it, with what its Starts did.
    EXPECT_TRUE(NavMesh::IsBuilt());
    EXPECT_FALSE(NavMesh::IsOutOfDate());
    EXPECT_TRUE(OnRebuiltMesh({-6, 0, 0}));
    EXPECT_TRUE(OnRebuiltMesh({6, 0, 0}));
}

TEST_F(NavMeshRebuildTest, ASceneWithoutFloorBuildsNothingAndLogsNothing) {
    engine->RegisterScene("menu", [this] { Obstacle("crate", 0, 0, 1, 1); });
    engine::LogCapture log;
    engine->LoadScene("menu");
    RunFrames(2);
    EXPECT_FALSE(NavMesh::IsBuilt());
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "navigation mesh"));
}

TEST_F(NavMeshRebuildTest, TheOldMeshServesUntilTheRebuiltOneTakesOverAtTheFixedFrame) {
    for (const int frames : {1, 5, 20}) {
        SCOPED_TRACE(frames);
        StartEngine({});
        engine::NavMeshSettings settings;
        settings.rebuildFrames = frames;
        NavMesh::SetSettings(settings);
        Floor("floor", 0, 0, 10, 10);
        NavMeshSource* annex = Floor("annex", 20, 0, 10, 10);
        annex->GetGameObject()->SetActive(false);
        ASSERT_TRUE(NavMesh::Build());
        RunFrames(3);

        annex->GetGameObject()->SetActive(true);
        RunFrames(1);  // the frame that sees the change starts the rebuild
        EXPECT_TRUE(engine::NavMeshSystem::Get().IsRebuilding());
        for (int frame = 1; frame < frames; ++frame) {
            EXPECT_TRUE(NavMesh::IsOutOfDate()) << "frame " << frame;
            EXPECT_FALSE(OnRebuiltMesh({20, 0, 0})) << "frame " << frame;
            EXPECT_TRUE(OnRebuiltMesh({0, 0, 0})) << "frame " << frame;
            RunFrames(1);
        }
        EXPECT_TRUE(NavMesh::IsOutOfDate());
        RunFrames(1);  // taken over as this frame began
        EXPECT_FALSE(NavMesh::IsOutOfDate());
        EXPECT_TRUE(OnRebuiltMesh({20, 0, 0}));
        EXPECT_TRUE(OnRebuiltMesh({0, 0, 0}));
    }
}

TEST_F(NavMeshRebuildTest, AChangeDuringARebuildIsBuiltAfterIt) {
    engine::NavMeshSettings settings;
    settings.rebuildFrames = 4;
    NavMesh::SetSettings(settings);
    Floor("floor", 0, 0, 10, 10);
    NavMeshSource* north = Floor("north", 0, 20, 10, 10);
    NavMeshSource* south = Floor("south", 0, -20, 10, 10);
    north->GetGameObject()->SetActive(false);
    south->GetGameObject()->SetActive(false);
    ASSERT_TRUE(NavMesh::Build());

    north->GetGameObject()->SetActive(true);
    RunFrames(2);
    south->GetGameObject()->SetActive(true);  // while the north's rebuild runs
    RunFrames(3);
    EXPECT_TRUE(OnRebuiltMesh({0, 0, 20}));
    EXPECT_FALSE(OnRebuiltMesh({0, 0, -20}));
    EXPECT_TRUE(NavMesh::IsOutOfDate());
    RunFrames(5);
    EXPECT_TRUE(OnRebuiltMesh({0, 0, -20}));
    EXPECT_FALSE(NavMesh::IsOutOfDate());
}

TEST_F(NavMeshRebuildTest, AgentsWalkOnAcrossTheSwapAndFindTheirWayOnTheNewMesh) {
    engine::NavMeshSettings settings;
    settings.rebuildFrames = 10;
    NavMesh::SetSettings(settings);
    Floor("west", -6, 0, 10, 6);
    Floor("east", 6, 0, 10, 6);
    auto* bridge = Floor("bridge", 0, 0, 3, 3);
    bridge->GetGameObject()->SetActive(false);
    // A second agent walks the west floor the whole time: the swap must not stop it.
    NavMeshAgent* walker = Agent("walker", {-10, 0, 2});
    NavMeshAgent* crosser = Agent("crosser", {-8, 0, 0});
    ASSERT_TRUE(walker->SetDestination({-2, 0, 2}));
    ASSERT_TRUE(crosser->SetDestination({8, 0, 0}));
    EXPECT_EQ(crosser->PathStatus(), NavMeshPathStatus::PathPartial);
    RunFrames(30);

    bridge->GetGameObject()->SetActive(true);
    Vector3 last = Position(walker);
    for (int frame = 0; frame < 10; ++frame) {
        RunFrames(1);
        EXPECT_EQ(crosser->PathStatus(), NavMeshPathStatus::PathPartial) << "frame " << frame;
        EXPECT_GT(GroundDistance(Position(walker), last), 0.01f) << "frame " << frame;
        last = Position(walker);
    }
    RunFrames(1);
    EXPECT_EQ(crosser->PathStatus(), NavMeshPathStatus::PathComplete);  // planned again on the swap
    EXPECT_TRUE(walker->HasPath());
    EXPECT_GT(GroundDistance(Position(walker), last), 0.01f);  // walking on in the swap's frame
    RunUntil(8.0f, [&] { return crosser->HasArrived() && walker->HasArrived(); });
    EXPECT_LT(GroundDistance(Position(crosser), {8, 0, 0}), 0.06f);
    EXPECT_LT(GroundDistance(Position(walker), {-2, 0, 2}), 0.06f);
}

TEST_F(NavMeshRebuildTest, AnAgentFindsAWayRoundAWallPutUpInItsPath) {
    Floor("floor", 0, 0, 20, 10);
    auto* wall = Obstacle("wall", 0, -1, 0.4f, 8);  // from z = -5 to 3: the way round is at z > 3
    wall->GetGameObject()->SetActive(false);
    NavMeshAgent* agent = Agent("walker", {-8, 0, 0});
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    RunFrames(5);
    wall->GetGameObject()->SetActive(true);
    float widest = -1e9f;
    RunUntil(12.0f, [&] {
        widest = std::max(widest, Position(agent).z);
        EXPECT_GT(DistanceToFootprint(Position(agent), 0, -1, 0.4f, 8), agent->Radius() - 0.15f);
        return agent->HasArrived();
    });
    EXPECT_TRUE(agent->HasArrived());
    EXPECT_GT(widest, 3.0f);  // round the wall's end
}

TEST_F(NavMeshRebuildTest, TwoRunsAcrossARebuildGiveTheSamePlacesFrameByFrame) {
    auto run = [this] {
        StartEngine({});
        Floor("floor", 0, 0, 20, 20);
        auto* crate = Obstacle("crate", 0, 0, 3, 3);
        crate->GetGameObject()->SetActive(false);
        std::vector<NavMeshAgent*> agents = {Agent("a", {-7, 0, -1}), Agent("b", {7, 0, 1}),
                                             Agent("c", {1, 0, -7}), Agent("d", {-1, 0, 7})};
        agents[0]->SetDestination({7, 0, 1});
        agents[1]->SetDestination({-7, 0, -1});
        agents[2]->SetDestination({-1, 0, 7});
        agents[3]->SetDestination({1, 0, -7});
        std::vector<Vector3> places;
        for (int frame = 0; frame < 240; ++frame) {
            if (frame == 20) crate->GetGameObject()->SetActive(true);
            RunFrames(1);
            for (NavMeshAgent* agent : agents) places.push_back(Position(agent));
        }
        return places;
    };
    const std::vector<Vector3> first = run();
    const std::vector<Vector3> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i].x, second[i].x) << "frame " << i / 4 << ", agent " << i % 4;
        ASSERT_EQ(first[i].z, second[i].z) << "frame " << i / 4 << ", agent " << i % 4;
    }
}

}  // namespace
}  // namespace test
