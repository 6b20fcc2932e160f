#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

class NavMeshAgent;
class NavMeshSource;

// The navigation mesh and the crowd of agents walking on it, for one engine. Game code reaches it
// through NavMesh, NavMeshSource and NavMeshAgent; the first of them used on an engine adds it.
// Its turn in the frame is after Update: the crowd moves by the frame's game-time step and the
// agents' objects follow.
class NavMeshSystem final : public Subsystem {
public:
    NavMeshSystem();
    ~NavMeshSystem() override;

    // The running engine's navigation, added on first use.
    static NavMeshSystem& Get();
    // The running engine's navigation if it has one (none while no engine runs).
    static NavMeshSystem* Find();

    const NavMeshSettings& Settings() const { return _settings; }
    void SetSettings(const NavMeshSettings& settings);

    bool Build();
    bool Rebuild();
    bool IsBuilt() const;
    bool IsOutOfDate() const { return _outOfDate; }
    void MarkOutOfDate() { _outOfDate = true; }
    int PolygonCount() const;

    bool SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit);
    bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);

    // --- sources ---
    void AddSource(NavMeshSource* source);
    void RemoveSource(NavMeshSource* source);
    void SourceChanged(NavMeshSource* source);

    // --- agents ---
    void AddAgent(NavMeshAgent* agent);
    void RemoveAgent(NavMeshAgent* agent);
    bool SetDestination(NavMeshAgent& agent, const Vector3& target);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const Vector3& position);
    void SetStopped(NavMeshAgent& agent, bool stopped);
    Vector3 Velocity(const NavMeshAgent& agent) const;
    float RemainingDistance(const NavMeshAgent& agent) const;
    bool IsOnNavMesh(const NavMeshAgent& agent) const;

    void AfterUpdate() override;
    void OnSceneUnloaded(const std::string& name) override;

private:
    struct Impl;

    // Builds when there is no mesh or it is out of date; true when there is one.
    bool EnsureBuilt();
    void MakeCrowd(int capacity);
    void JoinCrowd(NavMeshAgent& agent, const Vector3& position);
    void LeaveCrowd(NavMeshAgent& agent);
    bool RequestPath(NavMeshAgent& agent, const Vector3& target);
    void PushParameters(NavMeshAgent& agent);
    void Halt(NavMeshAgent& agent);
    void FollowTransforms();
    void CheckArrivals();
    void MoveObjects(float deltaTime);

    NavMeshSettings _settings;
    bool _built = false;  // built (maybe to nothing) since the scene came
    bool _outOfDate = false;
    std::vector<NavMeshSource*> _sources;  // active and enabled, in the order they came on
    std::vector<NavMeshAgent*> _agents;    // enabled, in the order they came on
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
