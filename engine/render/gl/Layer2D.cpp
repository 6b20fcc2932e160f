/*
 * Records the frame's 2D drawing as plain data: one list of vertices, indices, batches and world
 * planes, which holds no GL calls. Record() runs the painters in order, and they call back into
 * the drawing methods. The shapes, sprites and text come down to textured triangles, and
 * BatchFor() decides whether these join the last batch or start a new one. The clip stack and the
 * current world plane are shared state that BatchFor() reads, so they must be set before the
 * drawing they apply to and closed after it.
 */
#include "engine/render/gl/Layer2D.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/gl/FontCache.h"

namespace engine {

namespace {

// The generated shapes share one picture so that fills, discs and rounded panels batch
// together: a disc, a rounded square, a white block and a ring, with clear gaps between them so
// that bilinear sampling never bleeds one into another.
constexpr int kShapesWidth = 512;
// The cells in texels: the disc takes 0 to 256 both ways, the rounded square x 264 to 360, the
// white block x 376 to 384, and the ring y 264 to 504. A cell that grows or moves must keep its
// gap to its neighbours and stay inside 512 by 512.
constexpr int kShapesHeight = 512;
constexpr int kCircleSize = 256;
constexpr int kRoundedX = 264;
constexpr int kRoundedRadius = 32;
// Two corners and a flat middle of one radius: 3 * 32 = 96 texels a side.
constexpr int kRoundedSize = 3 * kRoundedRadius;
constexpr int kWhiteX = 376;
constexpr int kWhiteSize = 8;
constexpr int kRingY = 264;
constexpr int kRingSize = 240;

std::uint8_t Coverage(float signedDistance) {
    // Distance in pixels to the edge, negative inside: one pixel of smooth edge.
    const float c = std::clamp(0.5f - signedDistance, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(c * 255.0f));
}

// The shapes live in the alpha channel alone. The colour is white throughout, the empty texels
// included, so a vertex colour tints a shape exactly and filtering at a rim does not mix in
// another colour.
std::shared_ptr<Texture> MakeShapesTexture() {
    auto texture = std::make_shared<Texture>("Layer2D shapes", kShapesWidth, kShapesHeight);
    std::vector<Color32> pixels(static_cast<std::size_t>(kShapesWidth) * kShapesHeight,
                                Color32(255, 255, 255, 0));
    auto at = [&](int x, int y) -> Color32& {
        return pixels[static_cast<std::size_t>(y) * kShapesWidth + x];
    };
    // One texel less than half the cell, 127 of 128, so the smooth edge ends before the cell does.
    // FillCircle makes up for this margin.
    const float circleRadius = kCircleSize * 0.5f - 1.0f;
    for (int y = 0; y < kCircleSize; ++y) {
        for (int x = 0; x < kCircleSize; ++x) {
            const float dx = x + 0.5f - kCircleSize * 0.5f;
            const float dy = y + 0.5f - kCircleSize * 0.5f;
            at(x, y).a = Coverage(std::sqrt(dx * dx + dy * dy) - circleRadius);
        }
    }
    // The rounded square's corners are quarter circles of kRoundedRadius reaching the border of
    // its cell, so nine-slicing it with that border keeps the curve in the corner cells.
    for (int y = 0; y < kRoundedSize; ++y) {
        for (int x = 0; x < kRoundedSize; ++x) {
            const float px = x + 0.5f;
            const float py = y + 0.5f;
            const float r = static_cast<float>(kRoundedRadius);
            // The nearest point of the inner square that the corner circles are centred on. In the
            // middle the point is the texel itself, so d is -32 and the texel is covered; at the
            // corner texel (0.5, 0.5) the centre is (32, 32), d is about 12.5 and the texel stays
            // empty. Halfway along a side d is -0.5, still full cover, so straight sides reach the
            // cell's border at full strength.
            const float cx = std::clamp(px, r, kRoundedSize - r);
            const float cy = std::clamp(py, r, kRoundedSize - r);
            const float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)) - r;
            at(kRoundedX + x, y).a = Coverage(d);
        }
    }
    for (int y = 0; y < kWhiteSize; ++y) {
        for (int x = 0; x < kWhiteSize; ++x) at(kWhiteX + x, y).a = 255;
    }
    // The ring: covered where the distance from the middle lies between the two radii.
    const float ringOuter = kRingSize * 0.5f - 1.0f;
    // The hole's radius is a fixed fraction of the outer one, so a scaled ring keeps its
    // proportions; StrokeCircle is there for a thickness of the caller's choice.
    const float ringInner = ringOuter * Layer2D::kRingInnerFraction;
    const float ringMiddle = (ringOuter + ringInner) * 0.5f;
    const float ringHalf = (ringOuter - ringInner) * 0.5f;
    for (int y = 0; y < kRingSize; ++y) {
        for (int x = 0; x < kRingSize; ++x) {
            const float dx = x + 0.5f - kRingSize * 0.5f;
            const float dy = y + 0.5f - kRingSize * 0.5f;
            at(x, kRingY + y).a = Coverage(std::fabs(std::sqrt(dx * dx + dy * dy) - ringMiddle) - ringHalf);
        }
    }
    texture->SetPixels(std::move(pixels));
    return texture;
}

