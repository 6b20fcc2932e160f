#include "engine/render/OutlineTiles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

bool IsFlat(const Bounds& box) {
    const Vector3 size = box.Size();
    return std::min(size.x, std::min(size.y, size.z)) <= 0.05f * std::max(size.x, std::max(size.y, size.z));
}

int OutlineStep(float outlineWidth, int height) {
    // In pixels at 720 lines; wider on taller frames so it reads the same.
    const float width = outlineWidth * std::max(1.0f, float(height) / 720.0f);
    return std::max(1, static_cast<int>(width + 0.5f));
}

void OutlineTiles::Begin(const View& view, int step, bool everywhere, int w, int h) {
    _columns = (w + kTile - 1) / kTile;
    _rows = (h + kTile - 1) / kTile;
    _tiles.assign(static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows), 0);
    _everywhere = everywhere;  // then no marking
    // A line falls up to a step outside what it outlines; a pixel more for rounding.
    _reach = float(step) + 2.0f;
    const Matrix4x4 toPixels =
        glm::scale(glm::translate(Matrix4x4(1.0f), Vector3(0.5f * float(w), 0.5f * float(h), 0.0f)),
                   Vector3(0.5f * float(w), 0.5f * float(h), 1.0f));
    _projection = toPixels * view.viewProj;
    // Across a plane the outline's depth step is the same everywhere; below the least
    // silhouette threshold (0.08, with room to spare) it draws nothing there. In perspective the
    // step grows with distance: no such promise.
    const float pixel = 2.0f * view.orthographicSize / float(h);
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 normal(0.0f);
        normal[axis] = 1.0f;
        const float facing = std::abs(glm::dot(view.forward, normal));
        const float across =
            std::max(std::abs(glm::dot(view.right, normal)), std::abs(glm::dot(view.up, normal)));
        _flatInsideIsPlain[axis] = view.orthographic && float(step) * pixel * across < 0.06f * facing;
    }
}

void OutlineTiles::MarkRect(Vector2 low, Vector2 high) {
    low -= Vector2(_reach);
    high += Vector2(_reach);
    const int x0 = std::max(0, static_cast<int>(std::floor(low.x / kTile)));
    const int y0 = std::max(0, static_cast<int>(std::floor(low.y / kTile)));
    const int x1 = std::min(_columns - 1, static_cast<int>(std::floor(high.x / kTile)));
    const int y1 = std::min(_rows - 1, static_cast<int>(std::floor(high.y / kTile)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) _tiles[static_cast<std::size_t>(y * _columns + x)] = 1;
    }
}

void OutlineTiles::MarkSegment(Vector2 a, Vector2 b) {
    const Vector2 low(-_reach), high(float(_columns * kTile) + _reach, float(_rows * kTile) + _reach);
    float t0 = 0.0f, t1 = 1.0f;
    const Vector2 d = b - a;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(d[axis]) < 1e-6f) {
            if (a[axis] < low[axis] || a[axis] > high[axis]) return;
            continue;
        }
        float ta = (low[axis] - a[axis]) / d[axis], tb = (high[axis] - a[axis]) / d[axis];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return;
    }
    // Row by row of tiles: the stretch of the line within the row's band.
    const Vector2 from = a + d * t0, to = a + d * t1;
    const float top = std::max(from.y, to.y) + _reach, bottom = std::min(from.y, to.y) - _reach;
    const int y0 = std::max(0, static_cast<int>(std::floor(bottom / kTile)));
    const int y1 = std::min(_rows - 1, static_cast<int>(std::floor(top / kTile)));
    for (int y = y0; y <= y1; ++y) {
        const float bandLow = float(y * kTile) - _reach;
        const float bandHigh = float((y + 1) * kTile) + _reach;
        float u0 = 0.0f, u1 = 1.0f;  // the part of from..to inside the band
        const float dy = to.y - from.y;
        if (std::abs(dy) > 1e-6f) {
            float ua = (bandLow - from.y) / dy, ub = (bandHigh - from.y) / dy;
            if (ua > ub) std::swap(ua, ub);
            u0 = std::max(u0, ua);
            u1 = std::min(u1, ub);
            if (u0 > u1) continue;
        }
        const float xa = from.x + (to.x - from.x) * u0, xb = from.x + (to.x - from.x) * u1;
        const int x0 = std::max(0, static_cast<int>(std::floor((std::min(xa, xb) - _reach) / kTile)));
        const int x1 =
            std::min(_columns - 1, static_cast<int>(std::floor((std::max(xa, xb) + _reach) / kTile)));
        for (int x = x0; x <= x1; ++x) _tiles[static_cast<std::size_t>(y * _columns + x)] = 1;
    }
}

