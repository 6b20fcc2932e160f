/*
 * Turns a sprite's pixel rectangle into a world size and into texture fractions. Both are worked
 * out on each call from the public fields, so edits to those take effect at once.
 */
#include "engine/render/Sprite.h"

namespace engine {

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, float pixelsPerUnit)
    : name(std::move(name)), texture(std::move(texture)), pixelsPerUnit(pixelsPerUnit) {
    // The parameter of the same name has been moved from, so the member is read through this.
    if (this->texture) {
        rect = {0.0f, 0.0f, static_cast<float>(this->texture->Width()),
                static_cast<float>(this->texture->Height())};
    }
}

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, const Rect& rect, const Vector2& pivot,
               float pixelsPerUnit)
    : name(std::move(name)),
      texture(std::move(texture)),
      rect(rect),
      pivot(pivot),
      pixelsPerUnit(pixelsPerUnit) {}

Vector2 Sprite::WorldSize() const {
    if (pixelsPerUnit <= 0.0f) return Vector2(0.0f);
    return Vector2(rect.width, rect.height) / pixelsPerUnit;
}

Rect Sprite::UvRect() const {
    if (!texture || texture->Width() == 0 || texture->Height() == 0) return {0.0f, 0.0f, 1.0f, 1.0f};
    const float w = static_cast<float>(texture->Width());
    const float h = static_cast<float>(texture->Height());
    // On a 128 pixel wide texture, x 32 and width 64 give 0.25 and 0.5.
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace engine
