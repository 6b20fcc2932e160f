// The generated shapes the stage is built from: valid, closed where they should be, normals of
// unit length pointing out of the shape, the size asked for.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/Bounds.h"
#include "engine/render/PrimitiveMesh.h"

namespace {

using engine::Bounds;
using engine::Mesh;
using engine::PrimitiveMesh;
using engine::Vector2;
using engine::Vector3;

// How far a point lies from the surface the shape should have (0 when on it).
using SurfaceDistance = std::function<float(const Vector3&)>;

struct ShapeCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    Bounds bounds;
    bool closed;
    SurfaceDistance surface;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

float BoxDistance(const Vector3& p, const Vector3& half) {
    const Vector3 d = glm::abs(p) - half;
    return std::abs(std::max(d.x, std::max(d.y, d.z)));
}

// A rounded box is every point at `radius` from the box shrunk by `radius`.
SurfaceDistance RoundedBoxSurface(Vector3 half, float radius) {
    return [=](const Vector3& p) {
        const Vector3 core = half - Vector3(radius);
        return std::abs(glm::length(p - glm::clamp(p, -core, core)) - radius);
    };
}

SurfaceDistance CapsuleSurface(float radius, float height) {
    return [=](const Vector3& p) {
        const float straight = height * 0.5f - radius;
        const Vector3 axis(0, std::clamp(p.y, -straight, straight), 0);
        return std::abs(glm::length(p - axis) - radius);
    };
}

Bounds Around(const Vector3& size) {
    return Bounds(Vector3(0.0f), size);
}

const ShapeCase kShapes[] = {
    {"Cube",
     [] {
         return PrimitiveMesh::Cube({2, 1, 0.5f});
     },
     Around({2, 1, 0.5f}), true,
     [](const Vector3& p) {
         return BoxDistance(p, {1, 0.5f, 0.25f});
     }},
    {"RoundedBox",
     [] {
         return PrimitiveMesh::RoundedBox({2, 1, 0.6f}, 0.2f, 3);
     },
     Around({2, 1, 0.6f}), true, RoundedBoxSurface({1, 0.5f, 0.3f}, 0.2f)},
    // Rounding as big as the thinnest side leaves that side with no flat part at all.
    {"RoundedBoxAllRound",
     [] {
         return PrimitiveMesh::RoundedBox({1, 2, 1}, 5.0f, 2);
     },
     Around({1, 2, 1}), true, RoundedBoxSurface({0.5f, 1, 0.5f}, 0.5f)},
    // The rounded box's low-detail stand-in: every corner of its cuts lies on a face of the box.
    {"BevelledBox",
     [] {
         return PrimitiveMesh::BevelledBox({2, 1, 0.6f}, 0.2f);
     },
     Around({2, 1, 0.6f}), true,
     [](const Vector3& p) {
         return BoxDistance(p, {1, 0.5f, 0.3f});
     }},
    {"BevelledBoxAllRound",
     [] {
         return PrimitiveMesh::BevelledBox({1, 2, 1}, 5.0f);
     },
     Around({1, 2, 1}), true,
     [](const Vector3& p) {
         return BoxDistance(p, {0.5f, 1, 0.5f});
     }},
    {"Cylinder", [] { return PrimitiveMesh::Cylinder(0.5f, 2.0f, 12); }, Around({1, 2, 1}), true,
     [](const Vector3& p) {
         const float side = std::abs(std::hypot(p.x, p.z) - 0.5f);
         const float cap = std::abs(std::abs(p.y) - 1.0f);
         return std::hypot(p.x, p.z) < 0.5f - 1e-4f ? cap : std::min(side, cap);
     }},
    // Sides in fours and an even number of rings put vertices at the full width.
    {"Sphere", [] { return PrimitiveMesh::Sphere(0.75f, 12, 6); }, Around({1.5f, 1.5f, 1.5f}), true,
     [](const Vector3& p) { return std::abs(glm::length(p) - 0.75f); }},
    {"Capsule", [] { return PrimitiveMesh::Capsule(0.5f, 3.0f, 12, 3); }, Around({1, 3, 1}), true,
     CapsuleSurface(0.5f, 3.0f)},
    // Too short for its ends: it becomes a ball.
    {"CapsuleAsBall", [] { return PrimitiveMesh::Capsule(0.5f, 0.2f, 8, 2); }, Around({1, 1, 1}), true,
     CapsuleSurface(0.5f, 1.0f)},
    {"Plane",
     [] {
         return PrimitiveMesh::Plane({4, 2}, 3);
     },
     Around({4, 0, 2}), false, [](const Vector3& p) { return std::abs(p.y); }},
    {"Quad",
     [] {
         return PrimitiveMesh::Quad({1, 2});
     },
     Around({1, 2, 0}), false, [](const Vector3& p) { return std::abs(p.z); }},
    // Counts below what a shape needs are raised, sizes taken as their size.
    {"CylinderFromBadCounts", [] { return PrimitiveMesh::Cylinder(-1.0f, 1.0f, 0); },
     // A triangle: corners at 0, 120 and 240 degrees.
     Bounds({0.25f, 0, 0}, {1.5f, 1, std::sqrt(3.0f)}), true,
     [](const Vector3& p) {
         // Three sides: the side walls are flat, so only the caps and the rim are checked.
         return std::min(std::abs(std::abs(p.y) - 0.5f), std::abs(std::hypot(p.x, p.z) - 1.0f));
     }},
};

class PrimitiveShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShapes, IsAValidMeshWithEveryPerVertexArray) {
    const auto mesh = GetParam().make();
    const auto n = static_cast<std::size_t>(mesh->VertexCount());
    ASSERT_GT(n, 0u);
    EXPECT_EQ(mesh->Normals().size(), n);
    EXPECT_EQ(mesh->Uv().size(), n);
    EXPECT_EQ(mesh->Tangents().size(), n);
    EXPECT_EQ(mesh->SubMeshCount(), 1);
    const auto triangles = mesh->GetTriangles();
    ASSERT_FALSE(triangles.empty());
    EXPECT_EQ(triangles.size() % 3, 0u);
    for (std::uint32_t index : triangles) ASSERT_LT(index, n);
    for (const Vector2& uv : mesh->Uv()) {
        EXPECT_TRUE(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f) << uv.x << ", " << uv.y;
    }
}

