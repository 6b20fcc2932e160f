// The mesh utilities: the normal solver's rounding, unwelding and angle threshold on small
// hand-made meshes, SmoothNormals on objects in the frame loop, and the inside-out collider
// holding a ball in the physics loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/ArgumentNullException.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/effects/NormalSolver.h"
#include "game/effects/ReverseMeshCollider.h"
#include "game/effects/SmoothNormals.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::Color32;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

Vector3 FaceNormal(const Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& p = mesh.Vertices();
    return engine::Normalized(glm::cross(p[b] - p[a], p[c] - p[a]));
}

// --- VertexKey ---------------------------------------------------------------------------------

struct KeyCase {
    Vector3 position;
    std::int64_t x, y, z;
    std::uint32_t hash;  // worked out apart from the game's code, in 64-bit wrap-around arithmetic
};

// Halves go to the even neighbour: 1/64 is 1562.5 units (1562), 3/64 is 4687.5 (4688), and
// -1/64 and -3/64 the same below zero. 5e-6 as a float is a hair under half a unit.
const KeyCase kKeyCases[] = {
    {{0.0f, 0.0f, 0.0f}, 0, 0, 0, 0xb07fe474u},
    {{1.0f, -2.0f, 0.5f}, 100000, -200000, 50000, 0x191cbb36u},
    {{1.0f / 64, 3.0f / 64, -1.0f / 64}, 1562, 4688, -1562, 0x13f8e1acu},
    {{0.1f, -0.1f, 2.5f}, 10000, -10000, 250000, 0x59151e52u},
    {{0.000004f, 0.000006f, -0.000005f}, 0, 1, 0, 0xde606e8eu},
    {{123.456f, -0.00001f, 7.5f}, 12345600, -1, 750000, 0x61a97cabu},
    {{-1000.0f, 1000.0f, -3.0f / 64}, -100000000, 100000000, -4688, 0x2d87355du},
};

TEST(VertexKeyTest, RoundsEachCoordinateToTheGridAndHashesTheThreeIntegers) {
    for (const KeyCase& c : kKeyCases) {
        const NormalSolver::VertexKey key(c.position);
        EXPECT_EQ(key._x, c.x) << c.position.x;
        EXPECT_EQ(key._y, c.y) << c.position.y;
        EXPECT_EQ(key._z, c.z) << c.position.z;
        EXPECT_EQ(key.Hash(), c.hash) << c.x << " " << c.y << " " << c.z;
    }
}

TEST(VertexKeyTest, KeysAreEqualExactlyWhenAllThreeRoundedCoordinatesAre) {
    const NormalSolver::VertexKey key({1.0f, 2.0f, 3.0f});
    EXPECT_TRUE(key == NormalSolver::VertexKey({1.000002f, 1.999998f, 3.000004f}));
    EXPECT_FALSE(key == NormalSolver::VertexKey({1.00001f, 2.0f, 3.0f}));
    EXPECT_FALSE(key == NormalSolver::VertexKey({1.0f, 2.00001f, 3.0f}));
    EXPECT_FALSE(key == NormalSolver::VertexKey({1.0f, 2.0f, 3.00001f}));
}

// --- NormalSolver ------------------------------------------------------------------------------

// A unit cube of 8 shared corners and 12 triangles facing out, with no normals of its own. (The
// physics tests' room is wound the other way round by the mesh's rule: its "turned in" box is
// the one whose faces point out.)
std::shared_ptr<Mesh> WeldedCube() {
    return test::Room(0.5f, true);
}

struct CubeCase {
    const char* name;
    float angle;
    bool averaged;
};

class CubeSmoothingTest : public ::testing::TestWithParam<CubeCase> {};

