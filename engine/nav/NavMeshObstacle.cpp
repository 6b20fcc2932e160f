#include "engine/nav/NavMeshObstacle.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

NavMeshObstacle::~NavMeshObstacle() {
    if (_system) _system->RemoveObstacle(this);
}

float NavMeshObstacle::CheckedValue(float value, const char* field) const {
    if (value >= 0.0f) return value;
    Log::Warning("nav", Describe() + ": " + field + " " + std::to_string(value) + " is below 0; 0 is used");
    return 0.0f;
}

void NavMeshObstacle::SetRadius(float radius) {
    _radius = CheckedValue(radius, "radius");
    if (_system) _system->ObstacleChanged(*this);
}

void NavMeshObstacle::SetHeight(float height) {
    _height = CheckedValue(height, "height");
    if (_system) _system->ObstacleChanged(*this);
}

void NavMeshObstacle::OnEnable() {
    NavMeshSystem::Get().AddObstacle(this);
}

void NavMeshObstacle::OnDisable() {
    if (_system) _system->RemoveObstacle(this);
}

}  // namespace engine
