#include "engine/nav/NavMeshSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <future>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {
namespace {

constexpr int kQueryNodes = 2048;
constexpr int kMaxQueryPolygons = 1024;
constexpr int kMaxAgentPolygons = 256;  // the crowd's corridors hold this many
constexpr int kMaxCorners = 256;
// The crowd moves in steps of at most this much, so a long frame does not carry agents through
// each other.
constexpr float kMaxCrowdStep = 1.0f / 30.0f;
// How close counts as there with no stopping distance: the crowd slows down towards the end of a
// path and would take long to close the last centimetres.
constexpr float kArrivalDistance = 0.05f;
// A transform farther than this from where the crowd put it was moved by the game: a warp.
constexpr float kMovedTolerance = 1e-3f;
// Slower than this the agent keeps facing the way it was facing.
constexpr float kTurnMinimumSpeed = 0.1f;
// A body seen moving faster than this (m/s) was put somewhere else, not walked there.
constexpr float kObstacleTopSpeed = 20.0f;
// The crowd catches a body's measured velocity at once.
constexpr float kObstacleAcceleration = 1000.0f;

using Point = std::array<float, 3>;

Point ToDetour(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromDetour(const float* v) {
    return {v[0], v[1], v[2]};
}

float WrapDegrees(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    if (degrees < 0.0f) degrees += 360.0f;
    return degrees - 180.0f;
}

}  // namespace

struct NavMeshSystem::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    int capacity = 0;
    int polygons = 0;

    ~Impl() { Free(); }

    void FreeCrowd() {
        dtFreeCrowd(crowd);
        crowd = nullptr;
        capacity = 0;
    }
    void Free() {
        FreeCrowd();
        dtFreeNavMeshQuery(query);
        query = nullptr;
        dtFreeNavMesh(mesh);
        mesh = nullptr;
        polygons = 0;
    }

    // The mesh polygon nearest to `point` within the box of half size `extents`.
    dtPolyRef Nearest(const Vector3& point, const Point& extents, Point& nearest) const {
        dtPolyRef ref = 0;
        const Point centre = ToDetour(point);
        if (dtStatusFailed(
                query->findNearestPoly(centre.data(), extents.data(), &filter, &ref, nearest.data()))) {
            return 0;
        }
        return ref;
    }

    // Length of the straight route from `start` to `end` through the polygons of a corridor.
    float RouteLength(const float* start, const float* end, const dtPolyRef* path, int count) const {
        std::array<float, kMaxCorners * 3> corners;
        std::array<unsigned char, kMaxCorners> flags;
        std::array<dtPolyRef, kMaxCorners> refs;
        int cornerCount = 0;
        query->findStraightPath(start, end, path, count, corners.data(), flags.data(), refs.data(),
                                &cornerCount, kMaxCorners);
        if (cornerCount == 0) return dtVdist(start, end);
        float length = dtVdist(start, &corners[0]);
        for (int i = 1; i < cornerCount; ++i) length += dtVdist(&corners[(i - 1) * 3], &corners[i * 3]);
        // A route with more turns than the buffer holds ends in a straight line to the end.
        if (!(flags[cornerCount - 1] & DT_STRAIGHTPATH_END)) {
            length += dtVdist(&corners[(cornerCount - 1) * 3], end);
        }
        return length;
    }

    dtCrowdAgent* Member(int index) const {
        if (!crowd || index < 0) return nullptr;
        dtCrowdAgent* member = crowd->getEditableAgent(index);
        return member && member->active ? member : nullptr;
    }
    dtCrowdAgent* Agent(const NavMeshAgent& agent) const { return Member(agent._crowdIndex); }
};

struct NavMeshSystem::BuildResult {
    NavMeshTileData tile;
    std::string problem;
    std::vector<NavMeshBuildMessage> messages;
    double milliseconds = 0.0;
};

struct NavMeshSystem::PendingBuild {
    std::future<BuildResult> result;
    std::uint64_t dueFrame = 0;
};

NavMeshSystem::NavMeshSystem() : _impl(std::make_unique<Impl>()) {}