// The middle of the white block, (380, 4) in texels. Bilinear sampling there reads white
// neighbours alone, so a plain fill shows its vertex colour unchanged.
Vector2 WhiteUv() {
    return {(kWhiteX + kWhiteSize * 0.5f) / kShapesWidth, (kWhiteSize * 0.5f) / kShapesHeight};
}

// Rectangles that do not meet give a size of zero, not a negative one: spans 0 to 10 and 20 to 30
// give x 20 and width 0.
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Splits at '\n'; a trailing '\n' makes an empty last line, as a reader would count it.
std::vector<std::string_view> SplitLines(std::string_view text) {
    // The pieces are views into the caller's text and last no longer than it does. There is at
    // least one line: empty text gives one empty line, and "a\n" gives "a" and an empty one.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

// The four go together: batches point into the indices, indices into the vertices, and batches
// name their plane by its place in worlds. Clearing one alone would leave the others pointing at
// nothing.
void DrawList2D::Clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    worlds.clear();
}

Layer2D::Layer2D() : _fonts(std::make_unique<FontCache>()) {
    MakeShapes();
}

Layer2D::~Layer2D() = default;

// Adds the layer to the running engine on first use, so callers need no set-up step. Find() is the
// one that looks without adding.
Layer2D& Layer2D::Get() {
    Engine& engine = Engine::Current();
    if (auto* layer = engine.FindSubsystem<Layer2D>()) return *layer;
    return engine.AddSubsystem(std::make_unique<Layer2D>());
}

Layer2D* Layer2D::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindSubsystem<Layer2D>() : nullptr;
}

// The four sprites hold the same texture pointer. BatchFor compares pointers, so this sharing is
// what lets fills, discs and panels fall into one batch.
void Layer2D::MakeShapes() {
    auto shapes = MakeShapesTexture();
    _circle = std::make_shared<Sprite>(
        "Circle", shapes, Rect{0.0f, 0.0f, float(kCircleSize), float(kCircleSize)}, Vector2(0.5f, 0.5f));
    _roundedRect = std::make_shared<Sprite>(
        "RoundedRect", shapes, Rect{float(kRoundedX), 0.0f, float(kRoundedSize), float(kRoundedSize)},
        Vector2(0.5f));
    _white = std::make_shared<Sprite>(
        "White", shapes, Rect{float(kWhiteX), 0.0f, float(kWhiteSize), float(kWhiteSize)}, Vector2(0.5f));
    _ring = std::make_shared<Sprite>(
        "Ring", shapes, Rect{0.0f, float(kRingY), float(kRingSize), float(kRingSize)}, Vector2(0.5f));
}

