// Mesh data: exact copies, the checks of the setters, bounds, normals, tangents and the change
// stamps a drawer uploads by.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/Errors.h"
#include "engine/render/Mesh.h"

namespace {

using engine::Color32;
using engine::Mesh;
using engine::MeshTopology;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A wedge with every array set to values that differ per vertex, two triangle sub-meshes and a
// line sub-mesh: a copy that drops or mixes up anything shows.
Mesh MakeFullMesh() {
    Mesh mesh("wedge");
    // Positions go in first, because the other per-vertex arrays are checked against the vertex
    // count, here 5, and indices must point at existing vertices.
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}});
    mesh.SetNormals({{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.6f, 0.8f, 0}});
    mesh.SetTangents({{1, 0, 0, 1}, {0, 1, 0, -1}, {0, 0, 1, 1}, {1, 0, 0, -1}, {0, 1, 0, 1}});
    mesh.SetUv({{0, 0}, {1, 0}, {0, 1}, {0.5f, 0.5f}, {1, 1}});
    mesh.SetUv2({{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.7f, 0.8f}, {0.9f, 1.0f}});
    mesh.SetColors32({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {1, 2, 3, 4}, {9, 8, 7, 6}});
    // The count must be raised before sub-meshes 1 and 2 are filled, since setting indices on a
    // sub-mesh that does not exist throws.
    mesh.SetSubMeshCount(3);
    mesh.SetTriangles({0, 2, 1, 0, 1, 3}, 0);
    mesh.SetTriangles({1, 2, 4}, 1);
    // Lines take indices in pairs: 0-4 and 3-4.
    mesh.SetIndices({0, 4, 3, 4}, 2, MeshTopology::Lines);
    // Bounds are not kept up to date by the setters. Without this call they would be empty in
    // every copy, and comparing them would prove nothing.
    mesh.RecalculateBounds();
    return mesh;
}

// Leaves out Version on purpose: equal content in two meshes still carries different stamps, which
// the callers check themselves.
void ExpectSameContent(const Mesh& a, const Mesh& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.Vertices(), b.Vertices());
    EXPECT_EQ(a.Normals(), b.Normals());
    EXPECT_EQ(a.Tangents(), b.Tangents());
    EXPECT_EQ(a.Uv(), b.Uv());
    EXPECT_EQ(a.Uv2(), b.Uv2());
    EXPECT_EQ(a.Colors32(), b.Colors32());
    // An ASSERT, so that the loop below does not ask b for a sub-mesh it lacks, which would throw
    // instead of reporting the difference.
    ASSERT_EQ(a.SubMeshCount(), b.SubMeshCount());
    for (int s = 0; s < a.SubMeshCount(); ++s) {
        EXPECT_EQ(a.GetIndices(s), b.GetIndices(s)) << "sub-mesh " << s;
        EXPECT_EQ(a.GetTopology(s), b.GetTopology(s)) << "sub-mesh " << s;
    }
    EXPECT_EQ(a.GetBounds(), b.GetBounds());
}

TEST(Mesh, CopyAndAssignmentKeepEveryArrayAndSubMesh) {
    const Mesh source = MakeFullMesh();

    const Mesh constructed(source);
    ExpectSameContent(constructed, source);

    Mesh assigned("something else");
    // The target starts with a name, a vertex and a sub-mesh layout of its own, so the assignment
    // has to replace old content and not merely fill an empty mesh.
    assigned.SetVertices({{5, 5, 5}});
    assigned = source;
    ExpectSameContent(assigned, source);

    EXPECT_NE(constructed.Version(), source.Version()) << "a copy is uploaded on its own";
    EXPECT_NE(assigned.Version(), source.Version());
}

TEST(Mesh, ACopyIsDeep) {
    const Mesh source = MakeFullMesh();
    Mesh copy(source);
    // Both edits keep the mesh valid: the indices stay below 5 and there are five uvs. The source
    // would show them if the two meshes shared storage.
    copy.SetTriangles({4, 3, 2}, 1);
    copy.SetUv({{9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}});
    EXPECT_THAT(source.GetIndices(1), ElementsAre(1, 2, 4));
    EXPECT_EQ(source.Uv()[0], Vector2(0, 0));
}