NavMeshSystem::~NavMeshSystem() {
    DropPending();
    for (NavMeshAgent* agent : _agents) {
        agent->_system = nullptr;
        agent->_crowdIndex = -1;
    }
    for (NavMeshObstacle* obstacle : _obstacles) {
        obstacle->_system = nullptr;
        obstacle->_crowdIndex = -1;
    }
}

float NavMeshSystem::NonNegative(const Component& owner, float value, const char* field) {
    if (value >= 0.0f) return value;
    Log::Warning("nav",
                 owner.Describe() + ": " + field + " " + std::to_string(value) + " is below 0; 0 is used");
    return 0.0f;
}

NavMeshSystem& NavMeshSystem::Get() {
    Engine& engine = Engine::Current();
    if (auto* system = engine.FindSubsystem<NavMeshSystem>()) return *system;
    return engine.AddSubsystem(std::make_unique<NavMeshSystem>());
}

NavMeshSystem* NavMeshSystem::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindSubsystem<NavMeshSystem>() : nullptr;
}

void NavMeshSystem::SetSettings(const NavMeshSettings& settings) {
    auto require = [](bool ok, const char* field, const char* rule) {
        if (!ok) throw ArgumentOutOfRangeException(field, rule);
    };
    require(settings.agentRadius >= 0.0f, "agentRadius", "must not be below 0");
    require(settings.agentHeight > 0.0f, "agentHeight", "must be above 0");
    require(settings.maxClimb >= 0.0f, "maxClimb", "must not be below 0");
    require(settings.maxSlope >= 0.0f && settings.maxSlope <= 90.0f, "maxSlope",
            "must be within 0..90 degrees");
    require(settings.cellSize > 0.0f, "cellSize", "must be above 0");
    require(settings.cellHeight > 0.0f, "cellHeight", "must be above 0");
    require(settings.edgeMaxError >= 0.0f, "edgeMaxError", "must not be below 0");
    require(settings.minRegionArea >= 0.0f, "minRegionArea", "must not be below 0");
    require(settings.searchDistance >= 0.0f, "searchDistance", "must not be below 0");
    require(settings.maxAgents >= 1, "maxAgents", "must be at least 1");
    require(settings.rebuildFrames >= 0, "rebuildFrames", "must not be below 0");
    _settings = settings;
    _dirty = true;
}

// ---------------------------------------------------------------------------------------------
// Building

bool NavMeshSystem::IsBuilt() const {
    return _impl->mesh != nullptr;
}

int NavMeshSystem::PolygonCount() const {
    return _impl->polygons;
}

bool NavMeshSystem::Build() {
    if (!_built || IsOutOfDate()) return Rebuild();
    return IsBuilt();
}

bool NavMeshSystem::EnsureBuilt() {
    // A mesh out of date stays in use until its rebuild takes over.
    if (!_built) return Rebuild();
    return IsBuilt();
}

bool NavMeshSystem::HasWalkableSource() const {
    return std::any_of(_sources.begin(), _sources.end(), [](const NavMeshSource* source) {
        return source->area == NavMeshSource::Area::Walkable;
    });
}

NavMeshGeometry NavMeshSystem::Gather() const {
    NavMeshGeometry geometry;
    for (NavMeshSource* source : _sources) geometry.Add(*source);
    return geometry;
}

NavMeshSystem::BuildResult NavMeshSystem::BuildNow(const NavMeshGeometry& geometry) const {
    BuildResult result;
    const auto start = std::chrono::steady_clock::now();
    result.tile = NavMeshBuilder::Build(geometry, _settings, result.problem);
    result.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return result;
}

bool NavMeshSystem::Rebuild() {
    DropPending();
    _built = true;
    _dirty = false;
    return Install(BuildNow(Gather()));
}

