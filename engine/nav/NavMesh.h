#pragma once

#include "engine/core/Math.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

// How the navigation mesh is built and searched. Lengths in metres, angles in degrees.
struct NavMeshSettings {
    // The walker the mesh is made for: the mesh keeps `agentRadius` away from walls, obstacles
    // and drops, leaves out places with less head room than `agentHeight`, climbs steps up to
    // `maxClimb` and slopes up to `maxSlope`.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;
    // The voxel grid the scene is sampled on: finer follows obstacles more closely, builds slower.
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    // How far a border of the mesh may stray from the sampled outline. Keep it near the cell
    // size: a coarse value lets the borders, and agents with them, cut corners into obstacles.
    float edgeMaxError = 0.1f;
    // Walkable islands smaller than this (m²) are dropped: the tops of crates, slivers.
    float minRegionArea = 0.5f;
    // How far off the mesh a destination, a warp or the ends of a path query are looked for
    // (horizontally; vertically the agent height).
    float searchDistance = 2.0f;
    // Crowd slots made at first; the crowd grows when more agents are enabled at once.
    int maxAgents = 16;
    // A mesh out of date during play is built again on a worker thread from the sources as they
    // were at the frame of the change, and takes over at the start of the frame this many frames
    // later (waiting there for the worker if it is not done), so that runs of the same input
    // stay the same whatever the machine's speed. 0 builds it at once, in the frame.
    int rebuildFrames = 12;
};

// The nearest point on the mesh found by SamplePosition.
struct NavMeshHit {
    Vector3 position{0.0f};
    float distance = 0.0f;
    bool hit = false;
};

// The stage's navigation mesh, built from the active NavMeshSource components of the running
// engine. A scene with sources has it built as it is set up: in the frame that loads it, once
// every object of the scene has started. Without a scene load it is built at the first use (an
// agent that needs it, a query, or Build()).
//
// A source switched on or off (an unlock revealing floor or putting up a wall) marks the mesh out
// of date; the frames after keep walking and searching on the old mesh while the new one is built
// off the frame, and the new one takes over at the start of the frame `rebuildFrames` after the
// change. Agents then find their paths again on it. Build() and Rebuild() build at once, in the
// caller's frame. A scene load drops the mesh with the scene's sources.
class NavMesh {
public:
    static const NavMeshSettings& Settings();
    // Takes effect at the next build (the mesh is marked out of date). A value outside its range
    // (sizes not above 0, a slope outside 0..90, no crowd slot) throws ArgumentOutOfRangeException
    // naming the field.
    static void SetSettings(const NavMeshSettings& settings);

    // Builds the mesh now unless it is built and up to date (a rebuild on its way is dropped).
    // True when there is a mesh to walk on.
    static bool Build();
    // Builds the mesh from the sources as they are now.
    static bool Rebuild();
    static bool IsBuilt();
    // A source was switched on or off (or reshaped by its setters) since the mesh in use was
    // built: true until the rebuilt mesh takes over.
    static bool IsOutOfDate();
    // For a change the sources cannot see (a source's transform moved): rebuilt as after a
    // switched source.
    static void MarkOutOfDate();
    // The build behind the mesh in use, in milliseconds of the thread that built it.
    static double LastBuildMilliseconds();
    static int PolygonCount();

    // The point of the mesh nearest to `point` within `maxDistance`.
    static bool SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit);
    // The route from `from` to `to`, both first moved onto the mesh (within the search distance).
    // True for a complete or a partial route; `path` says which.
    static bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);
};

}  // namespace engine
