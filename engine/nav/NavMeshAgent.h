#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

class NavMeshSystem;

// Walks its object over the navigation mesh to a destination, steering around the other agents.
// Every frame, after Update, the crowd moves by the frame's game-time step (nothing moves while
// the time scale is 0) and the object's Transform is set to the agent's place on the mesh, turned
// towards where it walks.
//
// The agent joins the crowd when enabled, where its object stands (moved onto the mesh if it is
// within the search distance, else it stays off the mesh and does not move), and leaves it when
// disabled or destroyed; the destination is forgotten then. Setting the object's position from
// outside is a warp. Paths are found at once: PathPending() is always false.
class NavMeshAgent : public Component {
public:
    NavMeshAgent() = default;
    ~NavMeshAgent() override;

    // Sends the agent to the point of the mesh nearest to `target`. False, and the current path
    // kept, when no mesh lies within the search distance of it, or the agent is off the mesh. A
    // point that cannot be reached gives a partial path to the nearest place that can.
    bool SetDestination(const Vector3& target);
    // The destination as projected onto the mesh (the last one set, while HasPath()).
    Vector3 Destination() const { return _destination; }
    // Drops the destination; the agent stops where it is.
    void ResetPath();
    // Moves the agent to the mesh point nearest to `position` at once, keeping its destination.
    // False, and nothing moved, when no mesh is within the search distance.
    bool Warp(const Vector3& position);

    // Top speed (m/s), how quickly it gets there (m/s²), turning speed (degrees/s). Negative
    // values are bad data: logged, and 0 is used.
    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration);
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond);
    // The agent counts as arrived (and stands) this close to its destination; arrived agents
    // pushed farther than their radius off it walk back.
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance);
    // The body other agents keep clear of.
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    // Turn the object to face the way it walks (on by default).
    bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }

    // A stopped agent halts at once and keeps its path; clearing the flag walks on.
    bool IsStopped() const { return _isStopped; }
    void SetIsStopped(bool stopped);

    Vector3 Velocity() const;
    bool HasPath() const { return _hasPath; }
    bool PathPending() const { return false; }
    NavMeshPathStatus PathStatus() const { return _hasPath ? _pathStatus : NavMeshPathStatus::PathInvalid; }
    // Along the path from where the agent is to its end; 0 without a path.
    float RemainingDistance() const;
    // Standing within the stopping distance of the end of its path (of a partial path: the
    // nearest place to the destination that can be reached).
    bool HasArrived() const { return _hasPath && _arrived; }
    bool IsOnNavMesh() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshSystem;

    float _speed = 3.5f;
    float _acceleration = 8.0f;
    float _angularSpeed = 120.0f;
    float _stoppingDistance = 0.0f;
    float _radius = 0.5f;
    float _height = 2.0f;
    bool _updateRotation = true;
    bool _isStopped = false;

    // Kept by the navigation subsystem.
    NavMeshSystem* _system = nullptr;  // while enabled
    int _crowdIndex = -1;              // slot in the crowd; -1 while not in it
    bool _hasPath = false;
    bool _arrived = false;
    NavMeshPathStatus _pathStatus = NavMeshPathStatus::PathInvalid;
    Vector3 _destination{0.0f};
    Vector3 _lastPosition{0.0f};  // where the crowd last put the object
};

}  // namespace engine
