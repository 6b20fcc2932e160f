#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Mesh;
class MeshFilter;
}  // namespace engine

// Smooth shading with hard edges for the meshes of its object and its active children: at
// creation each filter's mesh is copied, the copy takes the mesh's place and is smoothed with
// NormalSolver at `angle` degrees. The meshes found are never changed (other objects share
// them); destroying the component puts them back. Changing `angle` smooths again on the next
// frame; otherwise nothing is done per frame.
class SmoothNormals : public engine::Component {
public:
    // Faces meeting at less than this many degrees share a smoothed normal.
    float angle = 60.0f;

    std::vector<engine::Ref<engine::MeshFilter>> mfs;
    std::vector<std::shared_ptr<engine::Mesh>> originalMeshes;

    // Makes `destination` an exact copy of `source`: name, vertex arrays, sub-meshes and their
    // index lists, bounds. ArgumentNullException naming "source" or "destination" for a missing
    // one.
    static void CopyMesh(const engine::Mesh* source, engine::Mesh* destination);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Smooth();

    // The copies made, one per filter: only these are ever smoothed.
    std::vector<std::shared_ptr<engine::Mesh>> _copies;
    float _lastAngle = 0.0f;
};
