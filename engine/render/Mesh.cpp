#include "engine/render/Mesh.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Errors.h"

namespace engine {

// _version is not in this list, so its initialiser in the class draws a new stamp for the copy.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      _vertices(other._vertices),
      _normals(other._normals),
      _tangents(other._tangents),
      _uv(other._uv),
      _uv2(other._uv2),
      _colors(other._colors),
      _subMeshes(other._subMeshes),
      _bounds(other._bounds),
      _lowDetail(other._lowDetail),
      _detailSize(other._detailSize) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name = other.name;
    _vertices = other._vertices;
    _normals = other._normals;
    _tangents = other._tangents;
    _uv = other._uv;
    _uv2 = other._uv2;
    _colors = other._colors;
    _subMeshes = other._subMeshes;
    _bounds = other._bounds;
    Touch();
    _lowDetail = other._lowDetail;
    _detailSize = other._detailSize;
    return *this;
}

void Mesh::Touch() {
    _version = NextChangeStamp();
    _lowDetail.reset();
    _detailSize = 0.0f;
}

void Mesh::SetLowDetail(std::shared_ptr<const Mesh> mesh, float detailSize) {
    if (mesh.get() == this) mesh.reset();  // a mesh is no stand-in for itself
    _lowDetail = std::move(mesh);
    _detailSize = _lowDetail ? std::max(detailSize, 0.0f) : 0.0f;
}

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _tangents.clear();
    _uv.clear();
    _uv2.clear();
    _colors.clear();
    // One empty sub-mesh stays so that SetIndices with its default sub-mesh 0 works straight away.
    _subMeshes.assign(1, SubMesh{});
    _bounds = Bounds{};
    Touch();
}

template <class T>
void Mesh::CheckLength(const std::vector<T>& values, const char* array) const {
    // Empty passes because it means the mesh does not have that array.
    if (values.empty() || values.size() == _vertices.size()) return;
    Misuse(std::string(array) + ": " + std::to_string(values.size()) + " values for " +
           std::to_string(_vertices.size()) + " vertices" + (name.empty() ? "" : " of mesh '" + name + "'"));
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    // With an unchanged count the other arrays and the indices still fit, so moving vertices keeps
    // them; normals, tangents and bounds are then not updated for the new positions.
    if (vertices.size() != _vertices.size()) {
        // Runs before anything is cleared. Going from 8 vertices to 4 throws if a sub-mesh uses
        // vertex 5, while index 3 is still fine.
        for (std::size_t s = 0; s < _subMeshes.size(); ++s) {
            for (std::uint32_t index : _subMeshes[s].indices) {
                if (index < vertices.size()) continue;
                Misuse("vertices: sub-mesh " + std::to_string(s) + " still uses vertex " +
                       std::to_string(index) + ", past the new count " + std::to_string(vertices.size()) +
                       " (Clear the mesh first)");
            }
        }
        _normals.clear();
        _tangents.clear();
        _uv.clear();
        _uv2.clear();
        _colors.clear();
    }
    _vertices = std::move(vertices);
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    CheckLength(normals, "normals");
    _normals = std::move(normals);
    Touch();
}

void Mesh::SetTangents(std::vector<Vector4> tangents) {
    CheckLength(tangents, "tangents");
    _tangents = std::move(tangents);
    Touch();
}

void Mesh::SetUv(std::vector<Vector2> uv) {
    CheckLength(uv, "uv");
    _uv = std::move(uv);
    Touch();
}

void Mesh::SetUv2(std::vector<Vector2> uv2) {
    CheckLength(uv2, "uv2");
    _uv2 = std::move(uv2);
    Touch();
}

void Mesh::SetColors32(std::vector<Color32> colors) {
    CheckLength(colors, "colors");
    _colors = std::move(colors);
    Touch();
}

void Mesh::SetColor(const Color32& color) {
    // Fills for the current vertex count, so on a mesh without positions the array stays empty.
    _colors.assign(_vertices.size(), color);
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    // A negative count would turn into a huge size in the cast below.
    if (count < 0) throw ArgumentOutOfRangeException("count", "a mesh has 0 or more sub-meshes");
    _subMeshes.resize(static_cast<std::size_t>(count));
    Touch();
}

const Mesh::SubMesh& Mesh::SubMeshAt(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount()) {
        throw ArgumentOutOfRangeException("subMesh",
                                          std::to_string(subMesh) + " of " + std::to_string(SubMeshCount()));
    }
    return _subMeshes[static_cast<std::size_t>(subMesh)];
}

const std::vector<std::uint32_t>& Mesh::GetIndices(int subMesh) const {
    return SubMeshAt(subMesh).indices;
}

MeshTopology Mesh::GetTopology(int subMesh) const {
    return SubMeshAt(subMesh).topology;
}

void Mesh::SetIndices(std::vector<std::uint32_t> indices, int subMesh, MeshTopology topology) {
    // Called only for its range check; the returned reference is not needed.
    SubMeshAt(subMesh);
    const std::size_t corners = topology == MeshTopology::Triangles ? 3 : 2;
    if (indices.size() % corners != 0) {
        Misuse("indices: " + std::to_string(indices.size()) + " indices do not make whole " +
               (corners == 3 ? "triangles" : "lines"));
    }
    // Together with the check in SetVertices this keeps stored indices below the vertex count,
    // which the Recalculate methods rely on when they index without checking.
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < _vertices.size()) continue;
        Misuse("indices: index " + std::to_string(indices[i]) + " at " + std::to_string(i) + " of sub-mesh " +
               std::to_string(subMesh) + " is past the " + std::to_string(_vertices.size()) + " vertices");
    }
    SubMesh& target = _subMeshes[static_cast<std::size_t>(subMesh)];
    target.indices = std::move(indices);
    target.topology = topology;
    Touch();
}