// One bad call, run on a fresh full mesh. The message of the error it raises must contain
// namedInMessage.
struct RejectCase {
    const char* what;
    std::function<void(Mesh&)> action;
    const char* namedInMessage;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter;
// without it a failing case would be shown as raw bytes.
void PrintTo(const RejectCase& c, std::ostream* os) {
    *os << c.what;
}

class MeshRejects : public ::testing::TestWithParam<RejectCase> {};

TEST_P(MeshRejects, BadInputWithAnErrorNamingTheArrayAndLeavesTheMeshAsItWas) {
    Mesh mesh = MakeFullMesh();
    // The reference copy is taken before the bad call, so a setter that writes first and checks
    // afterwards is caught. The stamp must stay too, or a refused edit would cause a needless
    // upload.
    const Mesh before(mesh);
    const auto version = mesh.Version();
    try {
        GetParam().action(mesh);
        // FAIL returns from the test and does not throw, so the catch below cannot swallow it. An
        // exception of another type is not caught here and fails the test as well.
        FAIL() << "no exception";
    } catch (const engine::MisuseError& error) {
        EXPECT_THAT(error.what(), HasSubstr(GetParam().namedInMessage));
    }
    ExpectSameContent(mesh, before);
    EXPECT_EQ(mesh.Version(), version);
}

INSTANTIATE_TEST_SUITE_P(
    Mesh, MeshRejects,
    ::testing::Values(
        RejectCase{"normals too short",
                   [](Mesh& m) {
                       m.SetNormals({{0, 1, 0}});
                   },
                   "normals"},
        RejectCase{"tangents too long",
                   [](Mesh& m) { m.SetTangents(std::vector<Vector4>(6, Vector4(1, 0, 0, 1))); }, "tangents"},
        RejectCase{"uv too short",
                   [](Mesh& m) {
                       m.SetUv({{0, 0}, {1, 1}});
                   },
                   "uv"},
        RejectCase{"uv2 too short",
                   [](Mesh& m) {
                       m.SetUv2({{0, 0}});
                   },
                   "uv2"},
        RejectCase{"colours too long", [](Mesh& m) { m.SetColors32(std::vector<Color32>(9)); }, "colors"},
        RejectCase{"index past the vertices",
                   [](Mesh& m) {
                       // With five vertices the highest valid index is 4, so 5 is the nearest bad
                       // one.
                       m.SetTriangles({0, 1, 5}, 0);
                   },
                   "indices"},
        RejectCase{"broken triangle",
                   [](Mesh& m) {
                       m.SetTriangles({0, 1}, 1);
                   },
                   "indices"},
        RejectCase{"broken line",
                   [](Mesh& m) {
                       // Three indices leave half a line over. The topology decides the divisor:
                       // the same three would be one whole triangle.
                       m.SetIndices({0, 1, 2}, 2, MeshTopology::Lines);
                   },
                   "indices"},
        RejectCase{"fewer vertices than the triangles use",
                   [](Mesh& m) {
                       // A changed vertex count drops the other per-vertex arrays but keeps the
                       // indices. These go up to 4, so shrinking to two vertices would leave them
                       // pointing past the end, and the call is refused. Call Clear first to load
                       // a smaller mesh.
                       m.SetVertices({{0, 0, 0}, {1, 0, 0}});
                   },
                   "vertices"}));

TEST(Mesh, ASubMeshThatDoesNotExistIsAnOutOfRangeErrorNamingIt) {
    Mesh mesh = MakeFullMesh();
    // The mesh has sub-meshes 0 to 2, so -1 and 3 are the nearest invalid values on either side.
    for (int subMesh : {-1, 3}) {
        try {
            mesh.GetIndices(subMesh);
            FAIL() << subMesh;
        } catch (const engine::ArgumentOutOfRangeException& error) {
            EXPECT_EQ(error.ParamName(), "subMesh");
        }
        EXPECT_THROW(mesh.SetTriangles({0, 1, 2}, subMesh), engine::ArgumentOutOfRangeException);
    }
}

TEST(Mesh, NewPositionsOfAnotherCountDropTheOtherArraysButTheSameCountKeepsThem) {
    Mesh mesh = MakeFullMesh();
    // This is a copy of the positions, because auto drops the reference, so it can be changed and
    // handed back in.
    auto moved = mesh.Vertices();
    for (auto& v : moved) v += Vector3(0, 1, 0);
    mesh.SetVertices(moved);
    EXPECT_EQ(mesh.Normals().size(), 5u);
    EXPECT_EQ(mesh.Colors32().size(), 5u);

    // With a sixth position the old normals, uvs and colours no longer match one to one, so they
    // are dropped rather than kept at the wrong length.
    moved.push_back({2, 2, 2});
    mesh.SetVertices(moved);
    EXPECT_EQ(mesh.VertexCount(), 6);
    EXPECT_TRUE(mesh.Normals().empty());
    EXPECT_TRUE(mesh.Tangents().empty());
    EXPECT_TRUE(mesh.Uv().empty());
    EXPECT_TRUE(mesh.Uv2().empty());
    EXPECT_TRUE(mesh.Colors32().empty());
    EXPECT_THAT(mesh.GetIndices(1), ElementsAre(1, 2, 4)) << "indices still in range stay";
}

TEST(Mesh, ClearLeavesOneEmptySubMeshAndAcceptsAnySmallerMesh) {
    Mesh mesh = MakeFullMesh();
    mesh.Clear();
    EXPECT_EQ(mesh.VertexCount(), 0);
    EXPECT_EQ(mesh.SubMeshCount(), 1);
    EXPECT_TRUE(mesh.GetIndices(0).empty());
    EXPECT_TRUE(mesh.Normals().empty());
    EXPECT_EQ(mesh.GetBounds().Size(), Vector3(0.0f));
    // Three vertices would be refused if Clear had left the old indices, which reach vertex 4.
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh.SetTriangles({0, 1, 2});
    EXPECT_EQ(mesh.IndexCount(), 3u);
}

TEST(Mesh, GetTrianglesJoinsTheTriangleSubMeshesInOrderAndSkipsLines) {
    const Mesh mesh = MakeFullMesh();
    EXPECT_THAT(mesh.GetTriangles(), ElementsAre(0, 2, 1, 0, 1, 3, 1, 2, 4));
    // IndexCount includes the line sub-mesh that GetTriangles skips: 6 + 3 + 4 = 13.
    EXPECT_EQ(mesh.IndexCount(), 13u);
}

TEST(Mesh, BoundsHoldEveryVertex) {
    Mesh mesh;
    // Each axis has its smallest and largest value in different vertices, so no single vertex can
    // pass for a corner. The centre is halfway between them: x = (-1 + 3) / 2 = 1 and z = (-2 +
    // 0.5) / 2 = -0.75.
    mesh.SetVertices({{-1, 2, 0.5f}, {3, -4, 0.5f}, {0, 0, -2}});
    EXPECT_EQ(mesh.GetBounds().Size(), Vector3(0.0f)) << "only recalculated when asked";
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.GetBounds().Min(), Vector3(-1, -4, -2));
    EXPECT_EQ(mesh.GetBounds().Max(), Vector3(3, 2, 0.5f));
    EXPECT_EQ(mesh.GetBounds().center, Vector3(1, -1, -0.75f));
}

