#include "engine/ui/draw/InterfaceDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/gl/FontCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/draw/TextSpriteAsset.h"
#include "engine/ui/draw/TextSpriteSheet.h"

namespace engine {
namespace {

// Sprite pixels per canvas unit at a sprite's own pixels-per-unit of 100: the slice borders of
// a sprite made at 200 pixels per unit are half as wide on the interface.
constexpr float kReferencePixelsPerUnit = 100.0f;
// A label is laid out again for its scale on screen only when that moved by more than this
// factor: a breathing button keeps its glyphs, a panel that pops open gets sharp ones.
constexpr float kRasterScaleSlack = 1.15f;
// Text layouts and fill polygons of elements not drawn for this many paints are let go.
constexpr std::uint64_t kKeepPaints = 256;

Matrix4x4 LocalMatrix(const Transform& transform) {
    Matrix4x4 m = glm::mat4_cast(transform.LocalRotation());
    const Vector3 scale = transform.LocalScale();
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(transform.LocalPosition(), 1.0f);
    return m;
}

// The plane point of a local point (x, y, 0): what the layer is given.
Vector2 Apply(const Matrix4x4& m, const Vector2& p) {
    return {m[0][0] * p.x + m[1][0] * p.y + m[3][0], m[0][1] * p.x + m[1][1] * p.y + m[3][1]};
}

// A rectangle in its own local space from its parent's size, as the layout places it (the
// Transform already holds where its pivot sits).
PixelRect RectIn(const RectTransform& rect, const Vector2& parentSize) {
    const Vector2 size = (rect.AnchorMax() - rect.AnchorMin()) * parentSize + rect.SizeDelta();
    const Vector2 pivot = rect.Pivot();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The enabled canvas groups of one object: the product of their alphas, and whether one of
// them shuts out the groups above.
void GroupsOn(const GameObject& object, float& alpha, bool& ignoreParents) {
    alpha = 1.0f;
    ignoreParents = false;
    for (const auto& component : object.Components()) {
        const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
        if (!group || !group->Enabled() || group->IsDestroyed()) continue;
        alpha *= group->alpha;
        ignoreParents = ignoreParents || group->ignoreParentGroups;
    }
}

// CanvasGroup::AlphaAt's rule, worked out once per object on the way down instead of once per
// graphic on the way up.
float AlphaBelow(const GameObject& object, float parentAlpha) {
    float own = 1.0f;
    bool ignoreParents = false;
    GroupsOn(object, own, ignoreParents);
    return ignoreParents ? own : parentAlpha * own;
}

// The groups' alpha above a root canvas (a canvas under a 3D object that a group fades).
float AlphaAbove(const GameObject& object) {
    float alpha = 1.0f;
    for (const Transform* at = object.GetTransform()->Parent(); at; at = at->Parent()) {
        float own = 1.0f;
        bool ignoreParents = false;
        GroupsOn(*at->GetGameObject(), own, ignoreParents);
        alpha *= own;
        if (ignoreParents) break;
    }
    return alpha;
}

void UvOf(const Sprite& sprite, Vector2& uvMin, Vector2& uvMax) {
    const Rect uv = sprite.UvRect();
    uvMin = {uv.x, uv.y};
    uvMax = {uv.x + uv.width, uv.y + uv.height};
}

}  // namespace

InterfaceDrawer::InterfaceDrawer(Engine& engine) : _engine(engine) {}

InterfaceDrawer& InterfaceDrawer::Get() {
    Engine& engine = Engine::Current();
    if (auto* drawer = engine.FindSubsystem<InterfaceDrawer>()) return *drawer;
    auto* drawer = &engine.AddSubsystem(std::make_unique<InterfaceDrawer>(engine));
    // The layer and the drawer both belong to the engine and go with it, so the painter never
    // outlives what it calls.
    Layer2D::Get().AddPainter(kPainterOrder, [drawer](Layer2D& layer) { drawer->Paint(layer); });
    return *drawer;
}

InterfaceDrawer* InterfaceDrawer::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindSubsystem<InterfaceDrawer>() : nullptr;
}

void InterfaceDrawer::SetSliceBorder(const std::shared_ptr<Sprite>& sprite, const Vector4& border) {
    if (!sprite) return;
    _borders[sprite.get()] = {sprite, border};
}

void InterfaceDrawer::Paint(Layer2D& layer) {
    ++_paints;
    _roundedRectBorder = Vector4(layer.RoundedRectBorder());
    if (EventSystem* events = _engine.FindSubsystem<EventSystem>()) {
        for (Canvas* canvas : events->CanvasesInDrawOrder()) DrawCanvas(layer, *canvas);
    }
    Flush(layer);
    _texture.reset();
    if (_paints % kKeepPaints == 0) DropStaleCaches();
}

void InterfaceDrawer::DrawCanvas(Layer2D& layer, Canvas& canvas) {
    // Reading the canvas's rectangle lays a screen-space canvas out again when the screen or
    // its scale factor changed since, so a drawing outside the frame (a test's Record, a
    // screenshot) sees the screen as it is. Below it the Transforms hold the layout: setters lay
    // out at once, and moves of a Transform (tweens) are what is to be drawn.
    const PixelRect own = canvas.GetRectTransform()->Rect();
    GameObject& object = *canvas.GetGameObject();
    const Transform& transform = *canvas.GetTransform();
    const float alpha = AlphaAbove(object);
    _worldPlane = canvas.renderMode == RenderMode::WorldSpace;
    if (_worldPlane) {
        // The canvas's own local space is the plane: its elements are placed relative to it.
        layer.BeginWorld(transform.LocalToWorldMatrix());
        Walk(layer, object, Matrix4x4(1.0f), own, alpha);
        Flush(layer);
        layer.EndWorld();
    } else {
        Walk(layer, object, transform.LocalToWorldMatrix(), own, alpha);
        Flush(layer);
    }
    _worldPlane = false;
}

void InterfaceDrawer::Walk(Layer2D& layer, GameObject& object, const Matrix4x4& matrix, const PixelRect& rect,
                           float parentAlpha) {
    const float alpha = AlphaBelow(object, parentAlpha);
    for (const auto& component : object.Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
            DrawImage(layer, *image, matrix, rect, alpha);
        } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
            DrawText(layer, *text, matrix, rect, alpha);
        }
    }
    const Vector2 size{rect.width, rect.height};
    for (const Transform* child : object.GetTransform()->Children()) {
        GameObject& childObject = *child->GetGameObject();
        if (!childObject.ActiveInHierarchy()) continue;
        // Below a plain object (no rectangle) rectangles lay out in a point at its origin.
        const auto* childRect = childObject.GetComponent<RectTransform>();
        Walk(layer, childObject, matrix * LocalMatrix(*child),
             childRect ? RectIn(*childRect, size) : PixelRect{}, alpha);
    }
}