TEST_P(PrimitiveShapes, VerticesLieOnTheShapeAndTheBoundsHoldThemExactly) {
    const auto mesh = GetParam().make();
    for (const Vector3& p : mesh->Vertices()) {
        EXPECT_NEAR(GetParam().surface(p), 0.0f, 1e-4f) << p.x << ", " << p.y << ", " << p.z;
    }
    const auto& bounds = mesh->GetBounds();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(bounds.Min()[axis], GetParam().bounds.Min()[axis], 1e-5f) << axis;
        EXPECT_NEAR(bounds.Max()[axis], GetParam().bounds.Max()[axis], 1e-5f) << axis;
    }
}

TEST_P(PrimitiveShapes, NormalsAreUnitLengthAndPointOutwardsLikeTheTriangles) {
    const auto mesh = GetParam().make();
    const auto& positions = mesh->Vertices();
    const auto& normals = mesh->Normals();
    for (std::size_t i = 0; i < normals.size(); ++i) {
        EXPECT_NEAR(glm::length(normals[i]), 1.0f, 1e-5f) << i;
        // Every shape here is convex around the origin; flat ones face +y or -z.
        if (GetParam().closed) {
            EXPECT_GT(glm::dot(normals[i], positions[i]), 0.0f) << i;
        }
    }
    const auto triangles = mesh->GetTriangles();
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        const Vector3& a = positions[triangles[t]];
        const Vector3 face = glm::cross(positions[triangles[t + 1]] - a, positions[triangles[t + 2]] - a);
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t / 3;
        for (int corner = 0; corner < 3; ++corner) {
            EXPECT_GT(glm::dot(face, normals[triangles[t + corner]]), 0.0f) << "triangle " << t / 3;
        }
        if (GetParam().closed) {
            EXPECT_GT(glm::dot(face, a), -1e-6f) << "faces outwards, triangle " << t / 3;
        }
    }
}

class ClosedPrimitiveShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ClosedPrimitiveShapes, HaveNoHoles) {
    const auto mesh = GetParam().make();
    // Weld vertices at the same place (seams repeat positions for their uv and normals), then
    // every edge must be walked once each way: no gaps, no flipped triangles, no T-joints.
    std::map<std::tuple<long, long, long>, int> welded;
    std::vector<int> id;
    for (const Vector3& p : mesh->Vertices()) {
        const auto key =
            std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
        id.push_back(welded.emplace(key, static_cast<int>(welded.size())).first->second);
    }
    std::map<std::pair<int, int>, int> directed;
    const auto triangles = mesh->GetTriangles();
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            const int from = id[triangles[t + k]];
            const int to = id[triangles[t + (k + 1) % 3]];
            ASSERT_NE(from, to) << "a triangle collapses when welded";
            ++directed[{from, to}];
        }
    }
    for (const auto& [edge, count] : directed) {
        EXPECT_EQ(count, 1) << "edge walked twice the same way";
        const auto back = directed.find({edge.second, edge.first});
        EXPECT_TRUE(back != directed.end() && back->second == 1) << "open edge";
    }
}

std::vector<ShapeCase> ClosedShapes() {
    std::vector<ShapeCase> closed;
    for (const ShapeCase& shape : kShapes) {
        if (shape.closed) closed.push_back(shape);
    }
    return closed;
}

std::string ShapeName(const ::testing::TestParamInfo<ShapeCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Render, PrimitiveShapes, ::testing::ValuesIn(kShapes), ShapeName);
INSTANTIATE_TEST_SUITE_P(Render, ClosedPrimitiveShapes, ::testing::ValuesIn(ClosedShapes()), ShapeName);