float Layer2D::RoundedRectBorder() const {
    return static_cast<float>(kRoundedRadius);
}

FontCache& Layer2D::Fonts() {
    return *_fonts;
}

// Keeps the list sorted by order. upper_bound puts a newcomer after those of equal order, so
// painters of one order run in the order they were added: with orders 0 and 10 present, another 0
// lands between them. The id returned is what RemovePainter takes.
int Layer2D::AddPainter(int order, Painter painter) {
    const int id = _nextPainterId++;
    PainterEntry entry{id, order, std::move(painter)};
    auto at = std::upper_bound(_painters.begin(), _painters.end(), order,
                               [](int value, const PainterEntry& e) { return value < e.order; });
    _painters.insert(at, std::move(entry));
    return id;
}

// An id that is not in the list, such as one already removed, changes nothing.
void Layer2D::RemovePainter(int id) {
    std::erase_if(_painters, [id](const PainterEntry& e) { return e.id == id; });
}

void Layer2D::Clear() {
    _list.Clear();
    _clips.clear();
    _world = -1;
}

// The list returned is the layer's own, not a copy: the next Record() or Clear() empties it.
const DrawList2D& Layer2D::Record() {
    Clear();
    // A painter may add or remove painters while it draws; those changes count from the next
    // frame, so walk a copy.
    const std::vector<PainterEntry> painters = _painters;
    _recording = true;
    for (const PainterEntry& entry : painters) {
        // One painter's exception does not cost the frame: what it drew before throwing stays in
        // the list, and the painters after it still run.
        try {
            entry.painter(*this);
        } catch (const std::exception& error) {
            Log::Error("render", std::string("a 2D painter threw: ") + error.what());
        }
        // Each painter must start on the screen with no clip, or its drawing would be cut or
        // placed by the one before. This also tidies up after a painter that threw between a push
        // and its pop.
        if (!_clips.empty() || _world >= 0) {
            Log::Warning("render", "a 2D painter left a clip or a world plane open; closed for it");
            _clips.clear();
            _world = -1;
        }
    }
    _recording = false;
    return _list;
}

// Gives the batch that the next triangles belong to. Just the last batch can be joined, since
// joining an earlier one would change what is drawn over what: a disc, a glyph and a disc make
// three batches, a disc and a fill one. The reference points into the batch list, so it must not
// be kept past the next call that may add a batch.
Batch2D& Layer2D::BatchFor(const std::shared_ptr<Texture>& texture) {
    // Clips are rectangles on the screen, so they do not apply while a world plane is open.
    const bool clipped = _world < 0 && !_clips.empty();
    const PixelRect clip = clipped ? _clips.back() : PixelRect{};
    if (!_list.batches.empty()) {
        Batch2D& last = _list.batches.back();
        // The clip counts in the comparison only for clipped batches and the depth test only for
        // world ones, so a leftover value of either does not split a batch.
        if (last.texture == texture && last.world == _world && last.clipped == clipped &&
            (!clipped || last.clip == clip) && (_world < 0 || last.depthTest == _worldDepthTest)) {
            return last;
        }
    }
    Batch2D batch;
    batch.texture = texture;
    batch.clipped = clipped;
    batch.clip = clip;
    batch.world = _world;
    batch.depthTest = _worldDepthTest;
    // The batch's triangles start at the present end of the indices. Callers must therefore push
    // their indices straight after BatchFor and add the same number to indexCount.
    batch.firstIndex = static_cast<std::uint32_t>(_list.indices.size());
    _list.batches.push_back(std::move(batch));
    return _list.batches.back();
}

