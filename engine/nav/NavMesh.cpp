/*
 * Offers the navigation mesh as static calls that forward to the NavMeshSystem returned by Get.
 * Nothing is cached here: settings, build state and query results all come from that system at the
 * time of the call.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavMeshSystem.h"

namespace engine {

// Returns the system's own reference, so it must not be held longer than the system lives.
const NavMeshSettings& NavMesh::Settings() {
    return NavMeshSystem::Get().Settings();
}

void NavMesh::SetSettings(const NavMeshSettings& settings) {
    NavMeshSystem::Get().SetSettings(settings);
}

bool NavMesh::Build() {
    return NavMeshSystem::Get().Build();
}

bool NavMesh::Rebuild() {
    return NavMeshSystem::Get().Rebuild();
}

bool NavMesh::IsBuilt() {
    return NavMeshSystem::Get().IsBuilt();
}

bool NavMesh::IsOutOfDate() {
    return NavMeshSystem::Get().IsOutOfDate();
}

void NavMesh::MarkOutOfDate() {
    NavMeshSystem::Get().MarkOutOfDate();
}

double NavMesh::LastBuildMilliseconds() {
    return NavMeshSystem::Get().LastBuildMilliseconds();
}

int NavMesh::PolygonCount() {
    return NavMeshSystem::Get().PolygonCount();
}

// The hit is passed straight through by reference.
bool NavMesh::SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit) {
    return NavMeshSystem::Get().SamplePosition(point, maxDistance, hit);
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
    return NavMeshSystem::Get().CalculatePath(from, to, path);
}

}  // namespace engine