void InterfaceDrawer::DrawImage(Layer2D& layer, const Image& image, const Matrix4x4& matrix,
                                const PixelRect& rect, float alpha) {
    Color color = image.color * image.Tint();
    color.a *= image.TintAlpha() * alpha;
    if (color.a <= 0.0f) return;
    const std::shared_ptr<Sprite>& sprite = image.ActiveSprite();
    const Sprite* shown = sprite && sprite->texture ? sprite.get() : nullptr;
    const PixelRect area = image.preserveAspect && shown ? image.DrawingRect() : rect;
    if (!(area.width > 0.0f) || !(area.height > 0.0f)) return;

    Vector2 uvMin, uvMax;
    if (shown) {
        UvOf(*shown, uvMin, uvMax);
        UseTexture(layer, shown->texture);
    } else {
        // No picture: the plain white of the layer's shapes, sampled at its middle.
        const Sprite& white = *layer.WhiteSprite();
        UvOf(white, uvMin, uvMax);
        uvMin = uvMax = (uvMin + uvMax) * 0.5f;
        UseTexture(layer, white.texture);
    }
    const Color32 color32 = ToColor32(color);
    const Vector2 origin = area.Min();
    const Vector2 size{area.width, area.height};

    if (image.type == ImageType::Filled) {
        const std::vector<Vector2>& polygon = FillPolygonOf(image);
        if (polygon.size() < 3) return;
        auto vertex = [&](const Vector2& f) {
            return Vertex2D{Apply(matrix, origin + f * size), uvMin + f * (uvMax - uvMin), color32};
        };
        // A fan from the first point: the sweep's centre for a radial fill, a corner otherwise.
        for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
            _scratch.push_back(vertex(polygon[0]));
            _scratch.push_back(vertex(polygon[i]));
            _scratch.push_back(vertex(polygon[i + 1]));
        }
        return;
    }
    if (image.type == ImageType::Sliced && shown && shown->rect.width > 0.0f && shown->rect.height > 0.0f) {
        if (const Vector4* border = BorderOf(layer, image, *shown)) {
            const float unitsPerPixel = kReferencePixelsPerUnit / std::max(shown->pixelsPerUnit, 1e-3f);
            float l = border->x * unitsPerPixel, b = border->y * unitsPerPixel;
            float r = border->z * unitsPerPixel, t = border->w * unitsPerPixel;
            // Corners wider than the rectangle shrink together so that they still meet.
            if (l + r > size.x && l + r > 0.0f) {
                const float k = size.x / (l + r);
                l *= k;
                r *= k;
            }
            if (b + t > size.y && b + t > 0.0f) {
                const float k = size.y / (b + t);
                b *= k;
                t *= k;
            }
            const Vector2 uvSize = uvMax - uvMin;
            const float xs[4] = {origin.x, origin.x + l, origin.x + size.x - r, origin.x + size.x};
            const float ys[4] = {origin.y, origin.y + b, origin.y + size.y - t, origin.y + size.y};
            const float us[4] = {uvMin.x, uvMin.x + border->x / shown->rect.width * uvSize.x,
                                 uvMax.x - border->z / shown->rect.width * uvSize.x, uvMax.x};
            const float vs[4] = {uvMin.y, uvMin.y + border->y / shown->rect.height * uvSize.y,
                                 uvMax.y - border->w / shown->rect.height * uvSize.y, uvMax.y};
            for (int j = 0; j < 3; ++j) {
                for (int i = 0; i < 3; ++i) {
                    if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                    EmitQuad(matrix, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                             {us[i + 1], vs[j + 1]}, color32);
                }
            }
            return;
        }
    }
    // Simple, and tiled for now (stretched like simple).
    EmitQuad(matrix, origin, origin + size, uvMin, uvMax, color32);
}

