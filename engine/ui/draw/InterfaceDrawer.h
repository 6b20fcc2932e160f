#pragma once

// Draws the interface on the 2D layer: every active, enabled root canvas in the event system's
// draw order (world-space canvases first, then by sorting order, then the canvas made first),
// and inside a canvas every active, enabled image and text in hierarchy order: a parent under
// its children, a later sibling over an earlier one. Controls have no drawing of their own:
// their faces, fills, handles and lists are images and texts, tinted through DrawColor().
//
// Screen-space canvases are drawn in screen pixels through each element's Transform, so
// rotated and scaled elements (a breathing button, a panel popping open) are drawn as they
// stand. A world-space canvas is drawn on its own plane (Layer2D::BeginWorld with the canvas
// Transform's world matrix, one plane unit per canvas unit), so a balloon floats over its place
// and faces where its Transform faces.
//
// What each frame costs: one walk over the canvases' objects and the layer's own lists. Text is
// laid out again only when the label changed (its Version(), size, font, alignment, rectangle,
// or its scale on screen by more than 15 %); colours and alpha are applied afresh every
// frame, so a fading label costs no layout.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Subsystem.h"
#include "engine/render/Color.h"
#include "engine/render/gl/Layer2D.h"
#include "engine/ui/draw/TextLayout.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;
class Image;
class Sprite;
class Text;
class Texture;

class InterfaceDrawer final : public Subsystem {
public:
    // Where the interface paints among the 2D layer's painters (lower first).
    static constexpr int kPainterOrder = 1000;
    static constexpr SubsystemSlot kSlot = SubsystemSlot::InterfaceDrawer;

    explicit InterfaceDrawer(Engine& engine);

    // The running engine's drawer, added and hooked onto its 2D layer on first use.
    static InterfaceDrawer& Get();
    // The running engine's drawer if it has one; never adds it.
    static InterfaceDrawer* Find();

    // Draws every canvas into the layer: what the painter does once a frame.
    void Paint(Layer2D& layer);

    // The nine-slice border of a sprite (left, bottom, right, top, in the sprite's pixels) for
    // images of type Sliced. The layer's rounded-rectangle sprite is known already. A sliced
    // image whose sprite has no border is drawn stretched (and said so once).
    void SetSliceBorder(const std::shared_ptr<Sprite>& sprite, const Vector4& border);

    // How many text layouts were made so far, and how many are kept: the cache at work.
    std::uint64_t TextLayoutsBuilt() const { return _layoutsBuilt; }
    std::size_t TextLayoutsKept() const { return _layouts.size(); }
    // The layout a label was last drawn with, and the font size it was drawn at (its fontSize,
    // or the size best fit chose); none before it was drawn.
    const TextLayout* LaidOut(const Text& text) const;
    float ShownFontSize(const Text& text) const;

private:
    struct CachedLayout {
        Ref<Text> owner;
        std::uint64_t version = 0;
        float fontSize = 0.0f;
        bool richText = true;
        std::string font;
        int alignment = 0;
        PixelRect rect;
        float rasterScale = 0.0f;
        int fontStyle = 0;
        bool bestFit = false;
        float minSize = 0.0f;
        float maxSize = 0.0f;
        float outline = 0.0f;
        std::uint64_t lastPaint = 0;
        TextLayout layout;
        // With best fit: the runs at the size found, and that size.
        std::vector<TextRun> scaledRuns;
        float shownSize = 0.0f;
    };
    // The model's fill polygon of a filled image, kept while its fill settings stand still (most
    // gauges are still most of the time).
    struct CachedFill {
        Ref<Image> owner;
        int method = 0;
        int origin = 0;
        bool clockwise = true;
        float amount = -1.0f;
        std::uint64_t lastPaint = 0;
        std::vector<Vector2> polygon;
    };
    struct SliceBorder {
        std::weak_ptr<Sprite> sprite;
        Vector4 border{0.0f};
    };

    void DrawCanvas(Layer2D& layer, Canvas& canvas);
    void Walk(Layer2D& layer, GameObject& object, const Matrix4x4& matrix, const PixelRect& rect,
              float parentAlpha);
    void DrawImage(Layer2D& layer, const Image& image, const Matrix4x4& matrix, const PixelRect& rect,
                   float alpha);
    void DrawText(Layer2D& layer, const Text& text, const Matrix4x4& matrix, const PixelRect& rect,
                  float alpha);
    const std::vector<Vector2>& FillPolygonOf(const Image& image);
    const TextLayout& LayoutFor(Layer2D& layer, const Text& text, const PixelRect& rect, float rasterScale);
    const Sprite* InlineSprite(const Text& text, int index);
    const Vector4* BorderOf(const Layer2D& layer, const Image& image, const Sprite& sprite);
    void DropStaleCaches();

    // Quads go into a scratch list that is handed to the layer whenever the texture changes.
    void UseTexture(Layer2D& layer, const std::shared_ptr<Texture>& texture);
    void Flush(Layer2D& layer);
    void EmitQuad(const Matrix4x4& matrix, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax,
                  Color32 color, Vector2 offset = Vector2(0.0f));

    Engine& _engine;
    bool _worldPlane = false;
    std::uint64_t _paints = 0;
    std::uint64_t _layoutsBuilt = 0;
    std::unordered_map<const Text*, CachedLayout> _layouts;
    std::unordered_map<const Image*, CachedFill> _fills;
    std::map<const Sprite*, SliceBorder> _borders;
    Vector4 _roundedRectBorder{0.0f};
    std::set<std::string> _warned;
    std::shared_ptr<Texture> _texture;
    std::vector<Vertex2D> _scratch;
};

}  // namespace engine
