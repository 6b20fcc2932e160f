// The assistants' navigation mesh on the shipped stage: built as the stage is set up, rebuilt
// off the frame when an unlock puts up walls and beds, and walked round the furniture to the
// places where the work is done.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/storage/Prefs.h"
#include "game/core/Game.h"
#include "game/economy/OpenConditionController.h"
#include "game/guests/Bed.h"
#include "game/store/PermanentStore.h"
#include "scene/Scenes.h"
#include "tests/scene/ShippedStageTest.h"

namespace {

using engine::GameObject;
using engine::NavMesh;
using engine::Vector3;

constexpr float kAgentRadius = 0.4f;

struct Footprint {
    std::string name;
    float minX, maxX, minZ, maxZ;
    bool Contains(const Vector3& p, float margin) const {
        return p.x > minX - margin && p.x < maxX + margin && p.z > minZ - margin && p.z < maxZ + margin;
    }
};

// The ground footprint of an unturned unit-cube part.
Footprint FootprintOf(const GameObject& part) {
    const Vector3 at = part.GetTransform()->Position();
    const Vector3 size = part.GetTransform()->LossyScale();
    return {part.Name(), at.x - size.x / 2, at.x + size.x / 2, at.z - size.z / 2, at.z + size.z / 2};
}

bool OnMesh(const Vector3& point, float within = 0.1f) {
    engine::NavMeshHit hit;
    return NavMesh::SamplePosition(point, within, hit);
}

class StageNavigationTest : public test::ShippedStageTest {
protected:
    void SetUp() override {
        test::ShippedStageTest::SetUp();
        engine->LoadScene(scene::kStageScene);
        RunFrames(1);
        game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
        ASSERT_NE(game, nullptr);
    }

    // Every area and bed of the stage shown bought, as their purchase shows them.
    void OpenEverything() {
        for (GameObject* object : engine::Engine::Current().AllObjects()) {
            auto* controller = object->GetComponent<OpenConditionController>();
            if (!controller) continue;
            if (controller->unOpenModel) controller->unOpenModel->SetActive(false);
            if (controller->completeModel) controller->completeModel->SetActive(true);
        }
    }

    // The active, solid parts with the given name, and the frames of the beds that stand.
    std::vector<Footprint> Furniture() const {
        std::vector<Footprint> footprints;
        for (GameObject* object : engine::Engine::Current().AllObjects()) {
            if (!object->ActiveInHierarchy()) continue;
            const bool wall = (object->Name() == "LeftWall" || object->Name() == "RightWall") &&
                              object->GetComponent<engine::BoxCollider>();
            const bool bed = object->Name() == "Base" && object->GetTransform()->Parent() &&
                             object->GetTransform()->Parent()->GetGameObject()->Name() == "Frame";
            if (wall || bed) footprints.push_back(FootprintOf(*object));
        }
        return footprints;
    }

