#pragma once

#include <memory>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

enum class ImageType { Simple, Sliced, Tiled, Filled };

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Where a fill starts, by method (the value of Image::fillOrigin).
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

// A picture in a rectangle: a sprite (or a plain colour without one), optionally cut by a fill
// amount, which is how gauges and cool-down rings show progress.
class Image final : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    // Shown in place of `sprite` while set: the sprite-swap transition of buttons.
    std::shared_ptr<Sprite> overrideSprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Keep the sprite's width-to-height ratio inside the rectangle.
    bool preserveAspect = false;

    // 0 .. 1, clamped; used when the type is Filled.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

    // The override when there is one, else the sprite.
    const std::shared_ptr<Sprite>& ActiveSprite() const { return overrideSprite ? overrideSprite : sprite; }
    // Sizes the rectangle to the sprite's pixel size (nothing without a sprite).
    void SetNativeSize();

    // The part of the rectangle (own local space) the picture covers: all of it, or with
    // preserveAspect the largest part of the sprite's proportions, placed by the pivot.
    PixelRect DrawingRect() const;
    // The visible part of a filled picture as a polygon in fractions of the drawing rectangle
    // (0, 0 lower left .. 1, 1 upper right), its points in the order of the fill. A radial
    // fill is a fan whose first point is the centre of the sweep, then the edge points from
    // the start of the sweep to its end. The whole rectangle when the type is not Filled;
    // empty when nothing shows.
    std::vector<Vector2> FillPolygon() const;

private:
    float _fillAmount = 1.0f;
};

}  // namespace engine
