#pragma once

// The 2D layer: what the interface, the HUD and the balloons over places draw on. It is plain
// data built on the CPU (vertices, indices and batches), so it works the same with or without a
// window: the OpenGL drawer puts the list on screen after the 3D scene, a headless run or a test
// can record it and look at what would have been drawn. Text is measured and its glyphs are
// rasterised with SDL2_ttf into atlas textures (engine::Texture with pixels), which the drawer
// uploads like any other texture when their Version() moves.
//
// Coordinates are screen pixels, origin at the lower left, y up (as engine::Screen, PixelRect and
// the pointer count them). Between BeginWorld and EndWorld the same pixel coordinates are taken
// to a plane in the world by a matrix (world-space canvases, balloons facing the camera).

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/core/Subsystem.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class Engine;
class FontCache;

struct Vertex2D {
    Vector2 position{0.0f};  // pixels (screen, or the world plane's own pixels)
    Vector2 uv{0.0f};        // 0..1 on the batch's texture, v up
    Color32 color;           // multiplies the texture (straight alpha)
};

// A run of triangles with one texture, one clip rectangle and one space. The drawer makes one
// draw call per batch; consecutive draws that share all three are merged.
struct Batch2D {
    std::shared_ptr<Texture> texture;  // none: plain colour
    bool clipped = false;              // screen space only: scissor to `clip`
    PixelRect clip;
    int world = -1;         // -1: screen space; else index into DrawList2D::worlds
    bool depthTest = true;  // world space only
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct DrawList2D {
    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;  // triangles, three per
    std::vector<Batch2D> batches;        // in drawing order (later on top)
    std::vector<Matrix4x4> worlds;       // plane pixels (x, y, 0) to world

    bool Empty() const { return batches.empty(); }
    void Clear();
};

// How a string looks. `size` is the font's pixel size (its em), as a label's font size.
struct TextStyle {
    std::string font;  // a registered name; empty: the default (DejaVu Sans)
    float size = 36.0f;
    Color color = Color::White();
    bool bold = false;
    bool italic = false;
    // Above 0: the glyphs' rims instead of the glyphs, each letter's shape grown by this many
    // pixels all round (rounded to whole pixels), drawn in `color` under the letters themselves
    // for a dark outline that holds on any background. The pen advances as for the letters.
    float outline = 0.0f;
};

// A string's box at a style. Lines are separated by '\n'. `width` is the widest line's
// advance; `height` runs from the first line's ascent to the last line's descent, so one line
// is ascent + descent high and each further line adds lineHeight.
struct TextMetrics {
    float width = 0.0f;
    float height = 0.0f;
    float ascent = 0.0f;      // baseline to the top of the tallest glyphs (positive)
    float descent = 0.0f;     // baseline to the bottom of the lowest glyphs (positive)
    float lineHeight = 0.0f;  // baseline to baseline
    int lines = 0;
};

class Layer2D : public Subsystem {
public:
    using Painter = std::function<void(Layer2D&)>;

    Layer2D();
    ~Layer2D() override;

    static constexpr SubsystemSlot kSlot = SubsystemSlot::Layer2D;

    // The running engine's 2D layer, added on first use.
    static Layer2D& Get();
    // The running engine's 2D layer if it has one; never adds it.
    static Layer2D* Find();

    // --- painters: who draws the frame's 2D picture ---
    // Called once per drawn frame, lowest order first (ties: the order they were added), after
    // the 3D scene has been drawn and the cameras have settled. Returns an id for RemovePainter.
    int AddPainter(int order, Painter painter);
    void RemovePainter(int id);

    // Clears the list and runs every painter into it: what the drawer calls once a frame, and
    // what a test calls to see the picture without a window.
    const DrawList2D& Record();
    const DrawList2D& List() const { return _list; }
    // Drops what was drawn (Record does this first).
    void Clear();

    // --- quads ---
    void FillRect(const PixelRect& rect, const Color& color);
    // `uv` in fractions of the texture (0..1, from the bottom left); the whole picture by default.
    void DrawTexture(const PixelRect& rect, std::shared_ptr<Texture> texture,
                     const Color& tint = Color::White(), const Rect& uv = {0.0f, 0.0f, 1.0f, 1.0f});
    // The sprite's picture stretched over the rectangle.
    void DrawSprite(const PixelRect& rect, const Sprite& sprite, const Color& tint = Color::White());
    // Nine slices: the corners keep their size (`border` left, bottom, right, top in sprite
    // pixels, times `borderScale` on screen), the edges and the middle stretch. Borders wider than
    // the rectangle shrink to fit.
    void DrawSliced(const PixelRect& rect, const Sprite& sprite, const Vector4& border,
                    const Color& tint = Color::White(), float borderScale = 1.0f);
    // Any triangles (three vertices each) with one texture: filled gauges, radial fans.
    void DrawTriangles(std::span<const Vertex2D> vertices, std::shared_ptr<Texture> texture = nullptr);
    // A convex polygon as a fan from its first point, one colour, uv the points' place inside
    // `uvFrame` (a fill polygon of an image over its drawing rectangle).
    void FillPolygon(std::span<const Vector2> points, const Color& color,
                     std::shared_ptr<Texture> texture = nullptr, const PixelRect& uvFrame = {},
                     const Rect& uv = {0.0f, 0.0f, 1.0f, 1.0f});

