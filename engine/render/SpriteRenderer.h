#pragma once

#include <memory>

#include "engine/render/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite as a quad in the object's XY plane (facing -Z, towards a camera that looks
// down +Z), its pivot at the object's position, sized rect / pixels per unit. Balloons over
// guests' heads and floor marks use it. With no material given the drawer uses its "Sprite"
// shader.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::shared_ptr<Sprite> sprite) : sprite(std::move(sprite)) {}

    std::shared_ptr<Sprite> sprite;
    // Multiplies the sprite's pixels.
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    // The picture's four corners in local space (its bottom left, bottom right, top right, top
    // left) with their uv; flipping mirrors the corners about the pivot. All zero without a
    // sprite.
    struct Quad {
        Vector3 corners[4];
        Vector2 uv[4];
    };
    Quad LocalQuad() const;

    Bounds WorldBounds() const override;
};

}  // namespace engine