TEST(Mesh, RecalculatedNormalsFollowTheWindingWeighByAreaAndLeaveUnusedVerticesZero) {
    Mesh mesh;
    // A big triangle in the floor and a small one in a wall, sharing the vertex at the origin;
    // vertex 5 is used by nothing.
    mesh.SetVertices({{0, 0, 0}, {0, 0, 2}, {2, 0, 0}, {0, 0.1f, 0}, {0, 0, 0.1f}, {7, 7, 7}});
    // The raw cross product is twice the triangle's area long, which gives the weighting: the
    // floor adds (0, 4, 0) and the wall (0.01, 0, 0). At vertex 0 the sum normalises to about
    // (0.0025, 1, 0).
    mesh.SetTriangles({0, 1, 2, 0, 3, 4});
    mesh.RecalculateNormals();
    const auto& n = mesh.Normals();
    // Guards the indexing below, up to n[5].
    ASSERT_EQ(n.size(), 6u);
    EXPECT_NEAR(n[1].y, 1.0f, 1e-6f) << "floor faces up: cross(b - a, c - a)";
    EXPECT_NEAR(n[3].x, 1.0f, 1e-6f) << "wall faces +x";
    // The shared vertex leans towards the floor, whose area is 400 times the wall's.
    EXPECT_NEAR(glm::length(n[0]), 1.0f, 1e-6f);
    EXPECT_GT(n[0].y, 0.99f);
    EXPECT_GT(n[0].x, 0.0f);
    // Normalising a zero sum would divide by zero, so an unused vertex must come out as exact
    // zeros and not as NaN.
    EXPECT_EQ(n[5], Vector3(0.0f));
}

TEST(Mesh, TangentsRunAlongTheUAxisWithTheHandednessOfTheUvLayout) {
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // Both triangles are wound to face -z, in agreement with the normals set next.
    mesh.SetTriangles({0, 2, 1, 0, 3, 2});
    mesh.SetNormals(std::vector<Vector3>(4, Vector3(0, 0, -1)));
    // Tangents follow the direction in which u grows, so they cannot be worked out without uvs,
    // and the call refuses instead of inventing a direction.
    EXPECT_THROW(mesh.RecalculateTangents(), engine::MisuseError) << "no uv yet";
    mesh.SetUv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh.RecalculateTangents();
    for (const Vector4& t : mesh.Tangents()) {
        EXPECT_NEAR(t.x, 1.0f, 1e-6f);
        EXPECT_NEAR(t.y, 0.0f, 1e-6f);
        // Here cross(normal, tangent) = cross((0, 0, -1), (1, 0, 0)) = (0, -1, 0). Since v grows
        // along +y, w has to be -1 to turn that into the right bitangent.
        EXPECT_EQ(t.w, -1.0f) << "v runs along +y, against cross(normal, tangent)";
    }
    // Now u falls as x grows, so the tangent turns to -x. The cross product then points along +y,
    // the same way as v, and w becomes 1.
    mesh.SetUv({{1, 0}, {0, 0}, {0, 1}, {1, 1}});  // mirrored
    mesh.RecalculateTangents();
    EXPECT_NEAR(mesh.Tangents()[0].x, -1.0f, 1e-6f);
    EXPECT_EQ(mesh.Tangents()[0].w, 1.0f);
}

