#include "game/effects/ReverseMeshCollider.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

// The new collider is added last, after the old ones are removed, so the removal cannot take it
// too.
void ReverseMeshCollider::Start() {
    CreateInvertedMeshCollider();
}

void ReverseMeshCollider::CreateInvertedMeshCollider() {
    if (removeExistingColliders) {
        for (engine::Collider* collider : GetGameObject()->GetComponents<engine::Collider>()) {
            if (!collider->IsTrigger()) engine::DestroyImmediate(collider);
        }
    }
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter || !filter->sharedMesh) {
        engine::Log::Warning("effects", Describe() + " has no mesh to turn inside out");
        return;
    }
    std::shared_ptr<engine::Mesh> mesh = filter->GetMesh();
    for (int s = 0; s < mesh->SubMeshCount(); ++s) {
        auto indices = mesh->GetIndices(s);
        // Reversing the whole list flips each triangle and also their order: 0 1 2 3 4 5 becomes 5
        // 4 3 2 1 0, so the last triangle comes first, still with its own three corners.
        std::reverse(indices.begin(), indices.end());
        mesh->SetIndices(std::move(indices), s, mesh->GetTopology(s));
    }
    GetGameObject()->AddComponent<engine::MeshCollider>()->SetSharedMesh(mesh);
}