void Layer2D::PushQuad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                       Color32 color, const std::shared_ptr<Texture>& texture) {
    // Empty or inverted quads are dropped before BatchFor is asked, so they open no batch.
    // DrawSliced relies on this for cells that have shrunk to nothing.
    if (max.x <= min.x || max.y <= min.y) return;
    Batch2D& batch = BatchFor(texture);
    // Indices count from the start of the whole list, not of the batch: with 8 vertices already
    // there, the quad is 8, 9, 10 and 8, 10, 11.
    const auto base = static_cast<std::uint32_t>(_list.vertices.size());
    _list.vertices.push_back({min, uvMin, color});
    _list.vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
    _list.vertices.push_back({max, uvMax, color});
    _list.vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) _list.indices.push_back(base + i);
    batch.indexCount += 6;
}

void Layer2D::FillRect(const PixelRect& rect, const Color& color) {
    const Vector2 uv = WhiteUv();
    PushQuad(rect.Min(), rect.Max(), uv, uv, ToColor32(color), _white->texture);
}

void Layer2D::DrawTexture(const PixelRect& rect, std::shared_ptr<Texture> texture, const Color& tint,
                          const Rect& uv) {
    // Without a texture the rectangle is filled with the tint, and uv is not used.
    if (!texture) {
        FillRect(rect, tint);
        return;
    }
    PushQuad(rect.Min(), rect.Max(), {uv.x, uv.y}, {uv.x + uv.width, uv.y + uv.height}, ToColor32(tint),
             texture);
}

void Layer2D::DrawSprite(const PixelRect& rect, const Sprite& sprite, const Color& tint) {
    DrawTexture(rect, sprite.texture, tint, sprite.UvRect());
}

// Draws the sprite as a 3 by 3 grid: the corners keep their size, the sides stretch one way and
// the middle both ways. The border is left, bottom, right, top in the sprite's own pixels;
// borderScale turns it into lengths on the target.
void Layer2D::DrawSliced(const PixelRect& rect, const Sprite& sprite, const Vector4& border,
                         const Color& tint, float borderScale) {
    // With no texture or an empty sprite there are no border fractions to work out, and the
    // divisions below would be by zero.
    if (!sprite.texture || sprite.rect.width <= 0.0f || sprite.rect.height <= 0.0f) {
        DrawSprite(rect, sprite, tint);
        return;
    }
    const Rect uv = sprite.UvRect();
    // Border fractions of the sprite's uv, and their sizes on screen.
    const float ul = border.x / sprite.rect.width * uv.width;
    const float ub = border.y / sprite.rect.height * uv.height;
    const float ur = border.z / sprite.rect.width * uv.width;
    const float ut = border.w / sprite.rect.height * uv.height;
    float l = border.x * borderScale, b = border.y * borderScale;
    float r = border.z * borderScale, t = border.w * borderScale;
    // Borders too wide for the rectangle shrink in proportion until they just fit: 32 and 32 in a
    // width of 40 give k = 0.625 and 20 each, leaving the middle column no width. The uv fractions
    // stay as they are, so the corners are squeezed rather than cut off.
    if (l + r > rect.width && l + r > 0.0f) {
        const float k = rect.width / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > rect.height && b + t > 0.0f) {
        const float k = rect.height / (b + t);
        b *= k;
        t *= k;
    }
    const float xs[4] = {rect.x, rect.x + l, rect.x + rect.width - r, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + b, rect.y + rect.height - t, rect.y + rect.height};
    const float us[4] = {uv.x, uv.x + ul, uv.x + uv.width - ur, uv.x + uv.width};
    const float vs[4] = {uv.y, uv.y + ub, uv.y + uv.height - ut, uv.y + uv.height};
    const Color32 color = ToColor32(tint);
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            PushQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color,
                     sprite.texture);
        }
    }
}

void Layer2D::DrawTriangles(std::span<const Vertex2D> vertices, std::shared_ptr<Texture> texture) {
    // Whole triangles only: of 7 vertices the first 6 are drawn.
    const std::size_t count = vertices.size() - vertices.size() % 3;
    if (count == 0) return;
    const bool plain = !texture;
    if (plain) texture = _white->texture;
    Batch2D& batch = BatchFor(texture);
    const auto base = static_cast<std::uint32_t>(_list.vertices.size());
    for (std::size_t i = 0; i < count; ++i) {
        Vertex2D v = vertices[i];
        // Untextured triangles keep their vertex colours, but their uv would land somewhere in the
        // shapes picture, so it is replaced.
        if (plain) v.uv = WhiteUv();
        _list.vertices.push_back(v);
        _list.indices.push_back(base + static_cast<std::uint32_t>(i));
    }
    batch.indexCount += static_cast<std::uint32_t>(count);
}

