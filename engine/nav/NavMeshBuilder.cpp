/*
 * Turns the scene's sources into one Detour tile in two stages. NavMeshGeometry::Add reads the
 * live components and appends world-space triangles, plus a prism for a box obstacle.
 * NavMeshBuilder::Build then works from that copy and the settings alone: it samples the triangles
 * into voxels, filters out unusable floor, cuts the prisms, shrinks the rest by the agent radius,
 * and traces regions into outlines, polygons and packed data. Each stage reads the one before, so
 * their order is fixed. A failed stage ends the build with an empty tile and the reason in
 * `problem`.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {
namespace {

constexpr unsigned short kWalkFlag = 1;  // Detour's default filter refuses polygons without a flag
constexpr int kMaxVertsPerPolygon = 6;
// Limit on width times depth, 16,777,216 columns: at a cell size of 0.1 a square of about 409 m a
// side.
constexpr long long kMaxGridCells = 4096LL * 4096LL;

// Recast's messages go to our log, or into a list for the thread that logs.
class RecastContext final : public rcContext {
public:
    // `true` switches on the base class's logging, without which doLog would not be reached. The
    // list is borrowed and may be null.
    explicit RecastContext(std::vector<NavMeshBuildMessage>* messages)
        : rcContext(true), _messages(messages) {}

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_PROGRESS) return;
        // A negative length would become a huge size in the cast, so it is raised to 0 first.
        const std::string text =
            "navigation mesh build: " + std::string(message, static_cast<std::size_t>(std::max(0, length)));
        const bool error = category == RC_LOG_ERROR;
        if (_messages) {
            _messages->push_back({error, text});
        } else if (error) {
            Log::Error("nav", text);
        } else {
            Log::Warning("nav", text);
        }
    }

private:
    std::vector<NavMeshBuildMessage>* _messages;
};

// One deleter with an overload per Recast type, so a single RecastPtr alias serves them all and
// every early return in Build frees what was allocated so far.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// w = 1 lets the matrix's translation apply; the resulting w is dropped without a divide, which
// suits affine matrices.
Vector3 TransformPoint(const Matrix4x4& matrix, const Vector3& point) {
    return Vector3(matrix * Vector4(point, 1.0f));
}

// Outline of points in the ground plane (x, z), counter-clockwise, by the monotone chain.
std::vector<Vector3> ConvexOutline(std::vector<Vector3> points) {
    // The chain needs the points from left to right, with ties in x settled by z. At least one
    // point is required, because `size() - 1` below would wrap on an empty list.
    std::sort(points.begin(), points.end(),
              [](const Vector3& a, const Vector3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    // Positive when o, a, b turn left in (x, z), 0 when they are in line or coincide: (0,0),
    // (1,0), (1,1) gives 1 * 1 - 0 * 1 = 1.
    auto cross = [](const Vector3& o, const Vector3& a, const Vector3& b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    // The first pass keeps at most n points and the second adds at most n - 1, so 2n slots are
    // enough.
    std::vector<Vector3> hull(points.size() * 2);
    std::size_t k = 0;
    for (const Vector3& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    // The way back starts at the last point but one, since the last already ends the first chain.
    // `lower` stops the popping there, so the finished chain is not eaten into.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
        hull[k++] = points[i];
    }
    // The way back ends on the starting point again, so the last entry is dropped. The four
    // corners of a square leave k at 5 and give 4 points.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Geometry

void NavMeshGeometry::Add(const NavMeshSource& source) {
    const Matrix4x4 toWorld = source.GetTransform()->LocalToWorldMatrix();
    const bool walkable = source.area == NavMeshSource::Area::Walkable;
    std::vector<int>& triangles = walkable ? walkableTriangles : obstacleTriangles;
    // Number of this source's first vertex, taken before any is appended: with 24 floats already
    // stored it is 8, and local index 2 becomes 10.
    const int base = static_cast<int>(vertices.size() / 3);
    auto addVertex = [this](const Vector3& v) {
        vertices.push_back(v.x);
        vertices.push_back(v.y);
        vertices.push_back(v.z);
    };

    if (source.shape == NavMeshSource::Shape::Box) {
        // A negative size gives the same box as its positive counterpart.
        const Vector3 half = glm::abs(source.size) * 0.5f;
        std::array<Vector3, 8> corners;
        for (int i = 0; i < 8; ++i) {
            const Vector3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
            corners[i] = TransformPoint(toWorld, source.center + sign * half);
            // Appended in corner order, so corner i is vertex base + i, which the face table
            // relies on.
            addVertex(corners[i]);
        }
        const Vector3 middle = TransformPoint(toWorld, source.center);
        // Each face as a quad of corner numbers (bit 0: +x, bit 1: +y, bit 2: +z). The winding
        // is chosen in world space so that the front faces out whatever the scale's signs.
        static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
        for (const auto& face : kFaces) {
            const Vector3& a = corners[face[0]];
            const Vector3& b = corners[face[1]];
            const Vector3& c = corners[face[2]];
            const Vector3& d = corners[face[3]];
            const Vector3 outward = (a + b + c + d) * 0.25f - middle;
            const bool keep = glm::dot(glm::cross(b - a, c - a), outward) >= 0.0f;
            // Swapping the second and fourth corner reverses the winding and keeps the diagonal
            // the quad is split on. On an unscaled box the top face 2, 3, 7, 6 has its normal
            // pointing down, so it becomes 2, 6, 7, 3. Recast takes a triangle as floor only if
            // its normal points up steeply enough, so a wrong winding would lose the floor.
            const int quad[4] = {face[0], keep ? face[1] : face[3], face[2], keep ? face[3] : face[1]};
            for (int corner : {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]}) {
                triangles.push_back(base + corner);
            }
        }
        // Triangles alone do not keep a low box off the mesh: Build's low-hanging filter makes
        // tops within `maxClimb` of the floor walkable again. The prism takes them away after that
        // filter. Mesh-shaped obstacles add triangles only.
        if (!walkable) {
            Volume volume;
            volume.minY = corners[0].y;
            volume.maxY = corners[0].y;
            for (const Vector3& corner : corners) {
                volume.minY = std::min(volume.minY, corner.y);
                volume.maxY = std::max(volume.maxY, corner.y);
            }
            for (const Vector3& corner : ConvexOutline({corners.begin(), corners.end()})) {
                volume.outline.push_back(corner.x);
                // Filler to complete the x, y, z triple: the marking step takes its heights from
                // minY and maxY.
                volume.outline.push_back(volume.minY);
                volume.outline.push_back(corner.z);
            }
            // Three corners are the least that enclose an area. A box flattened to a line as seen
            // from above yields two corners, 6 floats, and gets no prism.
            if (volume.outline.size() >= 9) obstacleVolumes.push_back(std::move(volume));
        }
        return;
    }

    const std::size_t count = source.vertices.size();
    // Both checks run before anything is appended, so a rejected source leaves the geometry as it
    // was rather than half added.
    if (source.indices.size() % 3 != 0) {
        Log::Warning("nav", source.Describe() + ": " + std::to_string(source.indices.size()) +
                                " indices do not make whole triangles; the source is left out");
        return;
    }
    for (std::size_t i = 0; i < source.indices.size(); ++i) {
        if (source.indices[i] >= count) {
            Log::Warning("nav", source.Describe() + ": index " + std::to_string(i) + " (" +
                                    std::to_string(source.indices[i]) + ") is past the " +
                                    std::to_string(count) + " vertices; the source is left out");
            return;
        }
    }
    for (const Vector3& v : source.vertices) addVertex(TransformPoint(toWorld, v));
    // A mirroring scale turns the triangles over; turn them back so their fronts stay fronts.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.0f;
    for (std::size_t i = 0; i < source.indices.size(); i += 3) {
        triangles.push_back(base + static_cast<int>(source.indices[i]));
        // Exchanging the last two indices reverses the winding: 0, 1, 2 is stored as 0, 2, 1.
        triangles.push_back(base + static_cast<int>(source.indices[mirrored ? i + 2 : i + 1]));
        triangles.push_back(base + static_cast<int>(source.indices[mirrored ? i + 1 : i + 2]));
    }
}

// ---------------------------------------------------------------------------------------------
// Tile data

NavMeshTileData::~NavMeshTileData() {
    // dtFree matches the allocator dtCreateNavMeshData uses, and it accepts the null pointer of an
    // empty or moved-from tile.
    dtFree(_data);
}

NavMeshTileData::NavMeshTileData(NavMeshTileData&& other) noexcept
    : _data(std::exchange(other._data, nullptr)), _size(std::exchange(other._size, 0)) {}

NavMeshTileData& NavMeshTileData::operator=(NavMeshTileData&& other) noexcept {
    // Without this check, moving a tile onto itself would free the data and then keep the dangling
    // pointer.
    if (this != &other) {
        dtFree(_data);
        _data = std::exchange(other._data, nullptr);
        _size = std::exchange(other._size, 0);
    }
    return *this;
}

// The size is zeroed as well, so read Size() before calling this. The caller then has to free the
// block with dtFree or let Detour own it.
unsigned char* NavMeshTileData::Release() {
    _size = 0;
    return std::exchange(_data, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Build

NavMeshTileData NavMeshBuilder::Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings,
                                      std::string& problem, std::vector<NavMeshBuildMessage>* messages) {
    // Stays empty until the very last step, so each early return hands back an empty tile.
    // `problem` is written only on failure; success is told by Empty(), not by the text.
    NavMeshTileData tile;
    if (!geometry.HasWalkable()) {
        problem = "no walkable source is active";
        return tile;
    }
    RecastContext context(messages);

    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.maxSlope;
    // Rounding goes to the careful side: height and radius up, climb down. With 0.05 high cells a
    // climb of 0.42 is 8.4 cells and becomes 8; with 0.1 wide cells a radius of 0.45 becomes 5
    // cells, not 4.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / settings.cellHeight));
    config.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / settings.cellHeight));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / settings.cellSize));
    // Wall edges longer than 12 m are split; the limit is given in cells.
    config.maxEdgeLen = static_cast<int>(12.0f / settings.cellSize);
    config.maxSimplificationError = settings.edgeMaxError / settings.cellSize;
    // Areas are counted in cells, hence the division by the cell's area: at a cell size of 0.25,
    // 0.5 m² is 8 cells and the 4 m² below which regions are merged into neighbours is 64.
    config.minRegionArea = static_cast<int>(settings.minRegionArea / (settings.cellSize * settings.cellSize));
    config.mergeRegionArea = static_cast<int>(4.0f / (settings.cellSize * settings.cellSize));
    config.maxVertsPerPoly = kMaxVertsPerPolygon;
    // These two are in world units, unlike the cell counts above.
    config.detailSampleDist = settings.cellSize * 6.0f;
    config.detailSampleMaxError = settings.cellHeight;

    // Recast rounds every surface up to the next cell boundary. Sampling the scene half a cell
    // low, on a grid whose boundaries lie at whole multiples of the cell height, puts a surface
    // within half a cell of where it is, and floors at whole multiples (y = 0) exactly on it.
    const float halfCell = settings.cellHeight * 0.5f;
    std::vector<float> vertices = geometry.vertices;
    // Starts at 1 to touch only the y values of the copy. With a cell height of 0.05, a floor at
    // 0.06 is sampled at 0.035 and rounded up to 0.05, which is 0.01 off.
    for (std::size_t i = 1; i < vertices.size(); i += 3) vertices[i] -= halfCell;
    const int vertexCount = static_cast<int>(vertices.size() / 3);
    // The grid covers the walkable sources only: an obstacle reaching beyond the floor (a fence
    // round the whole lot) would widen it for nothing.
    for (int axis = 0; axis < 3; ++axis) {
        config.bmin[axis] = std::numeric_limits<float>::max();
        // lowest(), because min() is the smallest positive float and would be wrong for a scene
        // below zero.
        config.bmax[axis] = std::numeric_limits<float>::lowest();
    }
    // Going through the indices skips obstacle vertices, which share the same array. The early
    // HasWalkable() check guarantees at least one pass, so the bounds end up finite.
    for (const int index : geometry.walkableTriangles) {
        const float* v = &vertices[static_cast<std::size_t>(index) * 3];
        for (int axis = 0; axis < 3; ++axis) {
            config.bmin[axis] = std::min(config.bmin[axis], v[axis]);
            config.bmax[axis] = std::max(config.bmax[axis], v[axis]);
        }
    }
    // A margin of two cells keeps the outermost floor off the grid's edge.
    for (int axis : {0, 2}) {
        config.bmin[axis] -= 2.0f * settings.cellSize;
        config.bmax[axis] += 2.0f * settings.cellSize;
    }
    // Snaps the bottom to a whole multiple of the cell height, one cell lower still. A floor at 0
    // with 0.05 cells was shifted to -0.025, which floors to -1, less 1 is -2, so the grid starts
    // at -0.1.
    config.bmin[1] = (std::floor(config.bmin[1] / settings.cellHeight) - 1.0f) * settings.cellHeight;
    // Head room over the highest floor, so that obstacles hanging low above it still fall inside
    // the grid.
    config.bmax[1] += settings.agentHeight;
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    // Multiplied in 64 bits, since the product of two large ints could overflow before the
    // comparison. `height` is the depth along z here.
    if (static_cast<long long>(config.width) * config.height > kMaxGridCells) {
        problem = "the sources span " + std::to_string(config.width) + " x " + std::to_string(config.height) +
                  " cells; raise the cell size";
        return tile;
    }

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch)) {
        problem = "out of memory for the height field";
        return tile;
    }

    // Floor first, where flat enough; then the obstacles, whose spans take over any floor span
    // they stand on (a merge threshold of 0 keeps the obstacle's "not walkable" on top).
    const int walkableCount = static_cast<int>(geometry.walkableTriangles.size() / 3);
    // Starts as "not walkable": the marking call only sets triangles within the slope limit.
    // Steeper ones keep this value and are still sampled, as solid ground nobody can stand on.
    std::vector<unsigned char> areas(static_cast<std::size_t>(walkableCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices.data(), vertexCount,
                            geometry.walkableTriangles.data(), walkableCount, areas.data());
    // The climb is the merge threshold here: where the tops of overlapping spans differ by no more
    // than that, the walkable one wins.
    if (!rcRasterizeTriangles(&context, vertices.data(), vertexCount, geometry.walkableTriangles.data(),
                              areas.data(), walkableCount, *solid, config.walkableClimb)) {
        problem = "the walkable sources could not be sampled";
        return tile;
    }
    const int obstacleCount = static_cast<int>(geometry.obstacleTriangles.size() / 3);
    if (obstacleCount > 0) {
        std::vector<unsigned char> none(static_cast<std::size_t>(obstacleCount), RC_NULL_AREA);
        if (!rcRasterizeTriangles(&context, vertices.data(), vertexCount, geometry.obstacleTriangles.data(),
                                  none.data(), obstacleCount, *solid, 0)) {
            problem = "the obstacle sources could not be sampled";
            return tile;
        }
    }

    // The order matters: this filter can turn spans walkable again, so it runs before the two that
    // take away ledges and places with too little head room.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact)) {
        problem = "the compact height field could not be built";
        return tile;
    }
    // The compact field holds its own copy, so the voxels can go before the memory-hungry steps
    // that follow.
    solid.reset();

    // Obstacle volumes go before the erosion, so the agent radius is kept from them as well.
    for (const NavMeshGeometry::Volume& volume : geometry.obstacleVolumes) {
        // The prism is in true heights while the field was sampled half a cell low, hence the
        // shift; one more cell each way catches the ground under the box and its top despite
        // rounding. A box from 0 to 1 with 0.05 cells marks -0.075 to 1.025.
        rcMarkConvexPolyArea(&context, volume.outline.data(), static_cast<int>(volume.outline.size() / 3),
                             volume.minY - halfCell - settings.cellHeight,
                             volume.maxY - halfCell + settings.cellHeight, RC_NULL_AREA, *compact);
    }
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact)) {
        problem = "the walkable area could not be eroded";
        return tile;
    }
    // Watershed regions: the slowest step of a stage's build, but sweeping the rows instead (or
    // layering) makes long strips round turned obstacles that take the polygon step many times
    // as long (bench/nav).
    if (!rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
        problem = "the walkable regions could not be built";
        return tile;
    }

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    // The flag applies the edge length limit to walls only; edges shared by two regions are not
    // split for length.
    if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen,
                                      *contours, RC_CONTOUR_TESS_WALL_EDGES)) {
        problem = "the region outlines could not be built";
        return tile;
    }
    RecastPtr<rcPolyMesh> polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons)) {
        problem = "the polygons could not be built";
        return tile;
    }
    // Adds height samples inside the polygons so that they follow uneven ground; it reads them
    // from `compact`, which therefore has to live this long.
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail)) {
        problem = "the height detail could not be built";
        return tile;
    }
    // Recast reports success for an empty result, so the case where filters and erosion left
    // nothing is caught here.
    if (polygons->npolys == 0) {
        problem = "no floor is wide and tall enough for the agent";
        return tile;
    }
    // Detour's vertex indices are 16 bits wide and it refuses 65535 or more vertices; testing
    // first gives a message that names the remedy.
    if (polygons->nverts >= 0xffff) {
        problem = "the mesh has too many vertices for one tile; raise the cell size";
        return tile;
    }
    // Recast's own area number is replaced by 0 throughout, so all polygons cost the same to
    // cross.
    for (int i = 0; i < polygons->npolys; ++i) {
        polygons->areas[i] = 0;
        polygons->flags[i] = kWalkFlag;
    }

    // Only borrows the arrays: `polygons` and `detail` must stay alive until dtCreateNavMeshData
    // has copied them.
    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Metres here, straight from the settings, not the rounded cell counts in `config`.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    // Vertices are stored as cell offsets from this corner, so the origin, `cs` and `ch` must be
    // those of the grid they were made on.
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    // The tree lets Detour find polygons near a point without testing each one in the tile.
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &tile._data, &tile._size)) {
        problem = "the navigation data could not be made";
        // Puts the tile back to empty, so that Empty() is true after a failure here too.
        tile._data = nullptr;
        tile._size = 0;
    }
    return tile;
}

}  // namespace engine
