/*
 * Passes agent requests on to the navigation subsystem while `_system` is set. Without it, the
 * calls fall back on the component's own fields or a neutral answer: zero velocity and distance,
 * false, or a logged warning for the two calls that need a mesh. OnEnable registers the agent, and
 * both OnDisable and the destructor take it out, each checking the pointer first.
 */
#include "engine/nav/NavMeshAgent.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

NavMeshAgent::~NavMeshAgent() {
    // OnDisable has taken the agent out of the crowd; this covers a subsystem that still holds
    // it for any other reason.
    if (_system) _system->RemoveAgent(this);
}

// Like the setters below, it stores what NonNegative returns, so a negative value ends up as 0 in
// the field.
void NavMeshAgent::SetSpeed(float speed) {
    _speed = NavMeshSystem::NonNegative(*this, speed, "speed");
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    _acceleration = NavMeshSystem::NonNegative(*this, acceleration, "acceleration");
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
    _angularSpeed = NavMeshSystem::NonNegative(*this, degreesPerSecond, "angularSpeed");
}

void NavMeshAgent::SetStoppingDistance(float distance) {
    _stoppingDistance = NavMeshSystem::NonNegative(*this, distance, "stoppingDistance");
}

void NavMeshAgent::SetRadius(float radius) {
    _radius = NavMeshSystem::NonNegative(*this, radius, "radius");
}

void NavMeshAgent::SetHeight(float height) {
    _height = NavMeshSystem::NonNegative(*this, height, "height");
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    if (_system) {
        _system->SetStopped(*this, stopped);
    } else {
        // No crowd slot to halt here, so only the flag changes.
        _isStopped = stopped;
    }
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!_system) {
        Log::Warning("nav", Describe() + ": SetDestination needs an active and enabled agent");
        return false;
    }
    return _system->SetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
    if (_system) {
        _system->ResetPath(*this);
    } else {
        // `_destination` keeps its old value; clearing `_hasPath` is enough for PathStatus() to
        // give PathInvalid and HasArrived() to give false.
        _hasPath = false;
        _arrived = false;
    }
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!_system) {
        Log::Warning("nav", Describe() + ": Warp needs an active and enabled agent");
        return false;
    }
    return _system->Warp(*this, position);
}

Vector3 NavMeshAgent::Velocity() const {
    return _system ? _system->Velocity(*this) : Vector3(0.0f);
}

float NavMeshAgent::RemainingDistance() const {
    return _system ? _system->RemainingDistance(*this) : 0.0f;
}

bool NavMeshAgent::IsOnNavMesh() const {
    return _system && _system->IsOnNavMesh(*this);
}

void NavMeshAgent::OnEnable() {
    NavMeshSystem::Get().AddAgent(this);
}

void NavMeshAgent::OnDisable() {
    if (_system) _system->RemoveAgent(this);
}

}  // namespace engine
