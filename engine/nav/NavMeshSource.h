#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Static scene geometry that the navigation mesh is built from: floor that agents walk on, or an
// obstacle that they walk around. Only sources that are active and enabled count; switching one
// on or off marks the mesh out of date, so revealing a floor or a wall is picked up at the next
// use of the mesh. The shape is read at build time, in its object's transform (position,
// rotation and scale).
class NavMeshSource : public Component {
public:
    enum class Area {
        // Surfaces no steeper than the mesh's slope limit can be walked on; walls block.
        Walkable,
        // Nothing on or inside it can be walked on, however low it is.
        Obstacle,
    };
    enum class Shape { Box, Mesh };

    Area area = Area::Walkable;
    Shape shape = Shape::Box;
    // Box, in the object's local space.
    Vector3 center{0.0f};
    Vector3 size{1.0f};
    // Mesh, in the object's local space: triangles as index triples into the vertices. A
    // triangle's front faces the side from which its corners run clockwise, like the renderer's
    // front faces; only upward-facing fronts of walkable meshes are floor.
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;

    // The setters below also mark the mesh out of date; after changing the fields directly or
    // moving the object, call NavMesh::Rebuild() (or MarkOutOfDate()).
    void SetBox(const Vector3& boxCenter, const Vector3& boxSize);
    void SetMesh(std::vector<Vector3> meshVertices, std::vector<std::uint32_t> meshIndices);
    void SetArea(Area newArea);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
