/*
 * Turns an engine mesh into a Bullet triangle shape that owns its own scaled copy of the vertices
 * and indices. A rebuild is called for in two ways: SetSharedMesh marks the shape dirty, and
 * ShapeSourceVersion passes on the mesh's version. Without a single triangle the result is an
 * empty shape.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsNative.h"
#include "engine/render/Mesh.h"

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    // The version alone would miss a swap between two meshes that happen to have the same version
    // number.
    MarkShapeDirty();
}

std::uint64_t MeshCollider::ShapeSourceVersion() const {
    return _mesh ? _mesh->Version() : 0;
}

std::unique_ptr<ColliderShape> MeshCollider::BuildShape(const Vector3& lossyScale) const {
    auto shape = std::make_unique<ColliderShape>();
    std::vector<std::uint32_t> triangles;
    if (_mesh) triangles = _mesh->GetTriangles();
    if (triangles.size() < 3) {
        // Nothing to stand on; an empty shape keeps the collider harmless until a mesh comes.
        if (_mesh) {
            Log::Warning("physics", "the mesh collider on '" + Name() + "' has a mesh without triangles ('" +
                                        _mesh->name + "')");
        }
        shape->shape = std::make_unique<btEmptyShape>();
        return shape;
    }
    const auto& vertices = _mesh->Vertices();
    shape->vertices.reserve(vertices.size() * 3);
    for (const Vector3& vertex : vertices) {
        const Vector3 scaled = vertex * lossyScale;
        shape->vertices.insert(shape->vertices.end(), {scaled.x, scaled.y, scaled.z});
    }
    shape->indices.assign(triangles.begin(), triangles.end());
    // Bullet keeps pointers into these two vectors rather than copying them, so they live in the
    // ColliderShape beside the shape and must not be resized after this. Six indices make two
    // triangles.
    shape->meshArrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(shape->indices.size() / 3), shape->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices.size()), shape->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    shape->shape = std::make_unique<btBvhTriangleMeshShape>(shape->meshArrays.get(), true);
    return shape;
}

}  // namespace engine
