/*
 * Finds the mesh, material and world box to draw with, asking the MeshFilter afresh on each call.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace engine {

const Mesh* MeshRenderer::DrawnMesh() const {
    const auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh.get() : nullptr;
}

std::shared_ptr<Material> MeshRenderer::MaterialForSubMesh(int subMesh) const {
    if (sharedMaterials.empty() || subMesh < 0) return nullptr;
    // With 2 materials, sub-mesh 5 gets slot 1; the empty check above keeps size() - 1 from
    // wrapping.
    const auto index = std::min(static_cast<std::size_t>(subMesh), sharedMaterials.size() - 1);
    return sharedMaterials[index];
}

Bounds MeshRenderer::WorldBounds() const {
    const Mesh* mesh = DrawnMesh();
    const Matrix4x4 toWorld = GetTransform()->LocalToWorldMatrix();
    // Column 3 is the translation, giving a zero-size box at the object's position.
    if (!mesh) return Bounds(Vector3(toWorld[3]), Vector3(0.0f));
    return mesh->GetBounds().Transformed(toWorld);
}

}  // namespace engine