// At 30 degrees the faces (at 90 to each other) keep their edges; at 100 every corner is shaded
// as the three faces round it together, the normal pointing straight out of the corner.
TEST_P(CubeSmoothingTest, EachCornerOfEachFaceGetsItsFacesNormalOrTheCornersAverage) {
    auto cube = WeldedCube();
    const auto oldPositions = cube->Vertices();
    const auto oldTriangles = cube->GetTriangles();

    NormalSolver::RecalculateNormals(*cube, GetParam().angle);

    ASSERT_EQ(cube->VertexCount(), 36);
    ASSERT_EQ(cube->Normals().size(), 36u);
    const auto triangles = cube->GetTriangles();
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        EXPECT_EQ(triangles[i], i) << "every corner has a vertex of its own";
        EXPECT_EQ(cube->Vertices()[i], oldPositions[oldTriangles[i]]) << "corner " << i;
    }
    // The faces round each corner, one normal per triangle there (a face split along the
    // corner's diagonal counts twice).
    std::map<std::tuple<float, float, float>, Vector3> aroundCorner;
    const auto place = [&](std::uint32_t i) {
        const Vector3& p = cube->Vertices()[i];
        return std::make_tuple(p.x, p.y, p.z);
    };
    for (std::uint32_t t = 0; t < 36; t += 3) {
        for (std::uint32_t corner = t; corner < t + 3; ++corner)
            aroundCorner[place(corner)] += FaceNormal(*cube, t, t + 1, t + 2);
    }
    for (std::uint32_t t = 0; t < 36; t += 3) {
        const Vector3 face = FaceNormal(*cube, t, t + 1, t + 2);
        for (std::uint32_t corner = t; corner < t + 3; ++corner) {
            const Vector3 expected =
                GetParam().averaged ? engine::Normalized(aroundCorner[place(corner)]) : face;
            ExpectNear(cube->Normals()[corner], expected, GetParam().name);
            if (GetParam().averaged) {
                // Out of the corner, between all three faces.
                EXPECT_GT(glm::dot(cube->Normals()[corner], glm::sign(cube->Vertices()[corner])), 1.5f);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Angles, CubeSmoothingTest,
                         ::testing::Values(CubeCase{"HardAt30", 30.0f, false},
                                           CubeCase{"AveragedAt100", 100.0f, true}),
                         [](const ::testing::TestParamInfo<CubeCase>& info) { return info.param.name; });

TEST(NormalSolverTest, TwoCoincidentTrianglesFacingApartKeepTheirOwnNormals) {
    Mesh mesh("leaf");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh.SetTriangles({0, 1, 2, 0, 2, 1});

    NormalSolver::RecalculateNormals(mesh, 179.0f);

    for (int corner = 0; corner < 3; ++corner) {
        ExpectNear(mesh.Normals()[corner], {0, 0, 1}, "front");
        ExpectNear(mesh.Normals()[corner + 3], {0, 0, -1}, "back");
    }
}

struct HingeCase {
    const char* name;
    float gap;  // how far the second leaf's hinge corners lie from the first's
    bool merged;
};

class HingeTest : public ::testing::TestWithParam<HingeCase> {};

// Two leaves meeting at 30 degrees along a hinge on the x axis, smoothed at 90: where the hinge
// corners count as one place they share the average of both leaves; apart, each keeps its own.
TEST_P(HingeTest, CornersLessThanHalfAGridStepApartCountAsOnePlace) {
    const float g = GetParam().gap;
    const float c = std::cos(glm::radians(60.0f)), s = std::sin(glm::radians(60.0f));
    Mesh mesh("hinge");
    mesh.SetVertices({{0, 0, 0},
                      {1, 0, 0},
                      {0, 0, -1},  // flat leaf, facing up
                      {g, 0, g},
                      {0, c, s},
                      {1 + g, 0, -g}});  // leaf tilted up, facing up and back
    mesh.SetTriangles({0, 1, 2, 3, 4, 5});
    const Vector3 flat = FaceNormal(mesh, 0, 1, 2);
    const Vector3 tilted = FaceNormal(mesh, 3, 4, 5);

    NormalSolver::RecalculateNormals(mesh, 90.0f);

    const Vector3 shared = engine::Normalized(flat + tilted);
    // Corners 0, 1 and 3, 5 are the hinge; 2 and 4 are the leaves' far tips.
    ExpectNear(mesh.Normals()[0], GetParam().merged ? shared : flat, GetParam().name);
    ExpectNear(mesh.Normals()[1], GetParam().merged ? shared : flat, GetParam().name);
    ExpectNear(mesh.Normals()[3], GetParam().merged ? shared : tilted, GetParam().name);
    ExpectNear(mesh.Normals()[5], GetParam().merged ? shared : tilted, GetParam().name);
    ExpectNear(mesh.Normals()[2], flat, GetParam().name);
    ExpectNear(mesh.Normals()[4], tilted, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Gaps, HingeTest,
                         ::testing::Values(HingeCase{"SameCorners", 0.0f, true},
                                           HingeCase{"UnderHalfAStep", 0.000002f, true},
                                           HingeCase{"TwoStepsApart", 0.00002f, false}),
                         [](const ::testing::TestParamInfo<HingeCase>& info) { return info.param.name; });

// Two sub-meshes sharing corners, with every vertex array filled: each corner's data goes with
// it to its new vertex, and each sub-mesh keeps its own triangles.
TEST(NormalSolverTest, UnweldingCarriesEveryVertexArrayAndKeepsTheSubMeshes) {
    Mesh mesh("two parts");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    mesh.SetUv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    mesh.SetUv2({{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.7f, 0.8f}});
    mesh.SetColors32({Color32{10, 20, 30, 40}, Color32{50, 60, 70, 80}, Color32{90, 100, 110, 120},
                      Color32{130, 140, 150, 160}});
    // Leaning normals, so the tangent step's use of them shows.
    const Vector3 leaning = engine::Normalized(Vector3(1, 0, 1));
    mesh.SetNormals(std::vector<Vector3>(4, leaning));
    mesh.SetTangents(std::vector<Vector4>(4, Vector4(0, 1, 0, -1)));
    mesh.SetSubMeshCount(2);
    const std::vector<std::uint32_t> first{0, 1, 2}, second{2, 1, 3, 1, 0, 3};
    mesh.SetTriangles(first, 0);
    mesh.SetTriangles(second, 1);
    const Mesh before = mesh;

    NormalSolver::RecalculateNormals(mesh, 60.0f);

    ASSERT_EQ(mesh.SubMeshCount(), 2);
    EXPECT_EQ(mesh.GetIndices(0), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(mesh.GetIndices(1), (std::vector<std::uint32_t>{3, 4, 5, 6, 7, 8}));
    std::vector<std::uint32_t> from = first;
    from.insert(from.end(), second.begin(), second.end());
    ASSERT_EQ(mesh.VertexCount(), 9);
    ASSERT_EQ(mesh.Uv2().size(), 9u);
    ASSERT_EQ(mesh.Colors32().size(), 9u);
    ASSERT_EQ(mesh.Tangents().size(), 9u);
    for (std::size_t i = 0; i < from.size(); ++i) {
        EXPECT_EQ(mesh.Vertices()[i], before.Vertices()[from[i]]) << i;
        EXPECT_EQ(mesh.Uv()[i], before.Uv()[from[i]]) << i;
        EXPECT_EQ(mesh.Uv2()[i], before.Uv2()[from[i]]) << i;
        EXPECT_EQ(mesh.Colors32()[i].r, before.Colors32()[from[i]].r) << i;
        EXPECT_EQ(mesh.Colors32()[i].a, before.Colors32()[from[i]].a) << i;
        // The uv runs along x; made square to the old (leaning) normal it leans back, which it
        // would not if the old normals were lost on the way.
        const Vector4& tangent = mesh.Tangents()[i];
        ExpectNear(Vector3(tangent), engine::Normalized(Vector3(1, 0, -1)), "tangent");
    }
}

TEST(NormalSolverTest, WithoutAUvLayoutTheTangentsGoAcrossAsTheyWere) {
    Mesh mesh("plain");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh.SetTangents({Vector4(1, 0, 0, 1), Vector4(0, 1, 0, -1), Vector4(0, 0, 1, 1)});
    mesh.SetTriangles({0, 1, 2, 2, 1, 0});

    NormalSolver::RecalculateNormals(mesh, 30.0f);

    ASSERT_EQ(mesh.Tangents().size(), 6u);
    EXPECT_EQ(mesh.Tangents()[1], Vector4(0, 1, 0, -1));
    EXPECT_EQ(mesh.Tangents()[3], Vector4(0, 0, 1, 1));
    EXPECT_EQ(mesh.Tangents()[5], Vector4(1, 0, 0, 1));
}

// --- SmoothNormals -----------------------------------------------------------------------------

TEST(SmoothNormalsCopyTest, CopiesEveryArraySubMeshAndTheBoundsAndRefusesAMissingMesh) {
    Mesh source("bed");
    source.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}});
    source.SetNormals(std::vector<Vector3>(4, Vector3(0, 0, 1)));
    source.SetTangents(std::vector<Vector4>(4, Vector4(1, 0, 0, -1)));
    source.SetUv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    source.SetUv2({{0, 1}, {1, 1}, {0, 0}, {1, 0}});
    source.SetColor(Color32{1, 2, 3, 4});
    source.SetSubMeshCount(2);
    source.SetTriangles({0, 1, 2}, 0);
    source.SetIndices({2, 3}, 1, engine::MeshTopology::Lines);
    source.RecalculateBounds();
    Mesh destination("old");
    destination.SetVertices(std::vector<Vector3>(9, Vector3(5.0f)));
    destination.SetSubMeshCount(3);

    SmoothNormals::CopyMesh(&source, &destination);

    EXPECT_EQ(destination.name, "bed");
    EXPECT_EQ(destination.Vertices(), source.Vertices());
    EXPECT_EQ(destination.Normals(), source.Normals());
    EXPECT_EQ(destination.Tangents(), source.Tangents());
    EXPECT_EQ(destination.Uv(), source.Uv());
    EXPECT_EQ(destination.Uv2(), source.Uv2());
    ASSERT_EQ(destination.Colors32().size(), 4u);
    EXPECT_EQ(destination.Colors32()[3].b, 3);
    ASSERT_EQ(destination.SubMeshCount(), 2);
    EXPECT_EQ(destination.GetIndices(0), source.GetIndices(0));
    EXPECT_EQ(destination.GetIndices(1), source.GetIndices(1));
    EXPECT_EQ(destination.GetTopology(1), engine::MeshTopology::Lines);
    EXPECT_EQ(destination.GetBounds().Max(), Vector3(1, 1, 1));

    for (const bool sourceMissing : {true, false}) {
        try {
            SmoothNormals::CopyMesh(sourceMissing ? nullptr : &source,
                                    sourceMissing ? &destination : nullptr);
            ADD_FAILURE() << "no error";
        } catch (const engine::ArgumentNullException& error) {
            EXPECT_EQ(error.ParamName(), sourceMissing ? "source" : "destination");
        }
    }
}

class SmoothNormalsTest : public test::EngineTest {
protected:
    // A model of two parts (the body and a child) and a second model elsewhere, all sharing one
    // cube, as the stage's pieces share their template's mesh.
    void SetUp() override {
        EngineTest::SetUp();
        cube = WeldedCube();
        cubeVersion = cube->Version();
        model = engine::GameObject::Create("model");
        body = model->AddComponent<engine::MeshFilter>(cube);
        auto* part = engine::GameObject::Create("part");
        part->GetTransform()->SetParent(model->GetTransform(), false);
        child = part->AddComponent<engine::MeshFilter>(cube);
        other = engine::GameObject::Create("other")->AddComponent<engine::MeshFilter>(cube);
    }

    // Where the averaged and the hard cube differ: a corner normal leaning out between the
    // three faces, not along one axis.
    static bool Averaged(const Mesh& mesh) {
        const Vector3 n = mesh.Normals().at(0);
        return std::abs(n.x) > 0.3f && std::abs(n.y) > 0.3f && std::abs(n.z) > 0.3f;
    }

    std::shared_ptr<Mesh> cube;
    std::uint64_t cubeVersion = 0;
    engine::GameObject* model = nullptr;
    engine::MeshFilter* body = nullptr;
    engine::MeshFilter* child = nullptr;
    engine::MeshFilter* other = nullptr;
};

TEST_F(SmoothNormalsTest, SmoothsCopiesOfTheModelsMeshesAndPutsTheOriginalsBackWhenDestroyed) {
    auto* smooth = model->AddComponent<SmoothNormals>();
    smooth->angle = 100.0f;
    RunFrames(2);

    for (engine::MeshFilter* filter : {body, child}) {
        ASSERT_NE(filter->sharedMesh, cube);
        EXPECT_EQ(filter->sharedMesh->VertexCount(), 36);
        EXPECT_TRUE(Averaged(*filter->sharedMesh));
    }
    EXPECT_NE(body->sharedMesh, child->sharedMesh);
    EXPECT_EQ(other->sharedMesh, cube) << "only the model's own filters";
    EXPECT_EQ(cube->Version(), cubeVersion) << "the shared mesh is never edited";
    EXPECT_EQ(cube->VertexCount(), 8);
    EXPECT_TRUE(cube->Normals().empty());

    engine::Destroy(smooth);
    RunFrames(1);

    EXPECT_EQ(body->sharedMesh, cube);
    EXPECT_EQ(child->sharedMesh, cube);
    EXPECT_EQ(cube->Version(), cubeVersion);
}

TEST_F(SmoothNormalsTest, SmoothsAgainWhenTheAngleChangesAndOnlyThen) {
    auto* smooth = model->AddComponent<SmoothNormals>();
    const Mesh& copy = *body->sharedMesh;
    // Every pass is an edit of the copy: its version tells how many there were.
    std::uint64_t version = copy.Version();
    int passes = 0;
    const auto runAndCount = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            RunFrames(1);
            if (copy.Version() != version) ++passes;
            version = copy.Version();
        }
    };

    runAndCount(5);
    EXPECT_EQ(passes, 0) << "made and smoothed at the same angle: nothing more to do";
    EXPECT_FALSE(Averaged(copy));

    smooth->angle = 100.0f;
    runAndCount(5);
    EXPECT_EQ(passes, 1);
    EXPECT_TRUE(Averaged(copy));

    smooth->angle = 30.0f;
    runAndCount(5);
    EXPECT_EQ(passes, 2);
    EXPECT_FALSE(Averaged(copy));
    EXPECT_EQ(copy.VertexCount(), 36) << "smoothing an unwelded mesh again keeps it as it is";
}

