#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {
class Mesh;
}

// Smooth shading for low-poly models that keeps their hard edges: every triangle corner gets a
// vertex of its own, and each corner's normal is the average of the faces around its position
// that meet its own face at less than a threshold angle. Faces that meet more sharply keep a
// crease between them.
class NormalSolver {
public:
    // A position rounded to a grid of 1/Tolerance units, so that corners a rounding error
    // apart count as one place.
    struct VertexKey {
        static constexpr double Tolerance = 100000.0;
        static constexpr std::int64_t FNV32Init = 2166136261;
        static constexpr std::int64_t FNV32Prime = 16777619;

        std::int64_t _x = 0;
        std::int64_t _y = 0;
        std::int64_t _z = 0;

        VertexKey() = default;
        // Each coordinate times Tolerance, rounded to the nearest integer, halves to the even one.
        explicit VertexKey(const engine::Vector3& position);

        friend bool operator==(const VertexKey& a, const VertexKey& b) {
            return a._x == b._x && a._y == b._y && a._z == b._z;
        }
        // FNV-style over the three integers in 64-bit arithmetic, folded to 32 bits (low word
        // exclusive-or high word).
        std::uint32_t Hash() const;
    };

    struct VertexKeyHash {
        std::size_t operator()(const VertexKey& key) const { return key.Hash(); }
    };

    // One triangle corner at a position: which sub-mesh, which triangle of it, which vertex.
    struct VertexEntry {
        std::int32_t MeshIndex = 0;
        std::int32_t TriangleIndex = 0;
        std::int32_t VertexIndex = 0;
    };

    // Unwelds `mesh` (every index of every sub-mesh gets a vertex of its own, carrying all the
    // vertex's data with it), recomputes its tangents from the uv layout, then gives each corner
    // the normal averaged over the faces at its position that meet its own at less than `angle`
    // degrees. The positions, and so the bounds and the outline, do not change. Like any edit,
    // it lets go of the mesh's low-detail stand-in (Mesh::SetLowDetail): set it again to keep it.
    static void RecalculateNormals(engine::Mesh& mesh, float angle);

private:
    static void Unweld(engine::Mesh& mesh);
    static void RecalculateTangents(engine::Mesh& mesh);
};
