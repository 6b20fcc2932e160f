/*
 * Builds a sprite's quad around its pivot and derives the world bounds from that same quad, so
 * flips and pivot count in both.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

SpriteRenderer::Quad SpriteRenderer::LocalQuad() const {
    Quad quad{};
    if (!sprite) return quad;
    const Vector2 size = sprite->WorldSize();
    // The pivot lands on the local origin: width 2 with pivot.x 0.25 spans -0.5 to 1.5, and flipX
    // turns that into 0.5 to -1.5. The uv stay with their corners, which mirrors the picture.
    const float left = -sprite->pivot.x * size.x;
    const float bottom = -sprite->pivot.y * size.y;
    const float right = left + size.x;
    const float top = bottom + size.y;
    const float sx = flipX ? -1.0f : 1.0f;
    const float sy = flipY ? -1.0f : 1.0f;
    quad.corners[0] = {left * sx, bottom * sy, 0.0f};
    quad.corners[1] = {right * sx, bottom * sy, 0.0f};
    quad.corners[2] = {right * sx, top * sy, 0.0f};
    quad.corners[3] = {left * sx, top * sy, 0.0f};
    const Rect uv = sprite->UvRect();
    quad.uv[0] = {uv.x, uv.y};
    quad.uv[1] = {uv.x + uv.width, uv.y};
    quad.uv[2] = {uv.x + uv.width, uv.y + uv.height};
    quad.uv[3] = {uv.x, uv.y + uv.height};
    return quad;
}

Bounds SpriteRenderer::WorldBounds() const {
    const Matrix4x4 toWorld = GetTransform()->LocalToWorldMatrix();
    if (!sprite) return Bounds(Vector3(toWorld[3]), Vector3(0.0f));
    const Quad quad = LocalQuad();
    Bounds local;
    // Corners 0 and 2 are opposite, but a flip can swap which is larger, hence the min and max.
    local.SetMinMax(glm::min(quad.corners[0], quad.corners[2]), glm::max(quad.corners[0], quad.corners[2]));
    return local.Transformed(toWorld);
}

}  // namespace engine