    Game* game = nullptr;
};

TEST_F(StageNavigationTest, TheSetUpBuildsTheMeshBeforeTheFirstFrameOfPlay) {
    // One frame has run: the one that loaded the stage and started its objects.
    EXPECT_TRUE(NavMesh::IsBuilt());
    EXPECT_FALSE(NavMesh::IsOutOfDate());
    EXPECT_GT(NavMesh::PolygonCount(), 0);
    // The character stands in the crowd for the assistants to steer round.
    auto* body = GameObject::FindWithTag("Player")->GetComponent<engine::NavMeshObstacle>();
    ASSERT_NE(body, nullptr);
    RunFrames(1);
    EXPECT_TRUE(body->IsInCrowd());
}

TEST_F(StageNavigationTest, AnUnlockKeepsTheOldMeshUntilTheRebuiltOneTakesOverAtItsFrame) {
    // The second area's right wall, as its purchase will put it up.
    GameObject* secondArea = GameObject::Find("CentralAreas")->GetTransform()->GetChild(1)->GetGameObject();
    auto* controller = secondArea->GetComponent<OpenConditionController>();
    ASSERT_FALSE(controller->completeModel->ActiveSelf()) << "the second area is for sale on a new stage";
    const Vector3 wallMiddle = secondArea->GetTransform()->Position() + Vector3(7.1f, 0.0f, 1.55f);
    ASSERT_TRUE(OnMesh(wallMiddle));

    controller->unOpenModel->SetActive(false);
    controller->completeModel->SetActive(true);
    EXPECT_TRUE(NavMesh::IsOutOfDate());
    const int frames = NavMesh::Settings().rebuildFrames;
    for (int frame = 0; frame < frames; ++frame) {
        RunFrames(1);
        EXPECT_TRUE(NavMesh::IsOutOfDate()) << "frame " << frame;
        EXPECT_TRUE(OnMesh(wallMiddle)) << "frame " << frame;
    }
    RunFrames(1);
    EXPECT_FALSE(NavMesh::IsOutOfDate());
    EXPECT_FALSE(OnMesh(wallMiddle, 0.3f));
}

TEST_F(StageNavigationTest, APathFromAPickUpPadToABedSideGoesRoundBedsAndThroughTheWallsOpenings) {
    OpenEverything();
    RunFrames(NavMesh::Settings().rebuildFrames + 2);
    ASSERT_FALSE(NavMesh::IsOutOfDate());
    const std::vector<Footprint> furniture = Furniture();
    ASSERT_GT(furniture.size(), 8u);

    const Vector3 pad = GameObject::Find("ItemServer1")->GetTransform()->Find("PickUpMark")->Position();
    ASSERT_GE(game->BedList().size(), 4u);
    for (const std::size_t index : {std::size_t{1}, game->BedList().size() - 1}) {
        Bed* bed = game->BedList()[index];
        const Vector3 centre = bed->GetTransform()->Position();
        SCOPED_TRACE("bed " + std::to_string(index) + " at " + std::to_string(centre.x) + ", " +
                     std::to_string(centre.z));
        for (const float side : {-1.0f, 1.0f}) {
            engine::NavMeshPath path;
            ASSERT_TRUE(NavMesh::CalculatePath(pad, centre + Vector3(side * 1.2f, 0.0f, 0.0f), path));
            EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete);
            // It starts on the pad and ends where a body of the agent's size touches the bed's
            // cleaning volume (1.9 m wide, 2.7 m long).
            EXPECT_LT(std::hypot(path.corners.front().x - pad.x, path.corners.front().z - pad.z), 0.3f);
            const Vector3 end = path.corners.back();
            EXPECT_LT(std::abs(end.x - centre.x), 0.95f + kAgentRadius);
            EXPECT_LT(std::abs(end.z - centre.z), 1.35f);
            // Every step of the way keeps clear of the walls and the beds.
            for (std::size_t leg = 1; leg < path.corners.size(); ++leg) {
                const Vector3 a = path.corners[leg - 1];
                const Vector3 b = path.corners[leg];
                const int samples = std::max(1, static_cast<int>(glm::distance(a, b) / 0.05f));
                for (int i = 0; i <= samples; ++i) {
                    const Vector3 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(samples));
                    for (const Footprint& f : furniture) {
                        ASSERT_FALSE(f.Contains(p, kAgentRadius - 0.15f))
                            << "the path runs into " << f.name << " at " << p.x << ", " << p.z;
                    }
                }
            }
        }
    }
}

TEST_F(StageNavigationTest, ThePadsWhereTheWorkIsDoneStayOnTheMesh) {
    OpenEverything();
    RunFrames(NavMesh::Settings().rebuildFrames + 2);
    struct Place {
        const char* object;
        const char* mark;
    };
    for (const Place& place : {Place{"ItemServer1", "PickUpMark"}, Place{"ItemServer2", "PickUpMark"},
                               Place{"Cashier", "Mark"}, Place{"ItemBin", "Mark"}}) {
        const Vector3 at = GameObject::Find(place.object)->GetTransform()->Find(place.mark)->Position();
        EXPECT_TRUE(OnMesh(Vector3(at.x, 0.0f, at.z), 0.2f)) << place.object;
    }
    // Inside the furniture there is none.
    for (const char* solid : {"Counter", "Shelf"}) {
        const Vector3 at = GameObject::Find(solid)->GetTransform()->Position();
        EXPECT_FALSE(OnMesh(Vector3(at.x, 0.0f, at.z), 0.2f)) << solid;
    }
}

// The lot the mesh is made on reaches the far end of every stage: both sides of every bed, and
// the selling point beyond the last area.
TEST_F(StageNavigationTest, EveryStagesBedsAndSellingPointLieOnTheMesh) {
    for (int stage = 0; stage < 5; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage + 1));
        engine::Prefs::SetString(Store::PermanentStore::PrefsKey,
                                 R"({"schemeVersion":"0.2","stageIndex":)" + std::to_string(stage) + "}");
        engine->LoadScene(scene::kStageScene);
        RunFrames(1);
        game = GameObject::FindWithTag("GameController")->GetComponent<Game>();
        ASSERT_EQ(game->NowStageNum(), stage + 1);
        OpenEverything();
        RunFrames(NavMesh::Settings().rebuildFrames + 2);
        ASSERT_FALSE(game->BedList().empty());
        for (Bed* bed : game->BedList()) {
            const Vector3 centre = bed->GetTransform()->Position();
            for (const float side : {-1.0f, 1.0f}) {
                EXPECT_TRUE(OnMesh(centre + Vector3(side * 1.3f, 0.0f, 0.0f), 0.3f))
                    << "bed at " << centre.x << ", " << centre.z;
            }
        }
        ASSERT_NE(game->goalObj, nullptr);
        const Vector3 goal = game->goalObj->GetTransform()->Find("Mark")->Position();
        EXPECT_TRUE(OnMesh(Vector3(goal.x, 0.0f, goal.z), 0.3f)) << "selling point at z " << goal.z;
    }
}

}  // namespace