std::vector<std::uint32_t> Mesh::GetTriangles() const {
    std::vector<std::uint32_t> out;
    // IndexCount includes line sub-meshes, so this may reserve more than the triangles need.
    out.reserve(IndexCount());
    for (const SubMesh& subMesh : _subMeshes) {
        if (subMesh.topology != MeshTopology::Triangles) continue;
        out.insert(out.end(), subMesh.indices.begin(), subMesh.indices.end());
    }
    return out;
}

std::size_t Mesh::IndexCount() const {
    std::size_t count = 0;
    for (const SubMesh& subMesh : _subMeshes) count += subMesh.indices.size();
    return count;
}

void Mesh::SetBounds(const Bounds& bounds) {
    _bounds = bounds;
    Touch();
}

void Mesh::RecalculateBounds() {
    Bounds bounds;
    if (!_vertices.empty()) {
        // Starting from a real vertex keeps the origin out of the box: x values 2 and 5 give 2 to
        // 5, not 0 to 5. Without vertices the default Bounds is stored.
        Vector3 min = _vertices.front();
        Vector3 max = min;
        for (const Vector3& v : _vertices) {
            min = glm::min(min, v);
            max = glm::max(max, v);
        }
        bounds.SetMinMax(min, max);
    }
    SetBounds(bounds);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(_vertices.size(), Vector3(0.0f));
    for (const SubMesh& subMesh : _subMeshes) {
        if (subMesh.topology != MeshTopology::Triangles) continue;
        const auto& idx = subMesh.indices;
        // Written as t + 2 < size because size - 2 would wrap around for an empty list.
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            const Vector3& a = _vertices[idx[t]];
            // The cross product's length is twice the triangle's area: big faces weigh more.
            const Vector3 face = glm::cross(_vertices[idx[t + 1]] - a, _vertices[idx[t + 2]] - a);
            normals[idx[t]] += face;
            normals[idx[t + 1]] += face;
            normals[idx[t + 2]] += face;
        }
    }
    for (Vector3& n : normals) n = Normalized(n);
    _normals = std::move(normals);
    Touch();
}

// Sums each triangle's u and v directions at its corners, then makes one tangent per vertex from
// the sums, so vertices shared by triangles get a blended result.
void Mesh::RecalculateTangents() {
    if (_normals.empty()) Misuse("RecalculateTangents needs normals on mesh '" + name + "'");
    if (_uv.empty()) Misuse("RecalculateTangents needs uv on mesh '" + name + "'");
    std::vector<Vector3> tan1(_vertices.size(), Vector3(0.0f));
    std::vector<Vector3> tan2(_vertices.size(), Vector3(0.0f));
    for (const SubMesh& subMesh : _subMeshes) {
        if (subMesh.topology != MeshTopology::Triangles) continue;
        const auto& idx = subMesh.indices;
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            const std::uint32_t i1 = idx[t], i2 = idx[t + 1], i3 = idx[t + 2];
            const Vector3 e1 = _vertices[i2] - _vertices[i1];
            const Vector3 e2 = _vertices[i3] - _vertices[i1];
            const Vector2 d1 = _uv[i2] - _uv[i1];
            const Vector2 d2 = _uv[i3] - _uv[i1];
            const float denominator = d1.x * d2.y - d2.x * d1.y;
            // A triangle whose uv corners coincide or lie on a line has no usable direction; a
            // factor of 0 makes it add nothing instead of dividing by zero.
            const float r = denominator == 0.0f ? 0.0f : 1.0f / denominator;
            // Solves e1 = d1.x * sDir + d1.y * tDir and the same for e2. With e1 (2,0,0), e2
            // (0,2,0), d1 (1,0) and d2 (0,1), the denominator is 1, sDir is (2,0,0) and tDir is
            // (0,2,0).
            const Vector3 sDir = (e1 * d2.y - e2 * d1.y) * r;
            const Vector3 tDir = (e2 * d1.x - e1 * d2.x) * r;
            for (std::uint32_t i : {i1, i2, i3}) {
                tan1[i] += sDir;
                tan2[i] += tDir;
            }
        }
    }
    std::vector<Vector4> tangents(_vertices.size());
    for (std::size_t i = 0; i < _vertices.size(); ++i) {
        const Vector3 n = Normalized(_normals[i]);
        // Removing the part along the normal leaves the tangent perpendicular to it.
        const Vector3 t = Normalized(tan1[i] - n * glm::dot(n, tan1[i]));
        // w records which way the v direction runs relative to cross(n, t): -1 where the uv is
        // mirrored, otherwise 1.
        const float w = glm::dot(glm::cross(n, t), tan2[i]) < 0.0f ? -1.0f : 1.0f;
        tangents[i] = Vector4(t, w);
    }
    _tangents = std::move(tangents);
    Touch();
}

}  // namespace engine