void NavMeshSystem::StartRebuild() {
    _dirty = false;
    // The geometry is taken now, on the game's thread; the worker sees nothing else.
    auto work = [geometry = Gather(), settings = _settings]() {
        BuildResult result;
        const auto start = std::chrono::steady_clock::now();
        result.tile = NavMeshBuilder::Build(geometry, settings, result.problem, &result.messages);
        result.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        return result;
    };
    _pending = std::make_unique<PendingBuild>();
    _pending->dueFrame = _frame + static_cast<std::uint64_t>(_settings.rebuildFrames);
    _pending->result = std::async(std::launch::async, std::move(work));
}

void NavMeshSystem::HandOver() {
    // Waits here if the worker is not done: the frame of the hand-over never depends on how fast
    // the machine is.
    BuildResult result = _pending->result.get();
    _pending.reset();
    for (const NavMeshBuildMessage& message : result.messages) {
        if (message.error) {
            Log::Error("nav", message.text);
        } else {
            Log::Warning("nav", message.text);
        }
    }
    Install(std::move(result));
}

void NavMeshSystem::DropPending() {
    if (!_pending) return;
    _pending->result.wait();
    _pending.reset();
}

bool NavMeshSystem::Install(BuildResult result) {
    NavMeshTileData tile = std::move(result.tile);
    _lastBuildMilliseconds = result.milliseconds;

    // The crowd goes with the old mesh; the agents join the new one where they stand, at the
    // speed they were walking, so the swap does not stop them for a moment.
    std::vector<Vector3> velocities;
    for (NavMeshAgent* agent : _agents) velocities.push_back(Velocity(*agent));
    for (NavMeshAgent* agent : _agents) agent->_crowdIndex = -1;
    for (NavMeshObstacle* obstacle : _obstacles) obstacle->_crowdIndex = -1;
    _impl->Free();
    if (tile.Empty()) {
        Log::Warning("nav", "no navigation mesh: " + result.problem);
        for (NavMeshAgent* agent : _agents) agent->_hasPath = false;
        return false;
    }

    _impl->mesh = dtAllocNavMesh();
    if (!_impl->mesh || dtStatusFailed(_impl->mesh->init(tile.Data(), tile.Size(), DT_TILE_FREE_DATA))) {
        Log::Error("nav", "no navigation mesh: Detour refused the built data");
        _impl->Free();
        return false;
    }
    tile.Release();  // the mesh frees it now
    _impl->query = dtAllocNavMeshQuery();
    if (!_impl->query || dtStatusFailed(_impl->query->init(_impl->mesh, kQueryNodes))) {
        Log::Error("nav", "no navigation mesh: out of memory for its queries");
        _impl->Free();
        return false;
    }
    const dtNavMesh& mesh = *_impl->mesh;
    _impl->polygons = mesh.getTile(0)->header ? mesh.getTile(0)->header->polyCount : 0;
    MakeCrowd(_settings.maxAgents);
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        dtCrowdAgent* member = _impl->Agent(*_agents[i]);
        if (!member || !_agents[i]->_hasPath || member->state != DT_CROWDAGENT_STATE_WALKING) continue;
        const Point velocity = ToDetour(velocities[i]);
        dtVcopy(member->vel, velocity.data());
    }
    return true;
}

void NavMeshSystem::MakeCrowd(int capacity) {
    for (NavMeshAgent* agent : _agents) agent->_crowdIndex = -1;
    for (NavMeshObstacle* obstacle : _obstacles) obstacle->_crowdIndex = -1;
    _impl->FreeCrowd();
    capacity = std::max(capacity, static_cast<int>(_agents.size() + _obstacles.size()));
    _impl->crowd = dtAllocCrowd();
    if (!_impl->crowd || !_impl->crowd->init(capacity, std::max(_settings.agentRadius, 0.1f), _impl->mesh)) {
        Log::Error("nav", "the crowd could not be made for " + std::to_string(capacity) + " agents");
        _impl->FreeCrowd();
        return;
    }
    _impl->capacity = capacity;
    // Index loops: a join that finds the crowd full makes it again, taking everyone.
    const dtCrowd* crowd = _impl->crowd;
    for (std::size_t i = 0; i < _agents.size() && _impl->crowd == crowd; ++i) {
        JoinCrowd(*_agents[i], _agents[i]->GetTransform()->Position());
    }
    for (std::size_t i = 0; i < _obstacles.size() && _impl->crowd == crowd; ++i) JoinCrowd(*_obstacles[i]);
}

