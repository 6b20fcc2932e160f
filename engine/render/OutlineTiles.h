#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace engine {

// A box a twentieth as deep as it is wide, or less (a floor, a rug).
bool IsFlat(const Bounds& box);

// The outline's reach in pixels for a line `outlineWidth` wide at 720 lines, on a frame `height`
// pixels tall: wider on taller frames so it reads the same; never under one pixel.
int OutlineStep(float outlineWidth, int height);

// Where the outline pass looks in a frame: the frame cut into square tiles, marked around the
// opaque things in view (a thin one, such as a floor or a rug, along its edges alone). Built on
// the CPU from the boxes of what is drawn; the drawer then looks for outlines in the marked
// tiles and copies the others as they are.
class OutlineTiles {
public:
    static constexpr int kTile = 16;  // pixels

    // The camera a frame is seen through.
    struct View {
        Matrix4x4 viewProj{1.0f};
        bool orthographic = false;
        float orthographicSize = 5.0f;
        // The camera's own axes in the world.
        Vector3 forward{0.0f, 0.0f, 1.0f};
        Vector3 right{1.0f, 0.0f, 0.0f};
        Vector3 up{0.0f, 1.0f, 0.0f};
    };

    // A rectangle of tiles: columns [x0, x1), rows [y0, y1).
    struct Rect {
        int x0, x1, y0, y1;
        friend bool operator==(const Rect&, const Rect&) = default;
    };
    // The frame in rectangles of tiles alike, each marked or plain, and how many tiles are marked.
    struct Split {
        std::vector<Rect> plain, marked;
        int markedTiles = 0;
    };

    // Starts a frame `width` x `height` pixels with no tile marked; `step` is the outline's
    // OutlineStep. `everywhere`: the outline looks at every pixel, nothing is marked.
    void Begin(const View& view, int step, bool everywhere, int width, int height);

    // An opaque copy in view, by its box in the world.
    void MarkArea(const Bounds& box);

    // Whether the outline is to look at every pixel: asked for, or a box reached behind a
    // perspective camera.
    bool Everywhere() const { return _everywhere; }
    int Columns() const { return _columns; }
    int Rows() const { return _rows; }
    bool Marked(int column, int row) const {
        return _tiles[static_cast<std::size_t>(row * _columns + column)] != 0;
    }

    // Runs of tiles along each row, marked or plain; a run just like one in the row below grows
    // that rectangle instead of starting one.
    Split Rectangles() const;

private:
    void MarkRect(Vector2 low, Vector2 high);
    // The tiles along a line on screen, the part of it inside the frame.
    void MarkSegment(Vector2 a, Vector2 b);

    int _columns = 0, _rows = 0;
    std::vector<std::uint8_t> _tiles;
    bool _everywhere = false;
    float _reach = 0.0f;          // pixels around a thing's edges that its outline can fall on
    Matrix4x4 _projection{1.0f};  // world to frame pixels
    // By the axis a flat thing is thin along: whether the outline finds nothing inside such a
    // thing, facing that way (an orthographic camera that sees its depth change slowly enough).
    bool _flatInsideIsPlain[3] = {};
};

}  // namespace engine
