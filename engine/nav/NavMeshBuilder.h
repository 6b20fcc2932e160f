#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshSource;

// The scene's navigation geometry in world space, gathered from the sources.
struct NavMeshGeometry {
    std::vector<float> vertices;         // x, y, z per vertex
    std::vector<int> walkableTriangles;  // index triples: floor where flat enough
    std::vector<int> obstacleTriangles;  // index triples: never floor
    // Upright prisms whose floor is taken away, however low the obstacle: the outline (convex,
    // x, y, z per corner) and the height range.
    struct Volume {
        std::vector<float> outline;
        float minY = 0.0f;
        float maxY = 0.0f;
    };
    std::vector<Volume> obstacleVolumes;

    bool HasWalkable() const { return !walkableTriangles.empty(); }
    // Adds a source's shape in its object's current placement. Bad mesh data is logged, naming
    // the object, and the source is left out.
    void Add(const NavMeshSource& source);
};

// One built navigation mesh tile, in Detour's layout, owned until handed to a navigation mesh.
class NavMeshTileData {
public:
    NavMeshTileData() = default;
    ~NavMeshTileData();
    NavMeshTileData(NavMeshTileData&& other) noexcept;
    NavMeshTileData& operator=(NavMeshTileData&& other) noexcept;
    NavMeshTileData(const NavMeshTileData&) = delete;
    NavMeshTileData& operator=(const NavMeshTileData&) = delete;

    unsigned char* Data() const { return _data; }
    int Size() const { return _size; }
    bool Empty() const { return !_data; }
    // Gives up ownership (the navigation mesh frees it).
    unsigned char* Release();

private:
    friend class NavMeshBuilder;
    unsigned char* _data = nullptr;
    int _size = 0;
};

// A warning or an error from a build, kept for the main thread's log.
struct NavMeshBuildMessage {
    bool error = false;
    std::string text;
};

// Voxelises the geometry and turns it into a navigation mesh tile (Recast). Only the ground
// under the walkable sources is sampled: obstacles beyond it cost nothing. Touches nothing but
// its arguments, so it may run on a worker thread.
class NavMeshBuilder {
public:
    // Empty when nothing walkable remains; `problem` then says why (for the log). The build's
    // warnings go to the log, or into `messages` when given (a worker thread logs nothing).
    static NavMeshTileData Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings,
                                 std::string& problem, std::vector<NavMeshBuildMessage>* messages = nullptr);
};

}  // namespace engine