// The outline of an opaque copy lies on its box's picture. A thin one (a floor, a rug: its box a
// twentieth as deep as it is wide, and that depth a few pixels on screen) has none inside: only
// its edges count.
void OutlineTiles::MarkArea(const Bounds& box) {
    if (_everywhere) return;
    Vector2 corners[8];
    Vector2 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    for (int i = 0; i < 8; ++i) {
        const Vector3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        const Vector4 clip = _projection * Vector4(box.center + box.extents * sign, 1.0f);
        if (clip.w <= 1e-6f) {  // reaches behind a perspective camera: look everywhere
            _everywhere = true;
            return;
        }
        corners[i] = Vector2(clip) / clip.w;
        low = glm::min(low, corners[i]);
        high = glm::max(high, corners[i]);
    }
    const Vector3 size = box.Size();
    const int thinAxis = size.x <= size.y ? (size.x <= size.z ? 0 : 2) : (size.y <= size.z ? 1 : 2);
    const int bit = 1 << thinAxis;
    if (IsFlat(box) && _flatInsideIsPlain[thinAxis]) {
        float depth = 0.0f;
        for (int i = 0; i < 8; ++i) depth = std::max(depth, glm::length(corners[i] - corners[i ^ bit]));
        if (depth <= _reach) {
            for (int i = 0; i < 8; ++i) {
                for (int axis = 0; axis < 3; ++axis) {
                    if (!(i & (1 << axis))) MarkSegment(corners[i], corners[i | (1 << axis)]);
                }
            }
            return;
        }
    }
    MarkRect(low, high);
}

OutlineTiles::Split OutlineTiles::Rectangles() const {
    struct Run {
        int x0, x1, y0, y1;
        std::uint8_t marked;
    };
    std::vector<Run> open, next, done[2];
    int marked = 0;
    for (int y = 0; y < _rows; ++y) {
        const std::uint8_t* row = &_tiles[static_cast<std::size_t>(y * _columns)];
        next.clear();
        std::size_t below = 0;
        for (int x = 0; x < _columns;) {
            int end = x + 1;
            while (end < _columns && row[end] == row[x]) ++end;
            if (row[x]) marked += end - x;
            for (; below < open.size() && open[below].x0 < x; ++below) {
                done[open[below].marked].push_back(open[below]);
            }
            if (below < open.size() && open[below].x0 == x && open[below].x1 == end &&
                open[below].marked == row[x]) {
                next.push_back(open[below++]);
                next.back().y1 = y + 1;
            } else {
                next.push_back({x, end, y, y + 1, row[x]});
            }
            x = end;
        }
        for (; below < open.size(); ++below) done[open[below].marked].push_back(open[below]);
        std::swap(open, next);
    }
    for (const Run& run : open) done[run.marked].push_back(run);
    Split split;
    for (int pass = 0; pass < 2; ++pass) {
        for (const Run& run : done[pass]) {
            (pass ? split.marked : split.plain).push_back({run.x0, run.x1, run.y0, run.y1});
        }
    }
    split.markedTiles = marked;
    return split;
}

}  // namespace engine
