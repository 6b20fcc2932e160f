#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/render/ChangeStamp.h"
#include "engine/render/Color.h"

namespace engine {

// What a sub-mesh's indices describe. The game's models are all triangle lists; lines are for
// debug shapes.
enum class MeshTopology { Triangles, Lines };

// Geometry shared between objects (held as std::shared_ptr<Mesh>): positions with optional
// per-vertex normals, tangents, two uv sets and colours, and one index list per sub-mesh (one
// material each). Every optional array is either empty or as long as the vertices; setters
// check that and throw MisuseError naming the array. Indices are 32-bit. A
// triangle (a, b, c) faces the way cross(b - a, c - a) points; RecalculateNormals and the
// primitive shapes hold to that, and the drawer culls the other side.
//
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}
    // An exact copy: every array, every sub-mesh, the bounds and the name. The copy has a
    // version of its own.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;

    // Removes all vertex data and sub-meshes (one empty sub-mesh remains).
    void Clear();

    int VertexCount() const { return static_cast<int>(_vertices.size()); }

    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<Vector3>& Normals() const { return _normals; }
    const std::vector<Vector4>& Tangents() const { return _tangents; }
    const std::vector<Vector2>& Uv() const { return _uv; }
    const std::vector<Vector2>& Uv2() const { return _uv2; }
    const std::vector<Color32>& Colors32() const { return _colors; }

    // Setting the positions to a different count empties the other arrays (they no longer
    // match), so set the positions first, then the rest. It throws if a sub-mesh still uses an
    // index past the new count: Clear() first when rebuilding a mesh smaller.
    void SetVertices(std::vector<Vector3> vertices);
    void SetNormals(std::vector<Vector3> normals);
    void SetTangents(std::vector<Vector4> tangents);
    void SetUv(std::vector<Vector2> uv);
    void SetUv2(std::vector<Vector2> uv2);
    void SetColors32(std::vector<Color32> colors);
    // One colour for every vertex.
    void SetColor(const Color32& color);

    int SubMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    // Grows with empty sub-meshes or drops the last ones.
    void SetSubMeshCount(int count);
    const std::vector<std::uint32_t>& GetIndices(int subMesh) const;
    MeshTopology GetTopology(int subMesh) const;
    // Throws MisuseError for an index past the vertices, or a triangle list whose
    // length is not a multiple of three; ArgumentOutOfRangeException("subMesh") for a
    // sub-mesh that does not exist.
    void SetIndices(std::vector<std::uint32_t> indices, int subMesh = 0,
                    MeshTopology topology = MeshTopology::Triangles);
    void SetTriangles(std::vector<std::uint32_t> triangles, int subMesh = 0) {
        SetIndices(std::move(triangles), subMesh, MeshTopology::Triangles);
    }
    // Every triangle sub-mesh's indices, concatenated in sub-mesh order.
    std::vector<std::uint32_t> GetTriangles() const;
    // Total index count over the sub-meshes.
    std::size_t IndexCount() const;

    // The box around the vertices; computed by RecalculateBounds (the setters do not move it,
    // so a caller that edits a mesh in steps computes it once at the end).
    const Bounds& GetBounds() const { return _bounds; }
    void SetBounds(const Bounds& bounds);
    void RecalculateBounds();
    // Per-vertex normals from the triangles around each vertex, weighted by their area. Vertices
    // that no triangle uses get a zero normal. Split vertices (hard edges) stay split.
    void RecalculateNormals();
    // Tangents for normal maps from the uv layout (needs normals and uv).
    void RecalculateTangents();

    // Changes on every edit and is never shared by two meshes or two states of one mesh, so a
    // drawer re-uploads exactly when it differs from what it sent.
    std::uint64_t Version() const { return _version; }
    // For callers that edit through a path the setters do not see.
    void MarkModified() { Touch(); }

    // A plainer stand-in for this mesh where its finest detail cannot be seen: the drawer draws
    // `mesh` in its place wherever `detailSize` (in this mesh's units, e.g. a rounded box's
    // radius) spans too few pixels on screen to show. None (the default) draws this mesh at
    // every size. Any later edit of this mesh lets go of it, since it no longer matches.
    void SetLowDetail(std::shared_ptr<const Mesh> mesh, float detailSize);
    const Mesh* LowDetail() const { return _lowDetail.get(); }
    float DetailSize() const { return _detailSize; }

private:
    struct SubMesh {
        std::vector<std::uint32_t> indices;
        MeshTopology topology = MeshTopology::Triangles;
    };

    template <class T>
    void CheckLength(const std::vector<T>& values, const char* array) const;
    const SubMesh& SubMeshAt(int subMesh) const;
    void Touch();

    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector4> _tangents;
    std::vector<Vector2> _uv;
    std::vector<Vector2> _uv2;
    std::vector<Color32> _colors;
    std::vector<SubMesh> _subMeshes{SubMesh{}};
    Bounds _bounds;
    std::shared_ptr<const Mesh> _lowDetail;
    float _detailSize = 0.0f;
    std::uint64_t _version = NextChangeStamp();
};

}  // namespace engine