TEST(Mesh, EveryChangeGivesAStampNoOtherMeshOrStateHas) {
    Mesh mesh;
    Mesh other;
    // Seeded with the stamps of both meshes, so a new stamp may repeat neither an earlier state of
    // this mesh nor the other mesh's.
    std::set<std::uint64_t> seen{mesh.Version(), other.Version()};
    EXPECT_EQ(seen.size(), 2u);
    // The order matters: triangles need the vertices, normals need the triangles, and Clear comes
    // last because it empties the mesh.
    const std::function<void()> edits[] = {
        [&] {
            mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        },
        [&] {
            mesh.SetTriangles({0, 1, 2});
        },
        [&] { mesh.RecalculateNormals(); },
        [&] {
            mesh.SetUv({{0, 0}, {1, 0}, {0, 1}});
        },
        [&] {
            mesh.SetColor({1, 2, 3});
        },
        [&] { mesh.RecalculateBounds(); },
        [&] { mesh.SetSubMeshCount(2); },
        [&] { mesh.MarkModified(); },
        [&] { mesh.Clear(); },
    };
    for (const auto& edit : edits) {
        edit();
        // insert reports false in second when the value was already in the set, so this fails on
        // any repeated stamp.
        EXPECT_TRUE(seen.insert(mesh.Version()).second);
    }
    const auto version = mesh.Version();
    (void)mesh.GetTriangles();
    (void)mesh.Vertices();
    EXPECT_EQ(mesh.Version(), version) << "reading changes nothing";
}

// The low-detail stand-in a drawer may use in a mesh's place: kept by copies, let go by any edit
// (the stand-in no longer matches), never the mesh itself.
TEST(Mesh, ALowDetailStandInIsKeptByCopiesAndDroppedByEdits) {
    const auto standIn = std::make_shared<Mesh>(MakeFullMesh());
    const auto withStandIn = [&] {
        Mesh mesh = MakeFullMesh();
        mesh.SetLowDetail(standIn, 0.25f);
        return mesh;
    };
    Mesh mesh = withStandIn();
    EXPECT_EQ(mesh.LowDetail(), standIn.get());
    EXPECT_FLOAT_EQ(mesh.DetailSize(), 0.25f);
    const Mesh copy(mesh);
    EXPECT_EQ(copy.LowDetail(), standIn.get());
    Mesh assigned;
    assigned = mesh;
    EXPECT_EQ(assigned.LowDetail(), standIn.get());
    EXPECT_FLOAT_EQ(assigned.DetailSize(), 0.25f);

    const std::pair<const char*, std::function<void(Mesh&)>> edits[] = {
        {"positions", [](Mesh& m) { m.SetVertices(m.Vertices()); }},
        {"normals", [](Mesh& m) { m.RecalculateNormals(); }},
        {"colours", [](Mesh& m) { m.SetColor(Color32(1, 2, 3, 4)); }},
        {"indices",
         [](Mesh& m) {
             m.SetTriangles({0, 1, 2});
         }},
        {"clear", [](Mesh& m) { m.Clear(); }},
        {"marked", [](Mesh& m) { m.MarkModified(); }},
    };
    for (const auto& [what, edit] : edits) {
        Mesh edited = withStandIn();
        edit(edited);
        EXPECT_EQ(edited.LowDetail(), nullptr) << what;
        EXPECT_EQ(edited.DetailSize(), 0.0f) << what;
    }
}

TEST(Mesh, AMeshIsNoStandInForItself) {
    auto mesh = std::make_shared<Mesh>(MakeFullMesh());
    // A mesh holding a shared_ptr to itself would never be freed. The call is ignored without an
    // error, and the detail size stays 0 with it.
    mesh->SetLowDetail(mesh, 1.0f);
    EXPECT_EQ(mesh->LowDetail(), nullptr);
    EXPECT_EQ(mesh->DetailSize(), 0.0f);
}

}  // namespace
