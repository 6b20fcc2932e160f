/*
 * Registers a moving body with the navigation subsystem on enabling and removes it on disabling or
 * destruction. A new radius or height is stored before ObstacleChanged is called, so the subsystem
 * finds the new value in the component.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

NavMeshObstacle::~NavMeshObstacle() {
    if (_system) _system->RemoveObstacle(this);
}

void NavMeshObstacle::SetRadius(float radius) {
    _radius = NavMeshSystem::NonNegative(*this, radius, "radius");
    if (_system) _system->ObstacleChanged(*this);
}

void NavMeshObstacle::SetHeight(float height) {
    _height = NavMeshSystem::NonNegative(*this, height, "height");
    if (_system) _system->ObstacleChanged(*this);
}

void NavMeshObstacle::OnEnable() {
    NavMeshSystem::Get().AddObstacle(this);
}

void NavMeshObstacle::OnDisable() {
    if (_system) _system->RemoveObstacle(this);
}

}  // namespace engine