// Draws the polygon as a fan from its first point, which fills it correctly if it is convex. A
// concave one comes out right only if the first point sees the whole of it.
void Layer2D::FillPolygon(std::span<const Vector2> points, const Color& color,
                          std::shared_ptr<Texture> texture, const PixelRect& uvFrame, const Rect& uv) {
    if (points.size() < 3) return;
    const bool plain = !texture;
    if (plain) texture = _white->texture;
    auto uvOf = [&](const Vector2& p) -> Vector2 {
        if (plain) return WhiteUv();
        // A point's place within uvFrame picks its place within uv, so the picture lies across the
        // frame and the polygon cuts a piece out of it. A frame without width or height reads the
        // middle of uv along that axis.
        const float fx = uvFrame.width > 0.0f ? (p.x - uvFrame.x) / uvFrame.width : 0.5f;
        const float fy = uvFrame.height > 0.0f ? (p.y - uvFrame.y) / uvFrame.height : 0.5f;
        return {uv.x + fx * uv.width, uv.y + fy * uv.height};
    };
    const Color32 c = ToColor32(color);
    Batch2D& batch = BatchFor(texture);
    const auto base = static_cast<std::uint32_t>(_list.vertices.size());
    for (const Vector2& p : points) _list.vertices.push_back({p, uvOf(p), c});
    // Five points give 0 1 2, 0 2 3 and 0 3 4: three triangles, nine indices.
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
        _list.indices.push_back(base);
        _list.indices.push_back(base + i);
        _list.indices.push_back(base + i + 1);
    }
    batch.indexCount += static_cast<std::uint32_t>(3 * (points.size() - 2));
}

void Layer2D::FillRoundedRect(const PixelRect& rect, float radius, const Color& color) {
    // A corner can take at most half the shorter side: radius 50 on a 100 by 40 panel becomes 20,
    // which gives round ends.
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(rect.width, rect.height));
    if (radius <= 0.0f) {
        FillRect(rect, color);
        return;
    }
    const float border = RoundedRectBorder();
    // Scales the picture's 32-texel corner to the radius asked for: radius 8 gives a scale of
    // 0.25.
    DrawSliced(rect, *_roundedRect, Vector4(border), color, radius / border);
}

void Layer2D::FillCircle(const Vector2& centre, float radius, const Color& color) {
    if (radius <= 0.0f) return;
    // The disc's picture has a one-pixel margin round its edge; widen the quad to match.
    const float scale = (kCircleSize * 0.5f) / (kCircleSize * 0.5f - 1.0f);
    // For radius 127 the quad reaches 128 from the centre, which puts the disc's edge exactly at
    // 127.
    const float r = radius * scale;
    DrawSprite({centre.x - r, centre.y - r, 2.0f * r, 2.0f * r}, *_circle, color);
}

