#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle of pixels on a texture.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend bool operator==(const Rect&, const Rect&) = default;
};

// A picture cut from a texture (held as std::shared_ptr<Sprite>): icons, the HUD's art, the
// floor marks. The rect is in texture pixels from the bottom left; the pivot is a fraction of
// the rect (0.5, 0.5 is its centre) and is the point placed at the owner's position.
class Sprite {
public:
    Sprite() = default;
    // A sprite over the whole texture, pivot in the centre.
    Sprite(std::string name, std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);
    Sprite(std::string name, std::shared_ptr<Texture> texture, const Rect& rect, const Vector2& pivot,
           float pixelsPerUnit = 100.0f);

    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    // The size in world units (metres), rect / pixels per unit.
    Vector2 WorldSize() const;
    // The rect as fractions of the texture (0..1), what the drawer samples; the whole range
    // when there is no texture or it has no size.
    Rect UvRect() const;
};

}  // namespace engine