// --- ReverseMeshCollider -----------------------------------------------------------------------

class ReverseMeshColliderTest : public test::PhysicsFixture {};

// A closed box model with the box collider it was made with and a trigger over its floor: turned
// inside out, it holds a ball thrown about inside it; the solid box that would push the ball out
// is gone, and the trigger still hears the ball.
TEST_F(ReverseMeshColliderTest, AClosedBoxTurnedInsideOutKeepsABallInAndKeepsItsTrigger) {
    auto* room = Make("room", Vector3(0.0f));
    room->AddComponent<engine::MeshFilter>(test::Room(3.0f, true));
    AddBox(room, Vector3(6.0f));
    auto* trigger = AddBox(room, Vector3(6.0f, 1.0f, 6.0f), true);
    trigger->SetCenter({0.0f, -2.5f, 0.0f});
    test::ContactProbe* probe = Probe(room);
    room->AddComponent<ReverseMeshCollider>();
    auto* ball = Make("ball", Vector3(0.0f));
    AddSphere(ball, 0.5f);
    AddBody(ball, false, true)->SetVelocity({20.0f, 5.0f, -12.0f});

    RunSteps(150);

    const Vector3 at = ball->GetTransform()->Position();
    for (int axis = 0; axis < 3; ++axis) EXPECT_LT(std::abs(at[axis]), 3.0f - 0.45f) << "axis " << axis;
    EXPECT_LT(at.y, -2.0f) << "it came to rest on the floor";
    const auto colliders = room->GetComponents<engine::Collider>();
    ASSERT_EQ(colliders.size(), 2u);
    EXPECT_EQ(colliders[0], trigger);
    EXPECT_NE(dynamic_cast<engine::MeshCollider*>(colliders[1]), nullptr);
    ASSERT_FALSE(probe->heard.empty());
    EXPECT_EQ(probe->heard.front(), "Enter(ball)");
}