// From far away a rounded box is drawn as its bevelled box: the same size, far fewer triangles,
// the rounding's radius as the detail it leaves out.
TEST(PrimitiveMesh, RoundedBoxComesWithItsBevelledBoxAsLowDetail) {
    for (int segments : {1, 2, 4}) {
        const auto box = PrimitiveMesh::RoundedBox({1.4f, 0.4f, 2.1f}, 0.06f, segments);
        const Mesh* low = box->LowDetail();
        ASSERT_NE(low, nullptr) << segments;
        EXPECT_FLOAT_EQ(box->DetailSize(), 0.06f);
        EXPECT_EQ(low->GetTriangles().size(), 44u * 3u);
        EXPECT_LT(low->GetTriangles().size(), box->GetTriangles().size());
        EXPECT_EQ(low->SubMeshCount(), box->SubMeshCount());
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(low->GetBounds().Min()[axis], box->GetBounds().Min()[axis], 1e-6f);
            EXPECT_NEAR(low->GetBounds().Max()[axis], box->GetBounds().Max()[axis], 1e-6f);
        }
        EXPECT_EQ(low->LowDetail(), nullptr);
    }
    // The edge cuts are shaded with the rounding's middle normal, halfway round the edge; a corner
    // shares its corners with the three cuts round it.
    const auto low = PrimitiveMesh::BevelledBox({2, 1, 0.6f}, 0.2f);
    std::set<std::tuple<long, long, long>> normals;
    for (const Vector3& n : low->Normals()) {
        normals.insert({std::lround(n.x * 1000), std::lround(n.y * 1000), std::lround(n.z * 1000)});
    }
    EXPECT_EQ(normals.size(), 6u + 12u);
    EXPECT_EQ(low->VertexCount(), 6 * 4 + 12 * 4);
    // Faces and edge cuts touch the rounded box: each lies as far out as the rounding reaches
    // the same way (so the outline is where the rounded box's is).
    const Vector3 inner = Vector3(1, 0.5f, 0.3f) - Vector3(0.2f);
    const auto& p = low->Vertices();
    const auto triangles = low->GetTriangles();
    int touching = 0;
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        const Vector3& a = p[triangles[t]];
        const Vector3 n = glm::normalize(glm::cross(p[triangles[t + 1]] - a, p[triangles[t + 2]] - a));
        const int axes = (std::abs(n.x) > 1e-4f) + (std::abs(n.y) > 1e-4f) + (std::abs(n.z) > 1e-4f);
        if (axes == 3) continue;  // a corner
        EXPECT_NEAR(glm::dot(n, a), glm::dot(glm::abs(n), inner) + 0.2f, 1e-5f) << "triangle " << t / 3;
        ++touching;
    }
    EXPECT_EQ(touching, 2 * (6 + 12));
    EXPECT_EQ(normals.count({707, 707, 0}), 1u);
    EXPECT_EQ(normals.count({0, -707, 707}), 1u);
}

TEST(PrimitiveMesh, ABevelledBoxWithoutRoundingIsTheCube) {
    const auto box = PrimitiveMesh::BevelledBox({1, 2, 3}, 0.0f);
    const auto cube = PrimitiveMesh::Cube({1, 2, 3});
    EXPECT_EQ(box->Vertices(), cube->Vertices());
    EXPECT_EQ(box->GetTriangles(), cube->GetTriangles());
    EXPECT_EQ(PrimitiveMesh::RoundedBox({1, 2, 3}, 0.0f)->LowDetail(), nullptr);
}

TEST(PrimitiveMesh, RoundedBoxWithoutRoundingIsTheCube) {
    const auto box = PrimitiveMesh::RoundedBox({1, 2, 3}, 0.0f, 4);
    const auto cube = PrimitiveMesh::Cube({1, 2, 3});
    EXPECT_EQ(box->Vertices(), cube->Vertices());
    EXPECT_EQ(box->GetTriangles(), cube->GetTriangles());
}

TEST(PrimitiveMesh, FacesCarryTheWholeTextureTheRightWayRound) {
    // Seen from outside, u grows to the viewer's right and v upwards. The engine's world is
    // Y-up with +X right and +Z forward, so a viewer in front of the -z face (looking along +z)
    // has +x on the right; one above the plane (looking down, +z at the top) too.
    const auto quad = PrimitiveMesh::Quad({2, 2});
    for (std::size_t i = 0; i < quad->Vertices().size(); ++i) {
        EXPECT_EQ(quad->Uv()[i],
                  Vector2(quad->Vertices()[i].x > 0 ? 1 : 0, quad->Vertices()[i].y > 0 ? 1 : 0));
    }
    const auto plane = PrimitiveMesh::Plane({2, 2}, 1);
    for (std::size_t i = 0; i < plane->Vertices().size(); ++i) {
        EXPECT_EQ(plane->Uv()[i],
                  Vector2(plane->Vertices()[i].x > 0 ? 1 : 0, plane->Vertices()[i].z > 0 ? 1 : 0));
    }
}

}  // namespace
