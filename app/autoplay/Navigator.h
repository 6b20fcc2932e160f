#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace app {

// Finds the bot's way over the stage. The floor and the obstacles the stage declares for its
// navigation mesh (engine/nav) give the route's corners while that mesh is current (the stage
// builds it as it is set up); the solid furniture that stops the
// character's body -- every solid collider it can bump into, read from the scene -- is walked
// round as well, so that a counter the mesh was not told about does not stop the character
// dead. A few trigger volumes that must not be walked through by accident (the upgrade shop's,
// which opens its panel, and the bin's, which empties the stack) count as furniture too.
//
// Routes are lists of points on the ground (y as the caller gave it); the character walks them
// leg by leg.
class Navigator {
public:
    // An obstacle's footprint on the ground, already grown by the walker's clearance.
    struct Box {
        engine::Vector2 min{0.0f};
        engine::Vector2 max{0.0f};
        bool Contains(const engine::Vector2& point) const {
            return point.x > min.x && point.x < max.x && point.y > min.y && point.y < max.y;
        }
    };

    // When routes ask the navigation mesh: while it is built and current (the default), always
    // (building it if need be), or never.
    enum class MeshUse { WhenBuilt, Always, Never };

    // `clearance`: how far a route keeps from furniture (the walker's radius and a margin).
    explicit Navigator(float clearance = 0.65f) : _clearance(clearance) {}

    void SetMeshUse(MeshUse use) { _useMesh = use; }

    // Reads the furniture of the running scene as it stands now, for `walker` (its own colliders
    // are not furniture, and layers it passes through are not either). Call at a scene load and
    // whenever something may have appeared or gone (an unlock was bought).
    void Survey(const engine::GameObject& walker);
    // For tests: furniture given as footprints (x, z), grown by the clearance here.
    void SetFurniture(const std::vector<Box>& footprints);
    const std::vector<Box>& Furniture() const { return _boxes; }

    // The points to walk through from `from` to `to`, without `from`, ending at `to` (or, when
    // the mesh cannot reach it, as near as the mesh goes). Uses the navigation mesh when the
    // scene has one.
    std::vector<engine::Vector3> Route(const engine::Vector3& from, const engine::Vector3& to);
    // Whether the straight walk from `a` to `b` (x, z) runs into furniture.
    bool Blocked(const engine::Vector2& a, const engine::Vector2& b) const;

    // How many routes needed a way round furniture; for the benchmark's counters.
    std::int64_t Detours() const { return _detours; }

private:
    // The shortest way from `a` to `b` round the furniture, over the corners of the grown
    // footprints (a visibility graph): the points after `a`, ending at `b`. Just `b` when no way
    // round is found, so the walker still tries.
    std::vector<engine::Vector2> AroundFurniture(const engine::Vector2& a, const engine::Vector2& b);
    // The nearest point outside the furniture whose clearance `point` lies in (itself if none).
    engine::Vector2 StepOut(const engine::Vector2& point) const;
    // The corners of the footprints and which corner sees which, worked out once per survey.
    void BuildCorners();

    float _clearance;
    MeshUse _useMesh = MeshUse::WhenBuilt;
    std::vector<Box> _boxes;
    std::vector<engine::Vector2> _corners;
    std::vector<int> _cornerBox;  // the footprint each corner belongs to
    // Row-major corner-to-corner visibility: 0 unknown, 1 clear, 2 blocked.
    std::vector<std::uint8_t> _sees;
    std::int64_t _detours = 0;
};

}  // namespace app