void Layer2D::StrokeCircle(const Vector2& centre, float radius, float thickness, const Color& color) {
    // The stroke grows inwards from radius; a thickness as large as the radius fills the disc.
    thickness = std::clamp(thickness, 0.0f, radius);
    if (radius <= 0.0f || thickness <= 0.0f) return;
    // A ring of quads with a half-pixel feather either side, so the edges stay smooth at any
    // size without a picture per thickness.
    const int segments = std::clamp(static_cast<int>(radius * 0.75f), 24, 128);
    const float feather = 0.75f;
    // From the inside out: clear, solid, solid, clear. Radius 20 with thickness 4 gives 15.25,
    // 16.375, 19.625 and 20.75, so the fade straddles each true edge.
    const float radii[4] = {std::max(0.0f, radius - thickness - feather), radius - thickness + feather * 0.5f,
                            radius - feather * 0.5f, radius + feather};
    const Color32 solid = ToColor32(color);
    // The same colour with no alpha, so the feather fades in opacity without shifting towards
    // black.
    Color32 clear = solid;
    clear.a = 0;
    const Vector2 uv = WhiteUv();
    Batch2D& batch = BatchFor(_white->texture);
    const auto base = static_cast<std::uint32_t>(_list.vertices.size());
    // Runs one step past the last segment: the final column repeats the first, so the index loop
    // needs no wrap-around.
    for (int s = 0; s <= segments; ++s) {
        const float a = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
        const Vector2 dir(std::cos(a), std::sin(a));
        for (int k = 0; k < 4; ++k)
            _list.vertices.push_back({centre + dir * radii[k], uv, (k == 0 || k == 3) ? clear : solid});
    }
    // Each segment joins two neighbouring columns with three bands of two triangles, 18 indices in
    // all.
    for (int s = 0; s < segments; ++s) {
        const std::uint32_t a0 = base + static_cast<std::uint32_t>(s * 4);
        const std::uint32_t b0 = a0 + 4;
        for (std::uint32_t k = 0; k < 3; ++k) {
            for (std::uint32_t i : {a0 + k, b0 + k, b0 + k + 1, a0 + k, b0 + k + 1, a0 + k + 1})
                _list.indices.push_back(i);
        }
    }
    batch.indexCount += static_cast<std::uint32_t>(segments * 18);
}

void Layer2D::RegisterFont(const std::string& name, const std::string& path, const std::string& boldPath) {
    _fonts->RegisterFont(name, path, boldPath);
}

TextMetrics Layer2D::MeasureText(std::string_view text, const TextStyle& style) {
    TextMetrics metrics;
    // Without fonts the metrics come back as they were made. Otherwise lines is at least 1, and
    // DrawTextInRect uses that to tell the two apart.
    if (!_fonts->Available()) return metrics;
    const FontCache::LineMetrics line = _fonts->Metrics(style);
    metrics.ascent = line.ascent;
    metrics.descent = line.descent;
    metrics.lineHeight = line.lineHeight;
    const auto lines = SplitLines(text);
    metrics.lines = static_cast<int>(lines.size());
    for (std::string_view l : lines) metrics.width = std::max(metrics.width, _fonts->Advance(l, style));
    // From the first line's ascent to the last line's descent, with full line heights between
    // baselines: ascent 16, descent 4 and line height 24 over three lines give 20 + 48 = 68.
    metrics.height = line.ascent + line.descent + static_cast<float>(lines.size() - 1) * line.lineHeight;
    return metrics;
}

float Layer2D::MeasureAdvance(std::string_view text, const TextStyle& style) {
    if (!_fonts->Available()) return 0.0f;
    // Measures up to the first line break; with none, find gives npos and substr takes the whole
    // text.
    return _fonts->Advance(text.substr(0, text.find('\n')), style);
}

// Here y runs upwards, so each further line sits at a smaller y. Returns the pen's place at the
// end of the last line, on its baseline, where more text can follow on.
Vector2 Layer2D::DrawText(std::string_view text, const Vector2& baseline, const TextStyle& style) {
    if (!_fonts->Available()) return baseline;
    const float lineHeight = _fonts->Metrics(style).lineHeight;
    // On screen, glyphs land on whole pixels so they stay as crisp as they were rasterised.
    const bool snap = _world < 0;
    Vector2 pen = baseline;
    if (snap) pen = {std::round(pen.x), std::round(pen.y)};
    const Color32 color = ToColor32(style.color);
    std::vector<FontCache::PlacedGlyph> glyphs;
    const auto lines = SplitLines(text);
    float endX = pen.x;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        glyphs.clear();
        const float advance = _fonts->LayoutLine(lines[i], style, glyphs);
        for (const auto& g : glyphs) {
            // Glyphs on one page share a texture and so a batch; a glyph from another page starts
            // a new one.
            PushQuad(pen + g.min, pen + g.max, g.uvMin, g.uvMax, color, _fonts->Pages()[g.page]);
        }
        endX = pen.x + advance;
        // The step is rounded as well on screen, or the second and later baselines would drift off
        // whole pixels.
        if (i + 1 < lines.size()) pen.y -= snap ? std::round(lineHeight) : lineHeight;
    }
    return {endX, pen.y};
}

