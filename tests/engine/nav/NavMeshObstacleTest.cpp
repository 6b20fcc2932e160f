// A body moved by other means (the character) that the crowd's agents steer around.

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "tests/engine/nav/NavScene.h"

namespace test {
namespace {

using engine::NavMeshAgent;
using engine::NavMeshObstacle;
using engine::Vector3;

class NavMeshObstacleTest : public NavTest {
protected:
    // The object is moved before the component is added, so the obstacle comes to life where it is
    // meant to stand and not at the origin first. The object owns it; the returned pointer is only
    // for looking at and adjusting it.
    NavMeshObstacle* Body(const std::string& name, const Vector3& position, float radius = 0.4f) {
        auto* object = engine::GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        auto* body = object->AddComponent<NavMeshObstacle>();
        body->SetRadius(radius);
        return body;
    }
};

// The same walk is done with and without the body. The empty run shows that the straight line
// leads through the spot, so a detour in the other run is the body's doing.
TEST_F(NavMeshObstacleTest, AnAgentSteersRoundABodyStandingInItsWay) {
    struct Case {
        const char* what;
        bool body;
    };
    for (const Case& c : {Case{"a body in the way", true}, Case{"nothing in the way", false}}) {
        SCOPED_TRACE(c.what);
        StartEngine({});
        Floor("floor", 0, 0, 20, 8);
        const Vector3 stand{0, 0, 0};
        // Null in the empty case, so the pointer may be used only where c.body is set.
        NavMeshObstacle* body = c.body ? Body("character", stand) : nullptr;
        NavMeshAgent* agent = Agent("assistant", {-6, 0, 0});
        agent->SetRadius(0.4f);
        ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
        float closest = 1e9f;
        RunUntil(12.0f, [&] {
            closest = std::min(closest, GroundDistance(Position(agent), stand));
            return agent->HasArrived();
        });
        EXPECT_TRUE(agent->HasArrived());
        if (c.body) {
            EXPECT_TRUE(body->IsInCrowd());
            EXPECT_GT(closest, 0.8f - 0.15f);  // the two radii, give or take a step
            // It stands where its object stands: the crowd does not push it aside.
            EXPECT_LT(GroundDistance(Position(body), stand), 1e-4f);
        } else {
            EXPECT_LT(closest, 0.05f);  // straight through
        }
    }
}

// The body pays no heed to the agent, as its position is written from outside each frame. Keeping
// apart is left to the agent alone.
TEST_F(NavMeshObstacleTest, AnAgentMakesWayForABodyWalkingAtIt) {
    Floor("floor", 0, 0, 20, 8);
    NavMeshObstacle* body = Body("character", {5, 0, 0});
    NavMeshAgent* agent = Agent("assistant", {-5, 0, 0});
    agent->SetRadius(0.4f);
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    float closest = 1e9f;
    // At 60 frames a second this gives the agent ten seconds at most; the loop ends early once it
    // has arrived.
    for (int frame = 0; frame < 600 && !agent->HasArrived(); ++frame) {
        // The character walks the agent's line the other way at 2 m/s, as input would move it.
        Vector3 at = Position(body);
        // The body stops near x -8, still on a floor that reaches to -10, so it doesn't drop out
        // of the crowd during the walk.
        if (at.x > -8.0f) at.x -= 2.0f / 60.0f;
        body->GetTransform()->SetPosition(at);
        RunFrames(1);
        closest = std::min(closest, GroundDistance(Position(agent), Position(body)));
    }
    EXPECT_TRUE(agent->HasArrived());
    // The radii add up to 0.8; with both bodies moving the slack is 0.2, a little more than for a
    // standing one.
    EXPECT_GT(closest, 0.8f - 0.2f);
}

TEST_F(NavMeshObstacleTest, ItsVelocityIsHowFastItsObjectMovedInTheLastFrame) {
    Floor("floor", 0, 0, 40, 40);
    NavMeshObstacle* body = Body("character", {0, 0, 0});
    Agent("assistant", {10, 0, 10});
    RunFrames(2);
    EXPECT_EQ(body->Velocity(), Vector3(0.0f));
    for (int frame = 0; frame < 10; ++frame) {
        // Moves of 3/60 and -1/60 per frame come to 3 and -1 units per second, which is what the
        // velocity must report although nobody sets it.
        body->GetTransform()->SetPosition(Position(body) + Vector3(3.0f / 60.0f, 0.0f, -1.0f / 60.0f));
        RunFrames(1);
    }
    EXPECT_NEAR(body->Velocity().x, 3.0f, 1e-3f);
    EXPECT_NEAR(body->Velocity().z, -1.0f, 1e-3f);
    EXPECT_EQ(body->Velocity().y, 0.0f);
    // Put elsewhere, not walked there.
    body->GetTransform()->SetPosition({-10, 0, -10});
    RunFrames(1);
    EXPECT_EQ(body->Velocity(), Vector3(0.0f));
    // A second frame shows that the jump isn't reported late either.
    RunFrames(1);
    EXPECT_EQ(body->Velocity(), Vector3(0.0f));
}

TEST_F(NavMeshObstacleTest, ABodyOffTheMeshOrSwitchedOffIsNotInTheCrowd) {
    Floor("floor", 0, 0, 10, 10);
    NavMeshObstacle* body = Body("character", {0, 0, 0});
    Agent("assistant", {3, 0, 3});
    RunFrames(1);
    EXPECT_TRUE(body->IsInCrowd());
    // The floor ends at x 5, so this is far off the mesh. The body leaves the crowd within a frame
    // and, once moved back, rejoins by itself.
    body->GetTransform()->SetPosition({30, 0, 0});
    RunFrames(1);
    EXPECT_FALSE(body->IsInCrowd());
    body->GetTransform()->SetPosition({1, 0, 0});
    RunFrames(1);
    EXPECT_TRUE(body->IsInCrowd());
    // Switching off works at once, with no frame in between; after switching on, the test gives
    // the body a frame to join again.
    body->SetEnabled(false);
    EXPECT_FALSE(body->IsInCrowd());
    body->SetEnabled(true);
    RunFrames(1);
    EXPECT_TRUE(body->IsInCrowd());
}

}  // namespace
}  // namespace test
