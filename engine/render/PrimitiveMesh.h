#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

// The shapes the stage's low-poly models are built from. Every mesh comes with normals, uv and
// tangents, one sub-mesh, bounds computed; sizes in metres, Y up, centred at the origin, and
// triangles facing outwards (cross(b - a, c - a) points out of the shape). A texture on a face
// reads the right way round for someone looking at that face from outside.
//
// Counts below 1 (or the least a shape needs) are raised to it, and negative sizes taken as
// their size; the result is always a valid mesh.
class PrimitiveMesh {
public:
    // A box with flat faces, 4 vertices per face.
    static std::shared_ptr<Mesh> Cube(const Vector3& size = Vec3::one);
    // A box whose edges and corners are rounded with `radius` (clamped to half the smallest
    // side). Each face's share of a rounded edge is `segments` steps, so a quarter round is
    // 2 x segments. Radius 0 gives Cube(size). It comes with BevelledBox(size, radius) as its
    // low-detail stand-in (Mesh::LowDetail), which the drawer uses where the rounding is too
    // small on screen to show.
    static std::shared_ptr<Mesh> RoundedBox(const Vector3& size, float radius, int segments = 2);
    // The rounded box's far look in 44 triangles: each edge cut by one flat strip at 45 degrees
    // that touches the rounding halfway round, each corner by one triangle, the faces flat in
    // between. A strip is shaded with the rounding's middle normal, a corner with the three strips
    // round it.
    static std::shared_ptr<Mesh> BevelledBox(const Vector3& size, float radius);
    // Standing on the Y axis, `segments` sides (at least 3), with flat caps.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
    // A UV sphere: `segments` around (at least 3), `rings` from pole to pole (at least 2).
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16, int rings = 8);
    // Standing on the Y axis, `height` from tip to tip (at least 2 x radius); `rings` per
    // half-sphere end (at least 1).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16,
                                         int rings = 4);
    // Flat on the XZ plane facing up, `subdivisions` squares along each side.
    static std::shared_ptr<Mesh> Plane(const Vector2& size = Vector2(10.0f, 10.0f), int subdivisions = 10);
    // Upright in the XY plane facing -Z (towards a camera looking along +Z).
    static std::shared_ptr<Mesh> Quad(const Vector2& size = Vector2(1.0f, 1.0f));
};

}  // namespace engine
