#include "app/autoplay/Navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace app {
namespace {

using engine::Vector2;
using engine::Vector3;

// Furniture lower than this is floor, and furniture higher up than this passes over the head.
constexpr float kFloorTop = 0.1f;
constexpr float kHeadHeight = 1.6f;
// Corners stand this far off their footprint, so a leg along a footprint's side is clear of it.
constexpr float kCornerOffset = 0.05f;

Vector2 Flat(const Vector3& v) {
    return {v.x, v.z};
}

// Whether the segment from `a` to `b` passes through the inside of `box` (touching its sides
// does not count).
bool SegmentHits(const Navigator::Box& box, const Vector2& a, const Vector2& b) {
    const Vector2 d = b - a;
    float t0 = 0.0f;
    float t1 = 1.0f;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(d[axis]) < 1e-9f) {
            if (a[axis] <= box.min[axis] || a[axis] >= box.max[axis]) return false;
            continue;
        }
        float ta = (box.min[axis] - a[axis]) / d[axis];
        float tb = (box.max[axis] - a[axis]) / d[axis];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 >= t1) return false;
    }
    return t1 - t0 > 1e-6f;
}

bool IsPartOf(const engine::GameObject& object, const engine::GameObject& root) {
    for (const engine::Transform* t = object.GetTransform(); t; t = t->Parent()) {
        if (t == root.GetTransform()) return true;
    }
    return false;
}

}  // namespace

void Navigator::Survey(const engine::GameObject& walker) {
    std::vector<Box> footprints;
    for (engine::GameObject* object : engine::Engine::Current().AllObjects()) {
        if (!object->ActiveInHierarchy() || object->IsPendingDestroy()) continue;
        for (engine::Collider* collider : object->GetComponents<engine::Collider>()) {
            if (!collider->IsActiveAndEnabled()) continue;
            // The upgrade shop opens its panel on entering, and the bin empties the stack of a
            // walker that stops in it: never walk in by accident.
            const bool avoidVolume =
                collider->IsTrigger() && (object->CompareTag("GameShop") || object->CompareTag("ItemBin"));
            if (collider->IsTrigger() && !avoidVolume) continue;
            // What moves is not furniture: the character itself, guests, items on their way.
            if (collider->AttachedRigidbody() || IsPartOf(*object, walker)) continue;
            if (!avoidVolume && engine::Physics::GetIgnoreLayerCollision(walker.Layer(), object->Layer()))
                continue;
            const engine::Bounds bounds = collider->GetBounds();
            if (bounds.Max().y < kFloorTop || bounds.Min().y > kHeadHeight) continue;
            footprints.push_back({Flat(bounds.Min()), Flat(bounds.Max())});
        }
    }
    SetFurniture(footprints);
}

void Navigator::SetFurniture(const std::vector<Box>& footprints) {
    _boxes.clear();
    for (const Box& footprint : footprints) {
        _boxes.push_back({footprint.min - Vector2(_clearance), footprint.max + Vector2(_clearance)});
    }
    BuildCorners();
}

void Navigator::BuildCorners() {
    _corners.clear();
    _cornerBox.clear();
    for (std::size_t i = 0; i < _boxes.size(); ++i) {
        const Box& box = _boxes[i];
        const Vector2 lo = box.min - Vector2(kCornerOffset);
        const Vector2 hi = box.max + Vector2(kCornerOffset);
        for (const Vector2& corner : {lo, Vector2(hi.x, lo.y), hi, Vector2(lo.x, hi.y)}) {
            // A corner inside other furniture cannot be stood on.
            const bool buried = std::any_of(_boxes.begin(), _boxes.end(),
                                            [&](const Box& other) { return other.Contains(corner); });
            if (buried) continue;
            _corners.push_back(corner);
            _cornerBox.push_back(static_cast<int>(i));
        }
    }
    _sees.assign(_corners.size() * _corners.size(), 0);
}

bool Navigator::Blocked(const Vector2& a, const Vector2& b) const {
    return std::any_of(_boxes.begin(), _boxes.end(), [&](const Box& box) { return SegmentHits(box, a, b); });
}