// Three triangles in sub-mesh 0 and one in sub-mesh 1: each list is reversed on its own, so no
// triangle changes sub-mesh (and material), and every one faces the other way.
TEST_F(ReverseMeshColliderTest, EachSubMeshIsTurnedOnItsOwnOnACopyOfTheMesh) {
    auto shared = std::make_shared<Mesh>("two parts");
    shared->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 0}, {2, 0, 1}});
    shared->SetSubMeshCount(2);
    const std::vector<std::uint32_t> first{0, 2, 1, 1, 2, 3, 1, 3, 4}, second{4, 3, 5};
    shared->SetTriangles(first, 0);
    shared->SetTriangles(second, 1);
    auto* object = Make("object", Vector3(0.0f));
    auto* filter = object->AddComponent<engine::MeshFilter>(shared);
    object->AddComponent<ReverseMeshCollider>();

    RunSteps(1);

    const Mesh& inverted = *filter->sharedMesh;
    ASSERT_NE(filter->sharedMesh, shared);
    EXPECT_EQ(inverted.GetIndices(0), std::vector<std::uint32_t>(first.rbegin(), first.rend()));
    EXPECT_EQ(inverted.GetIndices(1), std::vector<std::uint32_t>(second.rbegin(), second.rend()));
    for (std::uint32_t t = 0; t < 4; ++t) {
        const auto& indices = inverted.GetIndices(t < 3 ? 0 : 1);
        const std::size_t at = (t < 3 ? t : 0) * 3;
        EXPECT_LT(FaceNormal(inverted, indices[at], indices[at + 1], indices[at + 2]).y, -0.99f) << t;
    }
    EXPECT_EQ(shared->GetIndices(0), first) << "the shared mesh is left as it was";
    auto* collider = object->GetComponent<engine::MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->SharedMesh(), filter->sharedMesh);
}

}  // namespace
