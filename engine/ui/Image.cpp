/*
 * Works out where a picture lies in its rectangle and which part of it shows. DrawingRect fits the
 * sprite's proportions into the rectangle; FillPolygon answers in fractions, writing straight
 * fills out as four corners and sending radial ones through RadialFill. That takes a centre, start
 * angle and span from RadialSweep, finds with EdgePoint where the first and last rays leave the
 * unit square, and adds the corners between them. Angles are in degrees, counter-clockwise from
 * the right.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// A direction at `degrees`, with the components that should be zero made exactly zero, so a
// ray along an edge does not leave the square through rounding.
Vector2 Direction(float degrees) {
    const float radians = degrees * kPi / 180.0f;
    Vector2 d{std::cos(radians), std::sin(radians)};
    // The cosine of 90 degrees can come out as a tiny negative number; from the lower-left corner
    // that would make EdgePoint's t zero and collapse the ray onto the corner.
    if (std::abs(d.x) < 1e-6f) d.x = 0.0f;
    if (std::abs(d.y) < 1e-6f) d.y = 0.0f;
    return d;
}

// Where a ray from `from` (inside the unit square or on its edge) leaves the square.
Vector2 EdgePoint(const Vector2& from, float degrees) {
    const Vector2 d = Direction(degrees);
    float t = 1e30f;
    // The nearest side in the ray's direction sets t; an axis with no movement is skipped, which
    // also avoids a division by zero.
    for (int i = 0; i < 2; ++i) {
        if (d[i] > 0.0f) t = std::min(t, (1.0f - from[i]) / d[i]);
        if (d[i] < 0.0f) t = std::min(t, (0.0f - from[i]) / d[i]);
    }
    return from + d * t;
}

struct Sweep {
    Vector2 centre;
    float startDegrees;  // where a clockwise fill starts
    float spanDegrees;
};

Sweep RadialSweep(FillMethod method, int origin) {
    // Keeps the table lookups below in range whatever the origin holds.
    const int o = std::clamp(origin, 0, 3);
    switch (method) {
        case FillMethod::Radial90: {
            constexpr std::pair<Vector2, float> kCorners[] = {
                {{0.0f, 0.0f}, 90.0f}, {{0.0f, 1.0f}, 0.0f}, {{1.0f, 1.0f}, -90.0f}, {{1.0f, 0.0f}, 180.0f}};
            return {kCorners[o].first, kCorners[o].second, 90.0f};
        }
        case FillMethod::Radial180: {
            constexpr std::pair<Vector2, float> kEdges[] = {
                {{0.5f, 0.0f}, 180.0f}, {{0.0f, 0.5f}, 90.0f}, {{0.5f, 1.0f}, 0.0f}, {{1.0f, 0.5f}, -90.0f}};
            return {kEdges[o].first, kEdges[o].second, 180.0f};
        }
        default: {
            constexpr float kStarts[] = {-90.0f, 0.0f, 90.0f, 180.0f};
            return {{0.5f, 0.5f}, kStarts[o], 360.0f};
        }
    }
}

// Example: Radial360 from the bottom, clockwise, amount 0.25 starts at -90 and sweeps 90 degrees,
// giving the centre, (0.5, 0), the corner (0, 0) passed at 45 degrees, then (0, 0.5).
std::vector<Vector2> RadialFill(FillMethod method, int origin, bool clockwise, float amount) {
    const Sweep sweep = RadialSweep(method, origin);
    const float sign = clockwise ? -1.0f : 1.0f;
    // Counter-clockwise fills start at the other end of the same span (a full turn has no
    // other end).
    const float start = clockwise || sweep.spanDegrees >= 360.0f ? sweep.startDegrees
                                                                 : sweep.startDegrees - sweep.spanDegrees;
    const float swept = amount * sweep.spanDegrees;

    std::vector<Vector2> polygon{sweep.centre, EdgePoint(sweep.centre, start)};
    // The square's corners the sweep passes, in the order it passes them.
    std::vector<std::pair<float, Vector2>> passed;
    constexpr Vector2 kCorners[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (const Vector2& corner : kCorners) {
        const Vector2 d = corner - sweep.centre;
        // The centre of a quarter fill is itself a corner: it has no angle and is already the
        // first point.
        if (d == Vector2(0.0f)) continue;
        const float degrees = std::atan2(d.y, d.x) * 180.0f / kPi;
        // fmod keeps the sign of its input, so a corner behind the start comes out negative;
        // adding a turn makes -45 into 315, its true distance along the sweep.
        float along = std::fmod(sign * (degrees - start), 360.0f);
        if (along < 0.0f) along += 360.0f;
        // Corners at either end of the sweep are left out, because EdgePoint already supplies
        // those points.
        if (along > 1e-3f && along < swept - 1e-3f) passed.emplace_back(along, corner);
    }
    std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [along, corner] : passed) polygon.push_back(corner);
    polygon.push_back(EdgePoint(sweep.centre, start + sign * swept));
    return polygon;
}

}  // namespace

// FillPolygon relies on the clamp: it keeps a and 1 - a inside the unit square and a sweep within
// its span.
void Image::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    const std::shared_ptr<Sprite>& shown = ActiveSprite();
    if (!shown) return;
    RectTransform* rect = GetRectTransform();
    // With both anchors together the parent's size drops out, so the size delta is the whole size.
    rect->SetAnchorMax(rect->AnchorMin());
    rect->SetSizeDelta({shown->rect.width, shown->rect.height});
}

PixelRect Image::DrawingRect() const {
    const RectTransform* rectTransform = GetRectTransform();
    const PixelRect rect = rectTransform->Rect();
    const std::shared_ptr<Sprite>& shown = ActiveSprite();
    if (!preserveAspect || !shown || shown->rect.width <= 0.0f || shown->rect.height <= 0.0f ||
        rect.width <= 0.0f || rect.height <= 0.0f) {
        return rect;
    }
    const float spriteRatio = shown->rect.width / shown->rect.height;
    const Vector2 pivot = rectTransform->Pivot();
    PixelRect out = rect;
    if (rect.width / rect.height > spriteRatio) {
        out.width = rect.height * spriteRatio;
        // Keeps the pivot at the local origin: a square sprite in a 200 by 100 rectangle with
        // pivot 0.5 gets width 100 and x = -100 + 100 * 0.5 = -50.
        out.x = rect.x + (rect.width - out.width) * pivot.x;
    } else {
        out.height = rect.width / spriteRatio;
        out.y = rect.y + (rect.height - out.height) * pivot.y;
    }
    return out;
}

std::vector<Vector2> Image::FillPolygon() const {
    if (type != ImageType::Filled) return {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    const float a = _fillAmount;
    if (a <= 0.0f) return {};
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // At 0.25 a fill from the right covers x from 0.75 to 1; any other origin value fills
            // from the left.
            if (fillOrigin == int(OriginHorizontal::Right))
                return {{1.0f - a, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f - a, 1.0f}};
            return {{0.0f, 0.0f}, {a, 0.0f}, {a, 1.0f}, {0.0f, 1.0f}};
        case FillMethod::Vertical:
            if (fillOrigin == int(OriginVertical::Top))
                return {{0.0f, 1.0f - a}, {1.0f, 1.0f - a}, {1.0f, 1.0f}, {0.0f, 1.0f}};
            return {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, a}, {0.0f, a}};
        default:
            return RadialFill(fillMethod, fillOrigin, fillClockwise, a);
    }
}

}  // namespace engine
