#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// Which mesh an object shows (a MeshRenderer on the same object draws it) and a mesh collider
// may use.
class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : sharedMesh(std::move(mesh)) {}

    // The mesh as shared with every other object that uses it.
    std::shared_ptr<Mesh> sharedMesh;

    // This object's own copy of the mesh, made (as "name (Instance)") on the first call and put
    // in sharedMesh, so edits reach this object only. Later calls give the same copy until
    // sharedMesh is replaced. With no mesh, a new empty one.
    std::shared_ptr<Mesh> GetMesh();
    // Same as assigning sharedMesh.
    void SetMesh(std::shared_ptr<Mesh> mesh) { sharedMesh = std::move(mesh); }

private:
    std::weak_ptr<Mesh> _ownCopy;
};

}  // namespace engine
