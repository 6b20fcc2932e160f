#include "game/effects/NormalSolver.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

constexpr float kPi = 3.14159265358979f;

// To the nearest integer, an exact half to the even neighbour, whatever the rounding mode.
std::int64_t RoundHalfToEven(double value) {
    const double below = std::floor(value);
    const double rest = value - below;
    if (rest > 0.5) return static_cast<std::int64_t>(below) + 1;
    if (rest < 0.5) return static_cast<std::int64_t>(below);
    const auto even = static_cast<std::int64_t>(below);
    return even % 2 == 0 ? even : even + 1;
}

// The values of `source` at `order`, or none when `source` has none.
template <class T>
std::vector<T> Gather(const std::vector<T>& source, const std::vector<std::uint32_t>& order) {
    std::vector<T> out;
    if (source.empty()) return out;
    out.reserve(order.size());
    for (std::uint32_t index : order) out.push_back(source[index]);
    return out;
}

}  // namespace

NormalSolver::VertexKey::VertexKey(const Vector3& position)
    : _x(RoundHalfToEven(static_cast<double>(position.x) * Tolerance)),
      _y(RoundHalfToEven(static_cast<double>(position.y) * Tolerance)),
      _z(RoundHalfToEven(static_cast<double>(position.z) * Tolerance)) {}

std::uint32_t NormalSolver::VertexKey::Hash() const {
    // Unsigned arithmetic wraps exactly as the signed 64-bit sum would, without the overflow.
    std::uint64_t hash = static_cast<std::uint64_t>(FNV32Init);
    for (std::int64_t value : {_x, _y, _z}) {
        hash ^= static_cast<std::uint64_t>(value);
        hash *= static_cast<std::uint64_t>(FNV32Prime);
    }
    return static_cast<std::uint32_t>(hash) ^ static_cast<std::uint32_t>(hash >> 32);
}

void NormalSolver::Unweld(engine::Mesh& mesh) {
    // Which old vertex every new one copies: the corners of each sub-mesh in turn.
    std::vector<std::uint32_t> order;
    order.reserve(mesh.IndexCount());
    std::vector<std::vector<std::uint32_t>> indices(static_cast<std::size_t>(mesh.SubMeshCount()));
    std::vector<engine::MeshTopology> topologies;
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& old = mesh.GetIndices(s);
        topologies.push_back(mesh.GetTopology(s));
        for (std::uint32_t index : old) {
            indices[static_cast<std::size_t>(s)].push_back(static_cast<std::uint32_t>(order.size()));
            order.push_back(index);
        }
    }
    // Every array goes across, not only the positions and the first uv: the mesh drops the rest
    // when the vertex count changes, and a model would lose its second uv, colours and tangents.
    // The old normals go across too, for the tangent step to lean on.
    auto positions = Gather(mesh.Vertices(), order);
    auto normals = Gather(mesh.Normals(), order);
    auto tangents = Gather(mesh.Tangents(), order);
    auto uv = Gather(mesh.Uv(), order);
    auto uv2 = Gather(mesh.Uv2(), order);
    auto colors = Gather(mesh.Colors32(), order);

    // The old index lists go first: a mesh with unused vertices may come out with fewer.
    for (int s = 0; s < mesh.SubMeshCount(); ++s)
        mesh.SetIndices({}, s, topologies[static_cast<std::size_t>(s)]);
    mesh.SetVertices(std::move(positions));
    mesh.SetUv(std::move(uv));
    mesh.SetUv2(std::move(uv2));
    mesh.SetColors32(std::move(colors));
    mesh.SetNormals(std::move(normals));
    mesh.SetTangents(std::move(tangents));
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        mesh.SetIndices(std::move(indices[static_cast<std::size_t>(s)]), s,
                        topologies[static_cast<std::size_t>(s)]);
    }
}

void NormalSolver::RecalculateTangents(engine::Mesh& mesh) {
    // Without a uv layout there is no direction to follow: the tangents carried across stay.
    if (mesh.Uv().empty()) return;
    const auto triangles = mesh.GetTriangles();
    const auto& positions = mesh.Vertices();
    const auto& uv = mesh.Uv();
    const auto& normals = mesh.Normals();
    const std::size_t count = positions.size();
    std::vector<Vector3> tan1(count, Vector3(0.0f));
    std::vector<Vector3> tan2(count, Vector3(0.0f));
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const std::uint32_t i1 = triangles[t], i2 = triangles[t + 1], i3 = triangles[t + 2];
        const Vector3 e1 = positions[i2] - positions[i1];
        const Vector3 e2 = positions[i3] - positions[i1];
        const float s1 = uv[i2].x - uv[i1].x, s2 = uv[i3].x - uv[i1].x;
        const float t1 = uv[i2].y - uv[i1].y, t2 = uv[i3].y - uv[i1].y;
        const float denominator = s1 * t2 - s2 * t1;
        const float r = denominator == 0.0f ? 0.0f : 1.0f / denominator;
        const Vector3 sDir = (e1 * t2 - e2 * t1) * r;
        const Vector3 tDir = (e2 * s1 - e1 * s2) * r;
        for (std::uint32_t i : {i1, i2, i3}) {
            tan1[i] += sDir;
            tan2[i] += tDir;
        }
    }
    std::vector<Vector4> tangents(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 n = engine::Normalized(normals.empty() ? Vector3(0.0f) : normals[i]);
        const Vector3 t = engine::Normalized(tan1[i] - n * glm::dot(n, tan1[i]));
        const float w = glm::dot(glm::cross(n, t), tan2[i]) < 0.0f ? -1.0f : 1.0f;
        tangents[i] = Vector4(t, w);
    }
    mesh.SetTangents(std::move(tangents));
}

void NormalSolver::RecalculateNormals(engine::Mesh& mesh, float angle) {
    Unweld(mesh);
    RecalculateTangents(mesh);

    const float cosineThreshold = std::cos(angle * kPi / 180.0f);
    const auto& positions = mesh.Vertices();
    std::vector<Vector3> normals(positions.size(), Vector3(0.0f));
    std::vector<std::vector<Vector3>> triangleNormals(static_cast<std::size_t>(mesh.SubMeshCount()));
    std::unordered_map<VertexKey, std::vector<VertexEntry>, VertexKeyHash> corners(positions.size());

    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        // Lines have no faces to shade: they keep the normals carried across.
        if (mesh.GetTopology(s) != engine::MeshTopology::Triangles) continue;
        const auto& indices = mesh.GetIndices(s);
        auto& faces = triangleNormals[static_cast<std::size_t>(s)];
        faces.reserve(indices.size() / 3);
        for (std::size_t c = 0; c + 2 < indices.size(); c += 3) {
            const std::uint32_t i1 = indices[c], i2 = indices[c + 1], i3 = indices[c + 2];
            Vector3 n = glm::cross(positions[i2] - positions[i1], positions[i3] - positions[i1]);
            const float length = glm::length(n);
            if (length > 0.0f) n /= length;  // a degenerate triangle keeps the zero vector
            const auto triangle = static_cast<std::int32_t>(faces.size());
            faces.push_back(n);
            for (std::uint32_t corner : {i1, i2, i3}) {
                auto [entry, added] = corners.try_emplace(VertexKey(positions[corner]));
                if (added) entry->second.reserve(4);
                entry->second.push_back({s, triangle, static_cast<std::int32_t>(corner)});
            }
        }
    }

    const auto faceOf = [&](const VertexEntry& entry) -> const Vector3& {
        return triangleNormals[static_cast<std::size_t>(entry.MeshIndex)]
                              [static_cast<std::size_t>(entry.TriangleIndex)];
    };
    for (const auto& [key, entries] : corners) {
        for (const VertexEntry& lhs : entries) {
            const Vector3& own = faceOf(lhs);
            Vector3 sum(0.0f);
            for (const VertexEntry& rhs : entries) {
                const Vector3& other = faceOf(rhs);
                if (rhs.VertexIndex == lhs.VertexIndex || glm::dot(own, other) >= cosineThreshold)
                    sum += other;
            }
            normals[static_cast<std::size_t>(lhs.VertexIndex)] = engine::Normalized(sum);
        }
    }
    // Vertices of line sub-meshes keep what they carried.
    const auto& carried = mesh.Normals();
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        if (mesh.GetTopology(s) == engine::MeshTopology::Triangles || carried.empty()) continue;
        for (std::uint32_t index : mesh.GetIndices(s)) normals[index] = carried[index];
    }
    mesh.SetNormals(std::move(normals));
}
