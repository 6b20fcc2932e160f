#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

class Component;
class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSource;

// The navigation mesh and the crowd of agents walking on it, for one engine. Game code reaches it
// through NavMesh, NavMeshSource and NavMeshAgent; the first of them used on an engine adds it.
// Its turn in the frame is after Update: the crowd moves by the frame's game-time step and the
// agents' objects follow. A mesh rebuilt off the frame takes over at the start of a frame, before
// anything else of the frame runs.
class NavMeshSystem final : public Subsystem {
public:
    static constexpr SubsystemSlot kSlot = SubsystemSlot::NavMesh;

    NavMeshSystem();
    ~NavMeshSystem() override;

    // `value` when it is not negative; else 0, with a warning naming the component and the
    // setting (the agents' and bodies' sizes and speeds come from scene data).
    static float NonNegative(const Component& owner, float value, const char* field);

    // The running engine's navigation, added on first use.
    static NavMeshSystem& Get();
    // The running engine's navigation if it has one (none while no engine runs).
    static NavMeshSystem* Find();

    const NavMeshSettings& Settings() const { return _settings; }
    void SetSettings(const NavMeshSettings& settings);

    bool Build();
    bool Rebuild();
    bool IsBuilt() const;
    bool IsOutOfDate() const { return _dirty || _pending; }
    void MarkOutOfDate() { _dirty = true; }
    // A rebuild is under way on the worker thread.
    bool IsRebuilding() const { return _pending != nullptr; }
    int PolygonCount() const;
    double LastBuildMilliseconds() const { return _lastBuildMilliseconds; }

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

    // --- bodies the agents steer around ---
    void AddObstacle(NavMeshObstacle* obstacle);
    void RemoveObstacle(NavMeshObstacle* obstacle);
    void ObstacleChanged(NavMeshObstacle& obstacle);

    void EarlyUpdate() override;
    void AfterUpdate() override;
    void OnSceneUnloaded(const std::string& name) override;
    void OnSceneLoaded(const std::string& name) override;

private:
    struct Impl;
    struct BuildResult;
    struct PendingBuild;

    BuildResult BuildNow(const NavMeshGeometry& geometry) const;
    NavMeshGeometry Gather() const;
    // Puts a finished build in use: the crowd is made again on it, and agents with a destination
    // find their way there again.
    bool Install(BuildResult result);
    void StartRebuild();
    void HandOver();
    void DropPending();
    bool HasWalkableSource() const;
    void JoinCrowd(NavMeshObstacle& obstacle);
    void TrackObstacles(float deltaTime);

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
    bool _built = false;       // built (maybe to nothing) since the scene came
    bool _dirty = false;       // the sources changed since the geometry of the last build was taken
    bool _setUpBuild = false;  // a scene came: build once its objects have started
    std::uint64_t _frame = 0;  // frames begun
    double _lastBuildMilliseconds = 0.0;
    std::vector<NavMeshSource*> _sources;      // active and enabled, in the order they came on
    std::vector<NavMeshAgent*> _agents;        // enabled, in the order they came on
    std::vector<NavMeshObstacle*> _obstacles;  // enabled, in the order they came on
    std::unique_ptr<Impl> _impl;
    std::unique_ptr<PendingBuild> _pending;
};

}  // namespace engine