void InterfaceDrawer::DrawText(Layer2D& layer, const Text& text, const Matrix4x4& matrix,
                               const PixelRect& rect, float alpha) {
    if (!(text.fontSize > 0.0f) || text.GetText().empty()) return;
    const Color tint = text.Tint();
    const float alphaScale = tint.a * text.TintAlpha() * alpha;
    if (text.color.a * alphaScale <= 0.0f) return;
    // Glyphs are made for the label's size on the plane: screen pixels on a screen canvas.
    const float rasterScale = std::hypot(matrix[0][0], matrix[0][1]);
    if (!(rasterScale > 1e-4f)) return;

    const TextLayout& layout = LayoutFor(layer, text, rect, rasterScale);
    if (layout.Quads().empty()) return;
    const std::vector<TextRun>& runs = text.Runs();
    const auto& pages = layer.Fonts().Pages();
    // Upright on the screen, each line starts on a whole pixel so its glyphs stay as crisp as
    // they were rasterised.
    const bool snap = !_worldPlane && matrix[0][1] == 0.0f && matrix[1][0] == 0.0f;
    // The whole-pixel nudge of a quad's line (none when not upright), worked out once a line.
    int offsetLine = -1;
    Vector2 offset{0.0f};
    auto lineOffset = [&](const TextLayout::Quad& quad) {
        if (snap && quad.line != offsetLine) {
            offsetLine = quad.line;
            const Vector2 at = Apply(matrix, layout.Lines()[static_cast<std::size_t>(quad.line)].origin);
            offset = Vector2(std::round(at.x), std::round(at.y)) - at;
        }
        return offset;
    };

    // The outline first, so the letters lie over it: every glyph four times, once to each
    // diagonal side.
    const Outline* outline = text.GetComponent<Outline>();
    if (outline && outline->IsActiveAndEnabled()) {
        Color effect = outline->effectColor * tint;
        effect.a =
            outline->effectColor.a * (outline->useGraphicAlpha ? text.color.a * alphaScale : alphaScale);
        if (effect.a > 0.0f) {
            const Vector2 d = outline->effectDistance;
            const Vector2 sides[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
            const Color32 effect32 = ToColor32(effect);
            for (const TextLayout::Quad& quad : layout.Quads()) {
                if (quad.page < 0 || quad.page >= static_cast<int>(pages.size())) continue;
                const Vector2 nudge = lineOffset(quad);
                UseTexture(layer, pages[static_cast<std::size_t>(quad.page)]);
                for (const Vector2& side : sides) {
                    EmitQuad(matrix, quad.min + side, quad.max + side, quad.uvMin, quad.uvMax, effect32,
                             nudge);
                }
            }
        }
    }

    // The rims next, all of them before any letter, so a letter's rim never covers its
    // neighbour.
    if (!layout.Rims().empty()) {
        Color rim = text.outlineColor * tint;
        rim.a = text.outlineColor.a * text.color.a * alphaScale;
        if (rim.a > 0.0f) {
            const Color32 rim32 = ToColor32(rim);
            for (const TextLayout::Quad& quad : layout.Rims()) {
                if (quad.page < 0 || quad.page >= static_cast<int>(pages.size())) continue;
                const Vector2 nudge = lineOffset(quad);
                UseTexture(layer, pages[static_cast<std::size_t>(quad.page)]);
                EmitQuad(matrix, quad.min, quad.max, quad.uvMin, quad.uvMax, rim32, nudge);
            }
        }
    }

    for (const TextLayout::Quad& quad : layout.Quads()) {
        const Vector2 nudge = lineOffset(quad);
        const TextRun& run = runs[static_cast<std::size_t>(quad.run)];
        // A <color> run takes its own colour; the label's alpha (the fade of a rising money
        // text) still applies to it.
        Color color = run.color ? *run.color : text.color;
        color = color * tint;
        color.a = (run.color ? run.color->a * text.color.a : text.color.a) * alphaScale;

        if (quad.page >= 0) {
            if (quad.page >= static_cast<int>(pages.size())) continue;
            UseTexture(layer, pages[static_cast<std::size_t>(quad.page)]);
            EmitQuad(matrix, quad.min, quad.max, quad.uvMin, quad.uvMax, ToColor32(color), nudge);
            continue;
        }
        Vector2 uvMin, uvMax;
        const Sprite* sprite = InlineSprite(text, quad.spriteIndex);
        if (sprite && sprite->texture) {
            // Icons keep their own colours; only the tint and the fade reach them.
            UvOf(*sprite, uvMin, uvMax);
            UseTexture(layer, sprite->texture);
            EmitQuad(matrix, quad.min, quad.max, uvMin, uvMax, ToColor32({tint.r, tint.g, tint.b, color.a}),
                     nudge);
        } else {
            const Sprite& disc = *layer.CircleSprite();
            UvOf(disc, uvMin, uvMax);
            UseTexture(layer, disc.texture);
            EmitQuad(matrix, quad.min, quad.max, uvMin, uvMax, ToColor32(color), nudge);
        }
    }
}

const TextLayout* InterfaceDrawer::LaidOut(const Text& text) const {
    const auto found = _layouts.find(&text);
    if (found == _layouts.end() || found->second.owner.Get() != &text) return nullptr;
    return &found->second.layout;
}

float InterfaceDrawer::ShownFontSize(const Text& text) const {
    const auto found = _layouts.find(&text);
    if (found == _layouts.end() || found->second.owner.Get() != &text) return 0.0f;
    return found->second.shownSize;
}

const TextLayout& InterfaceDrawer::LayoutFor(Layer2D& layer, const Text& text, const PixelRect& rect,
                                             float rasterScale) {
    auto [at, added] = _layouts.try_emplace(&text);
    CachedLayout& entry = at->second;
    const bool stale = added || entry.owner.Get() != &text || entry.version != text.Version() ||
                       entry.fontSize != text.fontSize || entry.richText != text.richText ||
                       entry.font != text.font || entry.alignment != static_cast<int>(text.alignment) ||
                       entry.fontStyle != static_cast<int>(text.fontStyle) ||
                       entry.bestFit != text.resizeTextForBestFit ||
                       entry.minSize != text.resizeTextMinSize || entry.maxSize != text.resizeTextMaxSize ||
                       entry.outline != text.outlineWidth || entry.rect != rect ||
                       rasterScale > entry.rasterScale * kRasterScaleSlack ||
                       rasterScale * kRasterScaleSlack < entry.rasterScale;
    entry.lastPaint = _paints;
    if (!stale) return entry.layout;

    entry.owner = Ref<Text>(const_cast<Text*>(&text));
    entry.version = text.Version();
    entry.fontSize = text.fontSize;
    entry.richText = text.richText;
    entry.font = text.font;
    entry.alignment = static_cast<int>(text.alignment);
    entry.rect = rect;
    entry.rasterScale = rasterScale;
    entry.fontStyle = static_cast<int>(text.fontStyle);
    entry.bestFit = text.resizeTextForBestFit;
    entry.minSize = text.resizeTextMinSize;
    entry.maxSize = text.resizeTextMaxSize;
    entry.outline = text.outlineWidth;
    TextLayout::Settings settings;
    if (text.outlineWidth > 0.0f && text.fontSize > 0.0f)
        settings.outline = text.outlineWidth / text.fontSize;
    settings.font = text.font;
    settings.alignment = text.alignment;
    settings.rect = rect;
    settings.rasterScale = rasterScale;
    if (!text.resizeTextForBestFit || !(text.fontSize > 0.0f)) {
        entry.layout.Build(text.Runs(), settings, layer.Fonts());
        ++_layoutsBuilt;
        entry.shownSize = text.fontSize;
        return entry.layout;
    }
    // The largest whole size that fits, by halving the range between the two bounds.
    const std::vector<TextRun>& runs = text.Runs();
    auto layAt = [&](int size) {
        entry.scaledRuns = runs;
        const float scale = static_cast<float>(size) / text.fontSize;
        for (TextRun& run : entry.scaledRuns) run.size *= scale;
        entry.layout.Build(entry.scaledRuns, settings, layer.Fonts());
        ++_layoutsBuilt;
        return entry.layout.Fits();
    };
    int low = std::max(1, static_cast<int>(std::ceil(text.resizeTextMinSize)));
    int high = std::max(low, static_cast<int>(std::floor(text.resizeTextMaxSize)));
    if (layAt(high)) {
        entry.shownSize = static_cast<float>(high);
        return entry.layout;
    }
    // `high` does not fit; find the largest size in [low, high) that does (or low).
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        if (layAt(middle)) {
            low = middle;
        } else {
            high = middle;
        }
    }
    layAt(low);
    entry.shownSize = static_cast<float>(low);
    return entry.layout;
}

