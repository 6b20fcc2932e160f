/*
 * Keeps a rectangle's own values and its Transform's local position in agreement, in both
 * directions. Pull brings the ancestors and then this rectangle up to date: Adopt takes over a
 * position set directly on the Transform, Write puts the computed one back, and _written is how
 * the two are told apart. Setters go through Change, which adopts moves below in the old layout
 * before it alters a value and writes the new one. Adopting must come before writing, or moves
 * made from outside are lost. Const getters may therefore move Transforms.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

// Signed area of the parallelogram the two vectors span; zero when they are parallel.
float Cross(const Vector2& a, const Vector2& b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

RectTransform::RectTransform() {
    // Laid out by the next layout if a canvas reaches it by then. Before the interface has an
    // event system no canvas is on yet, and the first one to come on lays itself out.
    if (EventSystem* events = EventSystem::Find()) events->MarkLayoutChanged(*this);
}

// The direct children lose the rectangle they were laid out in. Marking them is enough, since a
// marked rectangle takes everything below it along.
void RectTransform::OnDestroy() {
    EventSystem* events = EventSystem::Find();
    if (!events) return;
    for (const Transform* child : GetTransform()->Children()) {
        if (auto* rect = child->GetGameObject()->GetComponent<RectTransform>())
            events->MarkLayoutChanged(*rect);
    }
}

RectTransform* RectTransform::Ensure(GameObject& object) {
    if (auto* rect = object.GetComponent<RectTransform>()) return rect;
    return object.AddComponent<RectTransform>();
}

Vector2 RectTransform::AnchorMin() const {
    return _anchorMin;
}
void RectTransform::SetAnchorMin(const Vector2& anchor) {
    Change([&] { _anchorMin = anchor; });
}
Vector2 RectTransform::AnchorMax() const {
    return _anchorMax;
}
void RectTransform::SetAnchorMax(const Vector2& anchor) {
    Change([&] { _anchorMax = anchor; });
}
// Both anchors change in one step, so the subtree is laid out once and never with only one of them
// new.
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    Change([&] {
        _anchorMin = min;
        _anchorMax = max;
    });
}
Vector2 RectTransform::Pivot() const {
    return _pivot;
}
void RectTransform::SetPivot(const Vector2& pivot) {
    Change([&] { _pivot = pivot; });
}

// Pulls first because the object may have been moved through its Transform; anchors, pivot and
// size delta cannot change that way and are returned directly.
Vector2 RectTransform::AnchoredPosition() const {
    Pull();
    return _anchoredPosition;
}
void RectTransform::SetAnchoredPosition(const Vector2& position) {
    Change([&] { _anchoredPosition = position; });
}
Vector2 RectTransform::SizeDelta() const {
    return _sizeDelta;
}
void RectTransform::SetSizeDelta(const Vector2& size) {
    Change([&] { _sizeDelta = size; });
}

// Corner offsets from their anchors, worked out from the anchored position and size delta:
//   offsetMin = anchoredPosition - pivot * sizeDelta
//   offsetMax = anchoredPosition + (1 - pivot) * sizeDelta
Vector2 RectTransform::OffsetMin() const {
    Pull();
    return _anchoredPosition - _pivot * _sizeDelta;
}
// Moves the lower-left corner and holds the upper-right one. With pivot 0.5, position 0 and size
// delta 100 the offsets are -50 and 50; setting -30 gives size delta 80 and position 50 - 0.5 * 80
// = 10.
void RectTransform::SetOffsetMin(const Vector2& offset) {
    Change([&] {
        const Vector2 offsetMax = _anchoredPosition + (Vector2(1.0f) - _pivot) * _sizeDelta;
        _sizeDelta = offsetMax - offset;
        _anchoredPosition = offsetMax - (Vector2(1.0f) - _pivot) * _sizeDelta;
    });
}
Vector2 RectTransform::OffsetMax() const {
    Pull();
    return _anchoredPosition + (Vector2(1.0f) - _pivot) * _sizeDelta;
}
void RectTransform::SetOffsetMax(const Vector2& offset) {
    Change([&] {
        const Vector2 offsetMin = _anchoredPosition - _pivot * _sizeDelta;
        // The size must be updated before the position, which is worked out from the new size so
        // that the lower-left corner stays put.
        _sizeDelta = offset - offsetMin;
        _anchoredPosition = offsetMin + _pivot * _sizeDelta;
    });
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = axis == RectAxis::Horizontal ? 0 : 1;
    const PixelRect parent = Pull();
    const float parentSize = i == 0 ? parent.width : parent.height;
    // Only what the anchors don't already span goes into the size delta: for size 150 in a parent
    // of 200 with anchors 0.25 and 0.75, that is 150 - 100 = 50.
    Change([&] { _sizeDelta[i] = size - parentSize * (_anchorMax[i] - _anchorMin[i]); });
}

PixelRect RectTransform::Rect() const {
    return ComputeRect(Pull());
}

Vector2 RectTransform::Size() const {
    const PixelRect rect = Rect();
    return {rect.width, rect.height};
}

PixelRect RectTransform::RectInParent() const {
    const PixelRect parentRect = Pull();
    const PixelRect own = ComputeRect(parentRect);
    // The pivot's place in the parent; the own rectangle is measured from the pivot, so adding the
    // two gives parent space.
    const Vector2 at = AnchorReference(parentRect) + _anchoredPosition;
    return {at.x + own.x, at.y + own.y, own.width, own.height};
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    // Rect() pulls, so the Transforms used below are current. The corners run lower left, upper
    // left, upper right, lower right, an order ScreenPointToLocalPoint depends on.
    const PixelRect r = Rect();
    const Transform* transform = GetTransform();
    return {transform->TransformPoint({r.x, r.y, 0.0f}),
            transform->TransformPoint({r.x, r.y + r.height, 0.0f}),
            transform->TransformPoint({r.x + r.width, r.y + r.height, 0.0f}),
            transform->TransformPoint({r.x + r.width, r.y, 0.0f})};
}

bool RectTransform::ScreenCorners(std::array<Vector2, 4>& corners) const {
    Canvas* canvas = GetCanvas();
    if (!canvas) return false;
    // The root canvas decides the mode, also for a rectangle under a nested canvas. On an overlay,
    // world x and y are used as pixels directly.
    canvas = canvas->RootCanvas();
    const std::array<Vector3, 4> world = WorldCorners();
    if (canvas->renderMode == RenderMode::ScreenSpaceOverlay) {
        for (int i = 0; i < 4; ++i) corners[i] = {world[i].x, world[i].y};
        return true;
    }
    const EventSystem& events = EventSystem::Get();
    for (int i = 0; i < 4; ++i) {
        // One corner without a screen position fails the whole rectangle; `corners` may then be
        // partly filled.
        if (!events.WorldToScreenPoint(*canvas, world[i], corners[i])) return false;
    }
    return true;
}

PixelRect RectTransform::ScreenRect() const {
    std::array<Vector2, 4> corners;
    if (!ScreenCorners(corners)) return {};
    Vector2 low = corners[0];
    Vector2 high = corners[0];
    // Bounding box of the four corners, so for a rotated rectangle it is larger than the shape
    // itself.
    for (const Vector2& corner : corners) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPixels) const {
    Vector2 local;
    if (!ScreenPointToLocalPoint(screenPixels, local)) return false;
    // The conversion above has already pulled, so the sizes can be read here without another pull.
    return ComputeRect(ParentRectNow()).Contains(local);
}

// The rectangle's corners on the screen span a parallelogram (exactly so on screen-space
// canvases and under the game's orthographic cameras): the point is written in the two edge
// directions from the lower-left corner and mapped back onto the rectangle.
bool RectTransform::ScreenPointToLocalPoint(const Vector2& screenPixels, Vector2& localPoint) const {
    std::array<Vector2, 4> corners;
    if (!ScreenCorners(corners)) return false;
    const Vector2 alongX = corners[3] - corners[0];
    const Vector2 alongY = corners[1] - corners[0];
    const float area = Cross(alongX, alongY);
    // A rectangle without area on the screen, such as one of zero width, has no inverse mapping.
    if (std::abs(area) < 1e-6f) return false;
    const Vector2 d = screenPixels - corners[0];
    // With edges (200, 0) and (0, 100) and d = (50, 25), the area is 20000 and u and v are both
    // 0.25. Points outside give values outside 0 to 1 and still succeed.
    const float u = Cross(d, alongY) / area;
    const float v = Cross(alongX, d) / area;
    const PixelRect r = ComputeRect(ParentRectNow());
    localPoint = {r.x + u * r.width, r.y + v * r.height};
    return true;
}

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = GetTransform()->Parent();
    return parent ? parent->GetGameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    return GetGameObject()->GetComponentInParent<Canvas>(true);
}

void RectTransform::ForceUpdateRectTransforms() {
    const PixelRect own = ComputeRect(Pull());
    // Moves made from outside are taken over before WriteSubtree would overwrite them.
    AdoptSubtree(own);
    WriteSubtree(own);
}

// --- layout -----------------------------------------------------------------------------------

Vector2 RectTransform::AnchorReference(const PixelRect& parentRect) const {
    // The point that the anchored position is measured from: the pivot's fraction of the way
    // between the anchors. In a parent from -100 to 100 with anchors 0.25 and 0.75 they lie at -50
    // and 50, so pivot 0.5 gives 0.
    const Vector2 size{parentRect.width, parentRect.height};
    const Vector2 low = parentRect.Min() + _anchorMin * size;
    const Vector2 high = parentRect.Min() + _anchorMax * size;
    return low + (high - low) * _pivot;
}

PixelRect RectTransform::ComputeRect(const PixelRect& parentRect) const {
    const Vector2 parentSize{parentRect.width, parentRect.height};
    // Anchors 0 and 1 in a parent 200 wide with size delta -20 give width 180; with pivot 0.5 the
    // rectangle starts at x = -90.
    const Vector2 size = (_anchorMax - _anchorMin) * parentSize + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

// Recomputes sizes up the chain without adopting or writing. Positions play no part in a size, so
// pending moves don't affect it.
PixelRect RectTransform::ParentRectNow() const {
    const RectTransform* parent = ParentRect();
    return parent ? parent->ComputeRect(parent->ParentRectNow()) : PixelRect{};
}

void RectTransform::Adopt(const PixelRect& parentRect) const {
    // A rectangle not laid out yet places its object by its own values.
    if (!_hasWritten) return;
    const Vector3 local = GetTransform()->LocalPosition();
    // An exact comparison is meant: any difference from the last written position counts as a move
    // from outside. A change of z alone is ignored.
    if (local.x == _written.x && local.y == _written.y) return;
    _anchoredPosition = Vector2(local.x, local.y) - AnchorReference(parentRect);
}

void RectTransform::Write(const PixelRect& parentRect) const {
    const Vector2 at = AnchorReference(parentRect) + _anchoredPosition;
    Transform* transform = GetTransform();
    const Vector3 local = transform->LocalPosition();
    // Leaves the Transform untouched when nothing moved, and keeps its z, which layout doesn't
    // own.
    if (local.x != at.x || local.y != at.y) transform->SetLocalPosition({at.x, at.y, local.z});
    _written = at;
    _hasWritten = true;
}

// Reads each child's move against its parent's present rectangle, so it has to run before any
// value that changes that rectangle.
void RectTransform::AdoptSubtree(const PixelRect& ownRect) const {
    for (const Transform* child : GetTransform()->Children()) {
        const auto* rect = child->GetGameObject()->GetComponent<RectTransform>();
        if (!rect) continue;  // rectangles below a plain object lay out on their own
        rect->Adopt(ownRect);
        rect->AdoptSubtree(rect->ComputeRect(ownRect));
    }
}

void RectTransform::WriteSubtree(const PixelRect& ownRect) const {
    for (const Transform* child : GetTransform()->Children()) {
        const auto* rect = child->GetGameObject()->GetComponent<RectTransform>();
        if (!rect) continue;
        rect->Write(ownRect);
        rect->WriteSubtree(rect->ComputeRect(ownRect));
    }
}

// Returns the parent's rectangle, empty at the top. The recursion settles the ancestors first,
// because this rectangle's reference point depends on their sizes.
PixelRect RectTransform::Pull() const {
    const RectTransform* parent = ParentRect();
    if (parent) {
        const PixelRect parentRect = parent->ComputeRect(parent->Pull());
        Adopt(parentRect);
        Write(parentRect);
        return parentRect;
    }
    // A screen-space root canvas takes the screen; when the screen or the scale factor moved,
    // what hangs below is laid out again (outside moves taken over first, in the old layout).
    auto* canvas = GetGameObject()->GetComponent<Canvas>();
    if (canvas && canvas->Enabled() && canvas->renderMode == RenderMode::ScreenSpaceOverlay &&
        canvas->IsRootCanvas()) {
        auto& self = const_cast<RectTransform&>(*this);
        if (canvas->Drive(self, false)) {
            AdoptSubtree(ComputeRect({}));
            canvas->Drive(self, true);
            Write({});
            WriteSubtree(ComputeRect({}));
        } else {
            // Nothing is adopted for the canvas itself, so a position set on its object from
            // outside is put back.
            Write({});
        }
        return {};
    }
    // Without a parent rectangle the anchors have no effect: the size is the size delta and the
    // local position is the anchored position.
    Adopt({});
    Write({});
    return {};
}

template <class F>
void RectTransform::Change(F&& change) {
    // `change` may touch only this rectangle's values, as parentRect is used again after it.
    // Adopting the subtree later would measure a moved child from its new reference point, and it
    // would jump by the difference.
    const PixelRect parentRect = Pull();
    AdoptSubtree(ComputeRect(parentRect));
    change();
    Write(parentRect);
    WriteSubtree(ComputeRect(parentRect));
}

}  // namespace engine
