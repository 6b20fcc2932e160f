#pragma once

#include "engine/core/Component.h"

// Turns its object's mesh inside out and gives the object a mesh collider of it, so that the
// inside of a closed model (a room, a bowl) is solid from within and keeps things in. Works once,
// at start, on a copy of the mesh private to this object.
class ReverseMeshCollider : public engine::Component {
public:
    // The object's solid colliders go first (at once, not at the end of the frame); its trigger
    // volumes stay, since they are areas that sense, not walls.
    bool removeExistingColliders = true;

    // Reverses the winding of every triangle, each sub-mesh in its own index list (the
    // sub-meshes keep their own triangles and materials), and adds a mesh collider using the
    // inverted mesh. Without a mesh it warns and does nothing.
    void CreateInvertedMeshCollider();

protected:
    void Start() override;
};