const Sprite* InterfaceDrawer::InlineSprite(const Text& text, int index) {
    if (index < 0) return nullptr;
    if (index < static_cast<int>(text.spriteSheet.size()) &&
        text.spriteSheet[static_cast<std::size_t>(index)]) {
        return text.spriteSheet[static_cast<std::size_t>(index)].get();
    }
    if (const auto* sheet = text.GetComponentInParent<TextSpriteSheet>(true); sheet && sheet->Enabled()) {
        if (const auto asset = TextSpriteAsset::Find(sheet->assetName)) {
            if (const Sprite* sprite = asset->Get(index)) return sprite;
        } else if (_warned.insert("asset:" + sheet->assetName).second) {
            Log::Warning("ui", "TextSpriteSheet on '" + sheet->Name() + "' names the sprite asset '" +
                                   sheet->assetName +
                                   "', which is not registered; its labels use the default");
        }
    }
    if (const auto asset = TextSpriteAsset::Default()) return asset->Get(index);
    return nullptr;
}

const Vector4* InterfaceDrawer::BorderOf(const Layer2D& layer, const Image& image, const Sprite& sprite) {
    if (&sprite == layer.RoundedRectSprite().get()) return &_roundedRectBorder;
    const auto found = _borders.find(&sprite);
    if (found != _borders.end()) {
        if (!found->second.sprite.expired()) return &found->second.border;
        // A sprite freed since; another has its address now.
        _borders.erase(found);
    }
    if (_warned.insert("border:" + sprite.name).second) {
        Log::Warning("ui", "Image on '" + image.Name() + "' is sliced, but its sprite '" + sprite.name +
                               "' has no slice border (InterfaceDrawer::SetSliceBorder); drawn stretched");
    }
    return nullptr;
}