// ---------------------------------------------------------------------------------------------
// Queries

bool NavMeshSystem::SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit) {
    hit = NavMeshHit{};
    if (!EnsureBuilt() || !(maxDistance >= 0.0f)) return false;
    Point nearest{};
    if (!_impl->Nearest(point, {maxDistance, maxDistance, maxDistance}, nearest)) return false;
    const float distance = glm::distance(point, FromDetour(nearest.data()));
    if (distance > maxDistance) return false;
    hit.position = FromDetour(nearest.data());
    hit.distance = distance;
    hit.hit = true;
    return true;
}

bool NavMeshSystem::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
    path.Clear();
    if (!EnsureBuilt()) return false;
    const Point extents{_settings.searchDistance, _settings.agentHeight, _settings.searchDistance};
    Point start{}, end{};
    const dtPolyRef startRef = _impl->Nearest(from, extents, start);
    const dtPolyRef endRef = _impl->Nearest(to, extents, end);
    if (!startRef || !endRef) return false;

    std::array<dtPolyRef, kMaxQueryPolygons> polygons;
    int count = 0;
    _impl->query->findPath(startRef, endRef, start.data(), end.data(), &_impl->filter, polygons.data(),
                           &count, kMaxQueryPolygons);
    if (count == 0) return false;
    const bool partial = polygons[count - 1] != endRef;
    if (partial) {
        const Point wanted = end;
        _impl->query->closestPointOnPoly(polygons[count - 1], wanted.data(), end.data(), nullptr);
    }

    std::array<float, kMaxCorners * 3> corners;
    int cornerCount = 0;
    _impl->query->findStraightPath(start.data(), end.data(), polygons.data(), count, corners.data(), nullptr,
                                   nullptr, &cornerCount, kMaxCorners);
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(FromDetour(&corners[i * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Sources

void NavMeshSystem::AddSource(NavMeshSource* source) {
    if (std::find(_sources.begin(), _sources.end(), source) == _sources.end()) _sources.push_back(source);
    _dirty = true;
}

void NavMeshSystem::RemoveSource(NavMeshSource* source) {
    auto found = std::find(_sources.begin(), _sources.end(), source);
    if (found == _sources.end()) return;
    _sources.erase(found);
    _dirty = true;
}

void NavMeshSystem::SourceChanged(NavMeshSource* source) {
    (void)source;
    _dirty = true;
}

// ---------------------------------------------------------------------------------------------
// Agents

void NavMeshSystem::AddAgent(NavMeshAgent* agent) {
    agent->_system = this;
    agent->_crowdIndex = -1;
    agent->_hasPath = false;
    agent->_arrived = false;
    _agents.push_back(agent);
    // With no mesh yet the agent joins when the mesh is made; on a mesh out of date it walks
    // until the rebuilt one takes over.
    if (_impl->crowd) JoinCrowd(*agent, agent->GetTransform()->Position());
}

void NavMeshSystem::RemoveAgent(NavMeshAgent* agent) {
    auto found = std::find(_agents.begin(), _agents.end(), agent);
    if (found == _agents.end()) return;
    LeaveCrowd(*agent);
    _agents.erase(found);
    agent->_system = nullptr;
    agent->_hasPath = false;
    agent->_arrived = false;
}

void NavMeshSystem::JoinCrowd(NavMeshAgent& agent, const Vector3& position) {
    if (!_impl->crowd) return;
    // Moved onto the mesh first when it is near enough, so the crowd's own short search finds it.
    const Point extents{_settings.searchDistance, _settings.agentHeight, _settings.searchDistance};
    Point place = ToDetour(position);
    Point nearest{};
    if (_impl->Nearest(position, extents, nearest)) place = nearest;

    dtCrowdAgentParams params{};
    params.radius = agent._radius;
    params.height = std::max(agent._height, 0.01f);
    const int index = _impl->crowd->addAgent(place.data(), &params);
    if (index < 0) {
        // Full: a crowd twice the size takes every agent again, this one included.
        MakeCrowd(_impl->capacity * 2);
        return;
    }
    agent._crowdIndex = index;
    agent._arrived = false;
    PushParameters(agent);
    const dtCrowdAgent* member = _impl->Agent(agent);
    if (member->state == DT_CROWDAGENT_STATE_WALKING) {
        agent._lastPosition = FromDetour(member->npos);
        agent.GetTransform()->SetPosition(agent._lastPosition);
    } else {
        agent._lastPosition = position;
    }
    if (agent._hasPath &&
        (member->state != DT_CROWDAGENT_STATE_WALKING || !RequestPath(agent, agent._destination))) {
        agent._hasPath = false;
    }
}

void NavMeshSystem::LeaveCrowd(NavMeshAgent& agent) {
    if (_impl->crowd && agent._crowdIndex >= 0) _impl->crowd->removeAgent(agent._crowdIndex);
    agent._crowdIndex = -1;
}

void NavMeshSystem::PushParameters(NavMeshAgent& agent) {
    if (!_impl->Agent(agent)) return;
    const float reach = std::max(agent._radius, 0.1f);
    dtCrowdAgentParams params{};
    params.radius = agent._radius;
    params.height = std::max(agent._height, 0.01f);
    params.maxAcceleration = agent._acceleration;
    params.maxSpeed = (agent._isStopped || agent._arrived) ? 0.0f : agent._speed;
    params.collisionQueryRange = reach * 12.0f;
    params.pathOptimizationRange = reach * 30.0f;
    // No separation: it pushes neighbours apart up to the query range away, so agents sent to
    // places near each other would hover short of them. Avoidance and the crowd's collision
    // handling keep the bodies apart. Avoidance also shies from the mesh's borders, slowing an
    // agent down for seconds as it walks up to a goal by a wall; the mesh already keeps agents
    // off its borders, so avoidance runs only while other agents are near (as of the last step).
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (_impl->Agent(agent)->nneis > 0) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    params.userData = &agent;
    _impl->crowd->updateAgentParameters(agent._crowdIndex, &params);
}

void NavMeshSystem::Halt(NavMeshAgent& agent) {
    if (dtCrowdAgent* member = _impl->Agent(agent)) {
        dtVset(member->vel, 0.0f, 0.0f, 0.0f);
        dtVset(member->nvel, 0.0f, 0.0f, 0.0f);
        dtVset(member->dvel, 0.0f, 0.0f, 0.0f);
        member->desiredSpeed = 0.0f;
    }
}

bool NavMeshSystem::RequestPath(NavMeshAgent& agent, const Vector3& target) {
    dtCrowdAgent* member = _impl->Agent(agent);
    if (!member || member->state != DT_CROWDAGENT_STATE_WALKING) return false;
    const Point extents{_settings.searchDistance, _settings.agentHeight, _settings.searchDistance};
    Point goal{};
    const dtPolyRef goalRef = _impl->Nearest(target, extents, goal);
    if (!goalRef) return false;

    // The whole path now, rather than through the crowd's queue over the next frames: the game
    // asks where an agent is heading right after sending it.
    std::array<dtPolyRef, kMaxAgentPolygons> path;
    int count = 0;
    _impl->query->findPath(member->corridor.getFirstPoly(), goalRef, member->npos, goal.data(),
                           &_impl->filter, path.data(), &count, kMaxAgentPolygons);
    if (count == 0) return false;
    Point end = goal;
    const bool partial = path[count - 1] != goalRef;
    if (partial &&
        dtStatusFailed(_impl->query->closestPointOnPoly(path[count - 1], goal.data(), end.data(), nullptr))) {
        return false;
    }
    member->corridor.setCorridor(end.data(), path.data(), count);
    member->boundary.reset();
    // The crowd aims at the end of the found path, so it does not keep searching for a way to a
    // place that cannot be reached; a rebuild asks again.
    member->targetRef = path[count - 1];
    dtVcopy(member->targetPos, end.data());
    member->targetPathqRef = DT_PATHQ_INVALID;
    member->targetReplan = false;
    member->targetReplanTime = 0.0f;
    member->targetState = DT_CROWDAGENT_TARGET_VALID;
    member->partial = partial;

    agent._hasPath = true;
    agent._arrived = false;
    agent._destination = FromDetour(goal.data());
    agent._pathStatus = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    PushParameters(agent);
    return true;
}

bool NavMeshSystem::SetDestination(NavMeshAgent& agent, const Vector3& target) {
    if (!EnsureBuilt()) return false;
    if (!IsOnNavMesh(agent)) {
        Log::Warning("nav",
                     agent.Describe() + ": SetDestination on an agent that is not on the navigation mesh");
        return false;
    }
    return RequestPath(agent, target);
}

void NavMeshSystem::ResetPath(NavMeshAgent& agent) {
    agent._hasPath = false;
    agent._arrived = false;
    if (_impl->Agent(agent)) {
        _impl->crowd->resetMoveTarget(agent._crowdIndex);
        Halt(agent);
        PushParameters(agent);
    }
}

bool NavMeshSystem::Warp(NavMeshAgent& agent, const Vector3& position) {
    if (!EnsureBuilt()) return false;
    const Point extents{_settings.searchDistance, _settings.agentHeight, _settings.searchDistance};
    Point nearest{};
    if (!_impl->Nearest(position, extents, nearest)) return false;
    LeaveCrowd(agent);
    JoinCrowd(agent, FromDetour(nearest.data()));
    return true;
}

void NavMeshSystem::SetStopped(NavMeshAgent& agent, bool stopped) {
    agent._isStopped = stopped;
    if (stopped) Halt(agent);
    PushParameters(agent);
}

Vector3 NavMeshSystem::Velocity(const NavMeshAgent& agent) const {
    const dtCrowdAgent* member = _impl->Agent(agent);
    if (!member || member->state != DT_CROWDAGENT_STATE_WALKING) return Vector3(0.0f);
    return FromDetour(member->vel);
}

float NavMeshSystem::RemainingDistance(const NavMeshAgent& agent) const {
    const dtCrowdAgent* member = _impl->Agent(agent);
    if (!agent._hasPath || !member || member->state != DT_CROWDAGENT_STATE_WALKING) return 0.0f;
    return _impl->RouteLength(member->npos, member->corridor.getTarget(), member->corridor.getPath(),
                              member->corridor.getPathCount());
}

bool NavMeshSystem::IsOnNavMesh(const NavMeshAgent& agent) const {
    const dtCrowdAgent* member = _impl->Agent(agent);
    return member && member->state == DT_CROWDAGENT_STATE_WALKING;
}

// ---------------------------------------------------------------------------------------------
// The frame

void NavMeshSystem::EarlyUpdate() {
    ++_frame;
    if (_pending && _frame >= _pending->dueFrame) HandOver();
}

void NavMeshSystem::AfterUpdate() {
    // The scene that came has started: its mesh is built now, in the frame that loaded it,
    // rather than in some frame of play that first needs it.
    if (_setUpBuild) {
        _setUpBuild = false;
        if (!_built && HasWalkableSource()) Rebuild();
    }
    // Nothing walks and nothing asked for the mesh yet.
    if (_agents.empty() && !_built) return;
    if (!_built) {
        Rebuild();
    } else if (_dirty && !_pending) {
        if (_settings.rebuildFrames == 0) {
            Rebuild();
        } else {
            StartRebuild();
        }
    }
    if (!_impl->crowd) return;

    FollowTransforms();
    const float deltaTime = Time::DeltaTime();
    TrackObstacles(deltaTime);
    // Bodies alone in the crowd are placed where their objects stand and move nothing: the
    // crowd's step only matters once an agent walks.
    if (deltaTime <= 0.0f || _agents.empty()) return;
    const int steps = std::max(1, static_cast<int>(std::ceil(deltaTime / kMaxCrowdStep)));
    const float step = deltaTime / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        for (NavMeshAgent* agent : _agents) PushParameters(*agent);
        _impl->crowd->update(step, nullptr);
        CheckArrivals();
    }
    MoveObjects(deltaTime);
}

void NavMeshSystem::FollowTransforms() {
    // Index loop: joining may grow the crowd, which takes every agent again.
    for (std::size_t i = 0; i < _agents.size(); ++i) {
        NavMeshAgent& agent = *_agents[i];
        const Vector3 position = agent.GetTransform()->Position();
        if (agent._crowdIndex >= 0 && glm::distance(position, agent._lastPosition) <= kMovedTolerance)
            continue;
        LeaveCrowd(agent);
        JoinCrowd(agent, position);
    }
}

void NavMeshSystem::CheckArrivals() {
    for (NavMeshAgent* agent : _agents) {
        dtCrowdAgent* member = _impl->Agent(*agent);
        if (!agent->_hasPath || !member || member->state != DT_CROWDAGENT_STATE_WALKING) continue;
        if (member->targetState == DT_CROWDAGENT_TARGET_FAILED ||
            member->targetState == DT_CROWDAGENT_TARGET_NONE) {
            // The crowd lost the path (its corridor ran into a changed mesh); find it again.
            if (!RequestPath(*agent, agent->_destination)) agent->_hasPath = false;
            continue;
        }
        const float remaining = RemainingDistance(*agent);
        const float stopAt = std::max(agent->_stoppingDistance, kArrivalDistance);
        if (!agent->_arrived && remaining <= stopAt) {
            agent->_arrived = true;
            Halt(*agent);
            PushParameters(*agent);
        } else if (agent->_arrived && remaining > stopAt + std::max(agent->_radius, kArrivalDistance)) {
            agent->_arrived = false;  // pushed away: walk back
            PushParameters(*agent);
        }
    }
}

void NavMeshSystem::MoveObjects(float deltaTime) {
    for (NavMeshAgent* agent : _agents) {
        const dtCrowdAgent* member = _impl->Agent(*agent);
        if (!member || member->state != DT_CROWDAGENT_STATE_WALKING) continue;
        Transform& transform = *agent->GetTransform();
        agent->_lastPosition = FromDetour(member->npos);
        transform.SetPosition(agent->_lastPosition);

        const Vector3 velocity = FromDetour(member->vel);
        const float speed = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
        if (!agent->_updateRotation || speed < kTurnMinimumSpeed) continue;
        const Vector3 forward = transform.Forward();
        const float current = glm::degrees(std::atan2(forward.x, forward.z));
        const float wanted = glm::degrees(std::atan2(velocity.x, velocity.z));
        const float turn = std::clamp(WrapDegrees(wanted - current), -agent->_angularSpeed * deltaTime,
                                      agent->_angularSpeed * deltaTime);
        transform.SetRotation(AngleAxis(current + turn, Vec3::up));
    }
}

void NavMeshSystem::OnSceneUnloaded(const std::string& name) {
    (void)name;
    // The scene's sources are gone; what is left (kept objects) is built into a new mesh when
    // the next scene first needs one.
    DropPending();
    for (NavMeshAgent* agent : _agents) agent->_crowdIndex = -1;
    for (NavMeshObstacle* obstacle : _obstacles) obstacle->_crowdIndex = -1;
    _impl->Free();
    _built = false;
    _dirty = false;
    _setUpBuild = false;
}

void NavMeshSystem::OnSceneLoaded(const std::string& name) {
    (void)name;
    _setUpBuild = true;
}

// ---------------------------------------------------------------------------------------------
// Bodies the agents steer around

void NavMeshSystem::AddObstacle(NavMeshObstacle* obstacle) {
    obstacle->_system = this;
    obstacle->_crowdIndex = -1;
    obstacle->_seen = false;
    obstacle->_velocity = Vector3(0.0f);
    _obstacles.push_back(obstacle);
    if (_impl->crowd) JoinCrowd(*obstacle);
}

void NavMeshSystem::RemoveObstacle(NavMeshObstacle* obstacle) {
    auto found = std::find(_obstacles.begin(), _obstacles.end(), obstacle);
    if (found == _obstacles.end()) return;
    if (_impl->crowd && obstacle->_crowdIndex >= 0) _impl->crowd->removeAgent(obstacle->_crowdIndex);
    _obstacles.erase(found);
    obstacle->_system = nullptr;
    obstacle->_crowdIndex = -1;
}

void NavMeshSystem::ObstacleChanged(NavMeshObstacle& obstacle) {
    dtCrowdAgent* member = _impl->Member(obstacle._crowdIndex);
    if (!member) return;
    dtCrowdAgentParams params = member->params;
    params.radius = obstacle._radius;
    params.height = std::max(obstacle._height, 0.01f);
    _impl->crowd->updateAgentParameters(obstacle._crowdIndex, &params);
}

void NavMeshSystem::JoinCrowd(NavMeshObstacle& obstacle) {
    if (!_impl->crowd) return;
    const Vector3 position = obstacle.GetTransform()->Position();
    const Point extents{_settings.searchDistance, _settings.agentHeight, _settings.searchDistance};
    Point nearest{};
    if (!_impl->Nearest(position, extents, nearest)) return;  // off the mesh: nobody meets it

    dtCrowdAgentParams params{};
    params.radius = obstacle._radius;
    params.height = std::max(obstacle._height, 0.01f);
    // It moves at the velocity it is given at once, steers round nothing and only stands where
    // the agents see it; where it really goes is its object's business.
    params.maxAcceleration = kObstacleAcceleration;
    params.maxSpeed = kObstacleTopSpeed;
    // Its own surroundings matter to nobody: agents look for it with their own range.
    params.collisionQueryRange = std::max(obstacle._radius, 0.1f) * 2.0f;
    params.pathOptimizationRange = 0.0f;
    params.updateFlags = 0;
    params.userData = &obstacle;
    const int index = _impl->crowd->addAgent(nearest.data(), &params);
    if (index < 0) {
        MakeCrowd(_impl->capacity * 2);  // full: a crowd twice the size takes everyone again
        return;
    }
    obstacle._crowdIndex = index;
}

void NavMeshSystem::TrackObstacles(float deltaTime) {
    const Point extents{_settings.searchDistance, _settings.agentHeight, _settings.searchDistance};
    // Index loop: joining may grow the crowd, which takes everyone again.
    for (std::size_t i = 0; i < _obstacles.size(); ++i) {
        NavMeshObstacle& obstacle = *_obstacles[i];
        const Vector3 position = obstacle.GetTransform()->Position();
        Vector3 velocity(0.0f);
        if (obstacle._seen && deltaTime > 0.0f) {
            velocity = (position - obstacle._lastPosition) / deltaTime;
            velocity.y = 0.0f;
            if (glm::length(velocity) > kObstacleTopSpeed) velocity = Vector3(0.0f);
        }
        if (deltaTime > 0.0f || !obstacle._seen) {
            obstacle._velocity = velocity;
            obstacle._lastPosition = position;
            obstacle._seen = true;
        }

        dtCrowdAgent* member = _impl->Member(obstacle._crowdIndex);
        if (!member) {
            JoinCrowd(obstacle);
            member = _impl->Member(obstacle._crowdIndex);
            if (!member) continue;
        }
        Point nearest{};
        const dtPolyRef ref = _impl->Nearest(position, extents, nearest);
        if (!ref) {
            _impl->crowd->removeAgent(obstacle._crowdIndex);  // walked off the mesh
            obstacle._crowdIndex = -1;
            continue;
        }
        // Put where its object stands, moving as it was seen to move.
        member->corridor.reset(ref, nearest.data());
        dtVcopy(member->npos, nearest.data());
        const Point moving = ToDetour(obstacle._velocity);
        dtVcopy(member->vel, moving.data());
        dtVcopy(member->dvel, moving.data());
        dtVcopy(member->nvel, moving.data());
        member->desiredSpeed = dtVlen(moving.data());
        _impl->crowd->requestMoveVelocity(obstacle._crowdIndex, moving.data());
    }
}

}  // namespace engine
