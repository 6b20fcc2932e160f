#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"

namespace engine {

class Canvas;

enum class RectAxis { Horizontal, Vertical };

// The rectangle of an interface object, laid out inside its parent's rectangle.
//
// How it sits beside Transform. Every GameObject keeps its Transform, and the Transform stays the
// one truth for rotation, scale, local z and the hierarchy. A RectTransform is a component beside
// it that owns the 2D layout (anchors, pivot, anchored position, size delta) and writes the
// Transform's local x and y: the place of the pivot in the parent's rectangle. Everything that
// reads the Transform (tweens, world positions, drawing) therefore sees the laid-out place.
// The other way round, when something moves the Transform itself (a tween of the position,
// SetPosition, SetParent keeping the world placement), the rectangle picks the move up the next
// time it is read or laid out: the anchored position becomes whatever puts the pivot there.
//
// Coordinates. A rectangle's own local space has its origin at its pivot, x right, y up, in the
// units of its canvas (screen pixels divided by the canvas's scale factor). Rect() is in that
// space; RectInParent() in the parent's. The parent rectangle is the RectTransform of the parent
// object; an object whose parent has none (a world-space canvas under a 3D object) lays out in a
// point-sized parent at the origin, so its anchored position is simply its local x and y.
//
// The familiar rules: the anchors are fractions of the parent's rectangle; with both anchors
// at one point the rectangle has the size sizeDelta and its pivot sits anchoredPosition away
// from that point; with the anchors apart the rectangle stretches with the parent and sizeDelta
// is how much larger than the anchors' span it is. offsetMin/offsetMax are the distances of the
// lower-left and upper-right corners from their anchors. Setting the anchors or the pivot keeps
// the anchored position and size delta (the rectangle moves); setting an offset keeps the other
// corner where it is.
//
// Layout is kept current three ways: a setter lays out the rectangle and everything below it at
// once; reading a rectangle first brings its chain of parents up to date; and before drawing
// the event system lays out what changed without being asked about: a new rectangle, one moved
// to another parent, a canvas switched on, and a changed screen size or scale factor.
class RectTransform final : public Component {
public:
    RectTransform();

    // The rectangle of `object`, added when it has none. Interface components call this when
    // first asked, so a builder need not add the rectangle first.
    static RectTransform* Ensure(GameObject& object);

    Vector2 AnchorMin() const;
    void SetAnchorMin(const Vector2& anchor);
    Vector2 AnchorMax() const;
    void SetAnchorMax(const Vector2& anchor);
    void SetAnchors(const Vector2& min, const Vector2& max);
    // Fraction of the rectangle (0, 0 lower left .. 1, 1 upper right) that sits at the
    // position and about which it scales and turns.
    Vector2 Pivot() const;
    void SetPivot(const Vector2& pivot);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vector2& position);
    Vector2 SizeDelta() const;
    void SetSizeDelta(const Vector2& size);
    Vector2 OffsetMin() const;
    void SetOffsetMin(const Vector2& offset);
    Vector2 OffsetMax() const;
    void SetOffsetMax(const Vector2& offset);
    // Makes the rectangle `size` long along the axis, keeping its anchors and pivot point.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // In the rectangle's own local space (origin at the pivot).
    PixelRect Rect() const;
    Vector2 Size() const;
    // In the parent's local space (origin at the parent's pivot).
    PixelRect RectInParent() const;
    // Corners in world space: lower left, upper left, upper right, lower right. On a
    // screen-space canvas world units are screen pixels.
    std::array<Vector3, 4> WorldCorners() const;
    // The corners on the screen, in pixels; false when the rectangle is not on a canvas that
    // reaches the screen (a world-space canvas without a camera or a camera projection).
    bool ScreenCorners(std::array<Vector2, 4>& corners) const;
    // The smallest screen rectangle (pixels, origin lower left) around the corners; empty
    // when ScreenCorners fails.
    PixelRect ScreenRect() const;
    bool ContainsScreenPoint(const Vector2& screenPixels) const;
    // The screen point in the rectangle's own local space (origin at the pivot); false when
    // the rectangle does not reach the screen or has no area there.
    bool ScreenPointToLocalPoint(const Vector2& screenPixels, Vector2& localPoint) const;

    RectTransform* ParentRect() const;
    // The nearest canvas at or above this object, or none.
    Canvas* GetCanvas() const;
    // Lays out this rectangle and everything below it now.
    void ForceUpdateRectTransforms();

protected:
    // Rectangles below lay out against their new parent (none, if theirs had no rectangle).
    void OnDestroy() override;

private:
    friend class Canvas;
    friend class EventSystem;

    // Brings the chain from the topmost rectangle down to this one up to date; the parent's
    // rectangle as it now stands (a point at the origin when there is none).
    PixelRect Pull() const;
    // Takes over a move of the Transform that this rectangle did not write.
    void Adopt(const PixelRect& parentRect) const;
    void Write(const PixelRect& parentRect) const;
    void AdoptSubtree(const PixelRect& parentRect) const;
    void WriteSubtree(const PixelRect& parentRect) const;
    // The parent's rectangle as the layout stands, without writing anything.
    PixelRect ParentRectNow() const;
    PixelRect ComputeRect(const PixelRect& parentRect) const;
    Vector2 AnchorReference(const PixelRect& parentRect) const;
    // Every setter: take over outside moves, change, lay out this rectangle and below.
    template <class F>
    void Change(F&& change);

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    mutable Vector2 _anchoredPosition{0.0f, 0.0f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    // The local x, y last written to the Transform; anything else there was moved from outside.
    mutable Vector2 _written{0.0f, 0.0f};
    mutable bool _hasWritten = false;
    bool _layoutQueued = false;  // waits in the event system's list of changed rectangles
};

}  // namespace engine