// Places the text as a block, then each line within the block's width. An alignment of 0 is left
// or bottom, 1 right or top. Nothing is wrapped or clipped, so long text runs past rect; the
// rectangle returned is the block's own.
PixelRect Layer2D::DrawTextInRect(std::string_view text, const PixelRect& rect, const TextStyle& style,
                                  const Vector2& alignment) {
    const TextMetrics metrics = MeasureText(text, style);
    if (metrics.lines == 0) return {rect.x, rect.y, 0.0f, 0.0f};
    // With a height of 100 from y 0, text 40 high and alignment 0.5, top is 100 - 60 * 0.5 = 70,
    // and the block spans 30 to 70.
    const float top = rect.y + rect.height - (rect.height - metrics.height) * (1.0f - alignment.y);
    const float left = rect.x + (rect.width - metrics.width) * alignment.x;
    const auto lines = SplitLines(text);
    float baseline = top - metrics.ascent;
    for (std::string_view line : lines) {
        const float width = _fonts->Advance(line, style);
        // Lines go out one at a time because each has its own start: a line narrower than the
        // widest is shifted by its share of the difference.
        DrawText(line, {left + (metrics.width - width) * alignment.x, baseline}, style);
        baseline -= metrics.lineHeight;
    }
    return {left, top - metrics.height, metrics.width, metrics.height};
}

void Layer2D::PushClip(const PixelRect& rect) {
    // A nested clip can narrow the one around it but not widen it, and popping brings the outer
    // one back as it was.
    _clips.push_back(_clips.empty() ? rect : Intersect(_clips.back(), rect));
}

void Layer2D::PopClip() {
    if (_clips.empty()) {
        Log::Warning("render", "PopClip without a PushClip");
        return;
    }
    _clips.pop_back();
}

// From here to EndWorld, coordinates lie on the given plane rather than on the screen. Planes do
// not nest: a second BeginWorld replaces the first, and one EndWorld returns to the screen.
void Layer2D::BeginWorld(const Matrix4x4& planeToWorld, bool depthTest) {
    _list.worlds.push_back(planeToWorld);
    _world = static_cast<int>(_list.worlds.size()) - 1;
    _worldDepthTest = depthTest;
}

void Layer2D::EndWorld() {
    // The matrix stays in the list, since batches already recorded refer to it by index.
    _world = -1;
    _worldDepthTest = true;
}

// A plane for BeginWorld with its origin at position, parallel to the main camera's view rather
// than turned towards the camera's own position. At 0.01 metres per pixel, 100 pixels span one
// metre. Without a main camera the plane follows the world's axes.
Matrix4x4 Layer2D::FacingCamera(const Vector3& position, float metresPerPixel) {
    Vector3 right = Vec3::right;
    Vector3 up = Vec3::up;
    Vector3 toward = Vec3::back;
    if (Camera* camera = Camera::Main()) {
        Transform* t = camera->GetTransform();
        right = t->Right();
        up = t->Up();
        toward = -t->Forward();
    }
    Matrix4x4 m(1.0f);
    // The axes go in as columns; right and up carry the scale, while the axis towards the camera
    // keeps its length.
    m[0] = Vector4(right * metresPerPixel, 0.0f);
    m[1] = Vector4(up * metresPerPixel, 0.0f);
    m[2] = Vector4(toward, 0.0f);
    m[3] = Vector4(position, 1.0f);
    return m;
}

}  // namespace engine