const std::vector<Vector2>& InterfaceDrawer::FillPolygonOf(const Image& image) {
    auto [at, added] = _fills.try_emplace(&image);
    CachedFill& entry = at->second;
    entry.lastPaint = _paints;
    if (!added && entry.owner.Get() == &image && entry.method == static_cast<int>(image.fillMethod) &&
        entry.origin == image.fillOrigin && entry.clockwise == image.fillClockwise &&
        entry.amount == image.FillAmount()) {
        return entry.polygon;
    }
    entry.owner = Ref<Image>(const_cast<Image*>(&image));
    entry.method = static_cast<int>(image.fillMethod);
    entry.origin = image.fillOrigin;
    entry.clockwise = image.fillClockwise;
    entry.amount = image.FillAmount();
    entry.polygon = image.FillPolygon();
    return entry.polygon;
}

void InterfaceDrawer::DropStaleCaches() {
    auto stale = [this](const auto& item) {
        return !item.second.owner || item.second.lastPaint + kKeepPaints < _paints;
    };
    std::erase_if(_layouts, stale);
    std::erase_if(_fills, stale);
}

void InterfaceDrawer::UseTexture(Layer2D& layer, const std::shared_ptr<Texture>& texture) {
    if (texture == _texture) return;
    Flush(layer);
    _texture = texture;
}

void InterfaceDrawer::Flush(Layer2D& layer) {
    if (_scratch.empty()) return;
    layer.DrawTriangles(_scratch, _texture);
    _scratch.clear();
}

void InterfaceDrawer::EmitQuad(const Matrix4x4& matrix, Vector2 min, Vector2 max, Vector2 uvMin,
                               Vector2 uvMax, Color32 color, Vector2 offset) {
    if (!(max.x > min.x) || !(max.y > min.y)) return;
    const Vertex2D a{Apply(matrix, min) + offset, uvMin, color};
    const Vertex2D b{Apply(matrix, {max.x, min.y}) + offset, {uvMax.x, uvMin.y}, color};
    const Vertex2D c{Apply(matrix, max) + offset, uvMax, color};
    const Vertex2D d{Apply(matrix, {min.x, max.y}) + offset, {uvMin.x, uvMax.y}, color};
    for (const Vertex2D* v : {&a, &b, &c, &a, &c, &d}) _scratch.push_back(*v);
}

}  // namespace engine
