/*
 * Stores a source's shape and area and tells the navigation mesh system, which only marks its mesh
 * out of date; the geometry is read at a later build.
 */
#include "engine/nav/NavMeshSource.h"

#include <utility>

#include "engine/nav/NavMeshSystem.h"

namespace engine {

void NavMeshSource::SetBox(const Vector3& boxCenter, const Vector3& boxSize) {
    shape = Shape::Box;
    center = boxCenter;
    size = boxSize;
    // A disabled source can skip this, since AddSource marks the mesh out of date on enabling.
    if (IsActiveAndEnabled()) NavMeshSystem::Get().SourceChanged(this);
}

void NavMeshSource::SetMesh(std::vector<Vector3> meshVertices, std::vector<std::uint32_t> meshIndices) {
    shape = Shape::Mesh;
    vertices = std::move(meshVertices);
    indices = std::move(meshIndices);
    if (IsActiveAndEnabled()) NavMeshSystem::Get().SourceChanged(this);
}

void NavMeshSource::SetArea(Area newArea) {
    area = newArea;
    if (IsActiveAndEnabled()) NavMeshSystem::Get().SourceChanged(this);
}

void NavMeshSource::OnEnable() {
    NavMeshSystem::Get().AddSource(this);
}

void NavMeshSource::OnDisable() {
    // Find, unlike Get, creates nothing: without a system there is no list to leave.
    if (NavMeshSystem* system = NavMeshSystem::Find()) system->RemoveSource(this);
}

}  // namespace engine
