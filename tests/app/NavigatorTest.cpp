// The bot's way-finding: what in a scene counts as furniture to walk round, and routes that get
// round it without cutting through.

#include <gtest/gtest.h>

#include <vector>

#include "app/autoplay/Navigator.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"

namespace {

using app::Navigator;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Every leg of the walk from `from` along `route` is clear of the furniture.
void ExpectClearWalk(const Navigator& navigator, const Vector3& from, const std::vector<Vector3>& route) {
    Vector2 at(from.x, from.z);
    for (const Vector3& corner : route) {
        const Vector2 next(corner.x, corner.z);
        EXPECT_FALSE(navigator.Blocked(at, next))
            << "leg (" << at.x << ", " << at.y << ") -> (" << next.x << ", " << next.y << ") cuts through";
        at = next;
    }
}

TEST(NavigatorTest, AClearWalkIsOneStraightLeg) {
    Navigator navigator(0.5f);
    navigator.SetFurniture({{{5.0f, 5.0f}, {6.0f, 6.0f}}});
    const std::vector<Vector3> route = navigator.Route(Vector3(0.0f), Vector3(3.0f, 0.0f, 0.0f));
    ASSERT_EQ(route.size(), 1u);
    EXPECT_EQ(route[0], Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(navigator.Detours(), 0);
}

TEST(NavigatorTest, RoutesGoRoundFurnitureWithItsClearance) {
    struct Case {
        const char* name;
        std::vector<Navigator::Box> furniture;
        Vector3 from;
        Vector3 to;
        bool startsInside = false;  // the first leg leaves the clearance it starts in
    };
    const Case cases[] = {
        // A counter across the way: round one of its ends.
        {"wall", {{{-0.5f, -3.0f}, {0.5f, 3.0f}}}, {-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}},
        // Two counters with a gap too narrow for the walker's clearance between them.
        {"narrow gap",
         {{{-0.5f, -3.0f}, {0.5f, -0.3f}}, {{-0.5f, 0.3f}, {0.5f, 3.0f}}},
         {-3.0f, 0.0f, 0.0f},
         {3.0f, 0.0f, 0.0f}},
        // A shelf behind which the goal stands, the walker pressed against the shelf's front.
        {"pressed against it",
         {{{-1.0f, -1.0f}, {1.0f, 1.0f}}},
         {0.0f, 0.0f, -1.2f},
         {0.0f, 0.0f, 3.0f},
         true},
        // An L of furniture round the goal.
        {"corner",
         {{{-2.0f, 1.0f}, {2.0f, 1.5f}}, {{1.5f, -2.0f}, {2.0f, 1.5f}}},
         {0.0f, 0.0f, -0.5f},
         {4.0f, 0.0f, 4.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Navigator navigator(0.5f);
        navigator.SetFurniture(c.furniture);
        const std::vector<Vector3> route = navigator.Route(c.from, c.to);
        ASSERT_GE(route.size(), 2u) << "went straight through";
        EXPECT_EQ(route.back(), c.to);
        if (c.startsInside) {
            ExpectClearWalk(navigator, route.front(), std::vector<Vector3>(route.begin() + 1, route.end()));
        } else {
            ExpectClearWalk(navigator, c.from, route);
        }
        EXPECT_EQ(navigator.Detours(), 1);
    }
}

TEST(NavigatorTest, AWalkThatCannotGetRoundStillHeadsForTheGoal) {
    // The goal is walled in on every side: the walker still tries the straight way.
    Navigator navigator(0.25f);
    navigator.SetFurniture({{{-3.0f, 2.0f}, {3.0f, 2.5f}},
                            {{-3.0f, 5.5f}, {3.0f, 6.0f}},
                            {{-3.0f, 2.0f}, {-2.5f, 6.0f}},
                            {{2.5f, 2.0f}, {3.0f, 6.0f}}});
    const std::vector<Vector3> route = navigator.Route(Vector3(0.0f), Vector3(0.0f, 0.0f, 4.0f));
    ASSERT_EQ(route.size(), 1u);
    EXPECT_EQ(route[0], Vector3(0.0f, 0.0f, 4.0f));
}

class NavigatorSurveyTest : public test::EngineTest {};

// What stops the character's body is furniture; floors, triggers, moving bodies and the walker
// itself are not, but the upgrade shop's volume is (walking in opens its panel).
TEST_F(NavigatorSurveyTest, FurnitureIsWhatTheWalkerWouldBumpInto) {
    auto box = [](const char* name, const Vector3& at, const Vector3& size, bool trigger) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(at);
        auto* collider = object->AddComponent<engine::BoxCollider>();
        collider->SetSize(size);
        collider->SetIsTrigger(trigger);
        return object;
    };
    GameObject* walker = GameObject::Create("Walker");
    walker->AddComponent<engine::Rigidbody>();
    walker->AddComponent<engine::CapsuleCollider>();
    box("Counter", Vector3(4.0f, 0.5f, 0.0f), Vector3(2.0f, 1.0f, 1.0f), false);
    box("Floor", Vector3(0.0f, -0.5f, 0.0f), Vector3(50.0f, 1.0f, 50.0f), false);
    box("Sign", Vector3(0.0f, 3.0f, 0.0f), Vector3(2.0f, 0.5f, 0.5f), false);
    box("BedVolume", Vector3(-4.0f, 0.75f, 0.0f), Vector3(2.0f, 1.5f, 3.0f), true);
    box("ShopVolume", Vector3(0.0f, 1.0f, -6.0f), Vector3(2.0f, 2.0f, 2.0f), true)->SetTag("GameShop");
    GameObject* crate = box("Crate", Vector3(0.0f, 0.5f, 6.0f), Vector3(1.0f), false);
    crate->AddComponent<engine::Rigidbody>();
    GameObject* hidden = box("Hidden", Vector3(8.0f, 0.5f, 0.0f), Vector3(1.0f), false);
    hidden->SetActive(false);
    RunFrames(1);

    Navigator navigator(0.5f);
    navigator.Survey(*walker);
    const std::vector<Navigator::Box>& furniture = navigator.Furniture();
    ASSERT_EQ(furniture.size(), 2u);
    EXPECT_NEAR(furniture[0].min.x, 2.5f, 1e-4f);  // the counter, grown by 0.5
    EXPECT_NEAR(furniture[0].max.x, 5.5f, 1e-4f);
    EXPECT_NEAR(furniture[0].min.y, -1.0f, 1e-4f);
    EXPECT_NEAR(furniture[1].min.y, -7.5f, 1e-4f);  // the shop's volume
    EXPECT_NEAR(furniture[1].max.y, -4.5f, 1e-4f);
}

// The mesh gives the route while it is built and current; a stale one is not followed, and a
// route never builds it (that would stall the frame it is asked in).
TEST_F(NavigatorSurveyTest, RoutesFollowTheNavigationMeshOnlyWhileItIsCurrent) {
    auto source = [](const char* name, const Vector3& at, const Vector3& size,
                     engine::NavMeshSource::Area area) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(at);
        auto* nav = object->AddComponent<engine::NavMeshSource>();
        nav->area = area;
        nav->size = size;
        return nav;
    };
    using Area = engine::NavMeshSource::Area;
    source("Floor", Vector3(0.0f, -0.1f, 0.0f), Vector3(20.0f, 0.2f, 20.0f), Area::Walkable);
    // A wall only the mesh knows of (no collider), across the straight way.
    source("Wall", Vector3(0.0f, 0.5f, -1.0f), Vector3(0.4f, 1.0f, 12.0f), Area::Obstacle);
    engine::NavMeshSource* annex =
        source("Annex", Vector3(20.0f, -0.1f, 0.0f), Vector3(10.0f, 0.2f, 10.0f), Area::Walkable);
    Navigator navigator;
    const Vector3 from(-5.0f, 0.0f, 0.0f);
    const Vector3 to(5.0f, 0.0f, 0.0f);

    EXPECT_EQ(navigator.Route(from, to).size(), 1u);  // no mesh yet: straight
    EXPECT_FALSE(engine::NavMesh::IsBuilt());

    ASSERT_TRUE(engine::NavMesh::Build());
    const std::vector<Vector3> round = navigator.Route(from, to);
    ASSERT_GE(round.size(), 2u);
    float widest = 0.0f;
    for (const Vector3& corner : round) widest = std::max(widest, corner.z);
    EXPECT_GT(widest, 5.0f);  // round the wall's end
    EXPECT_EQ(round.back(), to);

    annex->GetGameObject()->SetActive(false);  // out of date until its rebuild takes over
    EXPECT_EQ(navigator.Route(from, to).size(), 1u);
    EXPECT_TRUE(engine::NavMesh::IsOutOfDate());
}

}  // namespace
