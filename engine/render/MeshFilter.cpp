/*
 * Gives an object its own mesh copy, tracked by a weak pointer that does not keep a replaced copy
 * alive.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

std::shared_ptr<Mesh> MeshFilter::GetMesh() {
    auto own = _ownCopy.lock();
    if (own && own == sharedMesh) return own;
    own = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
    own->name += " (Instance)";
    sharedMesh = own;
    _ownCopy = own;
    return own;
}

}  // namespace engine