std::vector<Vector2> Navigator::AroundFurniture(const Vector2& a, const Vector2& b) {
    if (!Blocked(a, b)) return {b};
    // A walker pressed into furniture's clearance first steps out of it the shortest way; a goal
    // inside it (what the walker wants to touch) is reached from the nearest point outside.
    std::vector<Vector2> way;
    const Vector2 from = StepOut(a);
    const Vector2 to = StepOut(b);
    if (from != a) way.push_back(from);
    if (!Blocked(from, to)) {
        way.push_back(to);
        if (to != b) way.push_back(b);
        return way;
    }
    // A* over the corners; node n is corner n, then the start and the goal.
    const int count = static_cast<int>(_corners.size());
    const int start = count;
    const int goal = count + 1;
    auto point = [&](int node) {
        return node == start ? from : node == goal ? to : _corners[static_cast<std::size_t>(node)];
    };
    auto sees = [&](int p, int q) {
        if (p >= count || q >= count) return !Blocked(point(p), point(q));
        std::uint8_t& known = _sees[static_cast<std::size_t>(p * count + q)];
        if (known == 0) {
            known = Blocked(point(p), point(q)) ? 2 : 1;
            _sees[static_cast<std::size_t>(q * count + p)] = known;
        }
        return known == 1;
    };

    std::vector<float> cost(static_cast<std::size_t>(count + 2), std::numeric_limits<float>::infinity());
    std::vector<int> previous(static_cast<std::size_t>(count + 2), -1);
    std::vector<bool> done(static_cast<std::size_t>(count + 2), false);
    using Entry = std::pair<float, int>;  // estimated total, node; ties go to the lower node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    cost[static_cast<std::size_t>(start)] = 0.0f;
    open.push({glm::length(to - from), start});
    while (!open.empty()) {
        const int node = open.top().second;
        open.pop();
        if (done[static_cast<std::size_t>(node)]) continue;
        done[static_cast<std::size_t>(node)] = true;
        if (node == goal) break;
        const Vector2 here = point(node);
        for (int next = 0; next < count + 2; ++next) {
            if (next == start || next == node || done[static_cast<std::size_t>(next)]) continue;
            const float through = cost[static_cast<std::size_t>(node)] + glm::length(point(next) - here);
            if (through >= cost[static_cast<std::size_t>(next)]) continue;
            if (!sees(node, next)) continue;
            cost[static_cast<std::size_t>(next)] = through;
            previous[static_cast<std::size_t>(next)] = node;
            open.push({through + glm::length(to - point(next)), next});
        }
    }
    if (previous[static_cast<std::size_t>(goal)] < 0) return {b};
    ++_detours;
    std::vector<Vector2> corners;
    for (int node = goal; node != start; node = previous[static_cast<std::size_t>(node)])
        corners.push_back(point(node));
    way.insert(way.end(), corners.rbegin(), corners.rend());
    if (to != b) way.push_back(b);
    return way;
}

Vector2 Navigator::StepOut(const Vector2& point) const {
    for (const Box& box : _boxes) {
        if (!box.Contains(point)) continue;
        // Out through the nearest side.
        const float left = point.x - box.min.x;
        const float right = box.max.x - point.x;
        const float down = point.y - box.min.y;
        const float up = box.max.y - point.y;
        const float nearest = std::min({left, right, down, up});
        Vector2 out = point;
        if (nearest == left) {
            out.x = box.min.x - kCornerOffset;
        } else if (nearest == right) {
            out.x = box.max.x + kCornerOffset;
        } else if (nearest == down) {
            out.y = box.min.y - kCornerOffset;
        } else {
            out.y = box.max.y + kCornerOffset;
        }
        return out;
    }
    return point;
}

std::vector<Vector3> Navigator::Route(const Vector3& from, const Vector3& to) {
    std::vector<Vector3> points{from, to};
    engine::NavMeshPath path;
    // The mesh is asked only while it is built and current: the stage's set-up builds it, and for
    // the few frames after an unlock, until its rebuild takes over, the furniture below is the
    // guide. A query never builds it inside a frame of play.
    const engine::NavMeshSystem* mesh = engine::NavMeshSystem::Find();
    const bool meshReady = _useMesh == MeshUse::Always || (mesh && mesh->IsBuilt() && !mesh->IsOutOfDate());
    if (_useMesh != MeshUse::Never && meshReady && engine::NavMesh::CalculatePath(from, to, path) &&
        path.status != engine::NavMeshPathStatus::PathInvalid && path.corners.size() >= 2) {
        points = path.corners;
        points.front() = from;
        // The mesh keeps its distance from walls; a complete route ends where it was asked to.
        if (path.status == engine::NavMeshPathStatus::PathComplete) points.back() = to;
    }
    std::vector<Vector3> route;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        for (const Vector2& p : AroundFurniture(Flat(points[i]), Flat(points[i + 1]))) {
            route.emplace_back(p.x, points[i + 1].y, p.y);
        }
    }
    return route;
}

}  // namespace app
