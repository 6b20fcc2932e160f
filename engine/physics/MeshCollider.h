#pragma once

#include <cstdint>
#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

class Mesh;

// A fixed triangle mesh (floors, rooms, ramps) from an engine mesh: the triangles of every
// sub-mesh, scaled with the object. Both faces of a triangle are solid, so a mesh turned inside
// out holds things in as well as out. Concave meshes cannot move under physics: on a
// non-kinematic Rigidbody the mesh is left out of the body (with a warning) and stays a query
// and trigger shape only. The mesh is read again when it changes (its Version()).
class MeshCollider : public Collider {
public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

protected:
    std::unique_ptr<ColliderShape> BuildShape(const Vector3& lossyScale) const override;
    std::uint64_t ShapeSourceVersion() const override;
    bool SupportsDynamicBody() const override { return false; }

private:
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine
