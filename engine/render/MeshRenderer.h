#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

// Draws the mesh of the MeshFilter on the same object, sub-mesh i with material i.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

    // The filter's mesh, or none.
    const Mesh* DrawnMesh() const;
    // The material for a sub-mesh: slot i, or the last slot when there are fewer; none when
    // there are no materials.
    std::shared_ptr<Material> MaterialForSubMesh(int subMesh) const;

    Bounds WorldBounds() const override;
};

}  // namespace engine