    // --- generated shapes (anti-aliased, made at start; no image files) ---
    void FillRoundedRect(const PixelRect& rect, float radius, const Color& color);
    void FillCircle(const Vector2& centre, float radius, const Color& color);
    // A ring of the given thickness inside the radius.
    void StrokeCircle(const Vector2& centre, float radius, float thickness, const Color& color);
    // The pictures behind the shapes, for images that want them as sprites: a white disc, a
    // white rounded rectangle whose corner radius is RoundedRectBorder() pixels (slice it with
    // that border), and a plain white square.
    const std::shared_ptr<Sprite>& CircleSprite() const { return _circle; }
    const std::shared_ptr<Sprite>& RoundedRectSprite() const { return _roundedRect; }
    float RoundedRectBorder() const;
    const std::shared_ptr<Sprite>& WhiteSprite() const { return _white; }
    // A white ring filling its square, its hole kRingInnerFraction of its radius: round gauges
    // (a radial fill of it sweeps a ring).
    const std::shared_ptr<Sprite>& RingSprite() const { return _ring; }
    static constexpr float kRingInnerFraction = 0.62f;

    // --- text (UTF-8) ---
    // Names a font file for TextStyle::font; `boldPath` is used for bold text (else the regular
    // file is emboldened). Unknown names fall back to the default with one warning per name.
    void RegisterFont(const std::string& name, const std::string& path, const std::string& boldPath = {});
    TextMetrics MeasureText(std::string_view text, const TextStyle& style);
    // The pen advance of the text as one line, kerning included: pass a prefix for a caret's
    // place, a word for wrapping.
    float MeasureAdvance(std::string_view text, const TextStyle& style);
    // Draws with the first line's baseline starting at `baseline`; further lines go down by the
    // line height. Returns the pen position after the last glyph (to continue a run in another
    // style on the same line).
    Vector2 DrawText(std::string_view text, const Vector2& baseline, const TextStyle& style);
    // Draws inside the rectangle, placed by `alignment` (fractions: 0, 0 lower left .. 1, 1 upper
    // right; 0.5, 0.5 centred), each line aligned by the same horizontal fraction. Returns the
    // box the text covers.
    PixelRect DrawTextInRect(std::string_view text, const PixelRect& rect, const TextStyle& style,
                             const Vector2& alignment = {0.0f, 1.0f});

    // --- clipping (screen space) ---
    // Intersected with the clip already in force; Pop goes back to it.
    void PushClip(const PixelRect& rect);
    void PopClip();

    // --- world space ---
    // Until EndWorld, draws are in a plane of the world: pixel (x, y) lands at
    // planeToWorld * (x, y, 0, 1). Clipping does not apply there.
    void BeginWorld(const Matrix4x4& planeToWorld, bool depthTest = true);
    void EndWorld();
    // A plane facing the main camera with its pixel (0, 0) at `position`, `metresPerPixel` world
    // units per pixel: text and quads drawn around (0, 0) then float over the place.
    static Matrix4x4 FacingCamera(const Vector3& position, float metresPerPixel);

    // The font machinery itself (atlases, metrics), for the drawer and the tests.
    FontCache& Fonts();

private:
    struct PainterEntry {
        int id = 0;
        int order = 0;
        Painter painter;
    };

    // Appends vertices/indices and merges with the last batch when texture, clip and space match.
    Batch2D& BatchFor(const std::shared_ptr<Texture>& texture);
    void PushQuad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                  Color32 color, const std::shared_ptr<Texture>& texture);
    void MakeShapes();

    DrawList2D _list;
    std::vector<PainterEntry> _painters;
    int _nextPainterId = 1;
    std::vector<PixelRect> _clips;
    int _world = -1;
    bool _worldDepthTest = true;
    bool _recording = false;
    std::unique_ptr<FontCache> _fonts;
    std::shared_ptr<Sprite> _circle;
    std::shared_ptr<Sprite> _roundedRect;
    std::shared_ptr<Sprite> _white;
    std::shared_ptr<Sprite> _ring;
};

}  // namespace engine
