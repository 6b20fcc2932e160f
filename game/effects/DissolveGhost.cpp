/*
 * Builds a look-only copy of an object as it is switched off and lets that copy dissolve. Start
 * marks the object as having played, OnDisable copies its visible meshes under a new root, and the
 * root then gets the dissolve and a timer that ends it.
 */
#include "game/effects/DissolveGhost.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/DissolveScript.h"
#include "game/effects/SelfDestroyTimer.h"

void DissolveGhost::Start() {
    _inPlay = true;
}

void DissolveGhost::OnDisable() {
    engine::GameObject* self = GetGameObject();
    // When a parent goes off, the object's own flag is still set, which tells that case from its
    // own switching off.
    if (!_inPlay || self->ActiveSelf() || self->IsDestroyed()) return;
    engine::GameObject* ghost = engine::GameObject::Create(self->Name() + " Ghost");
    ghost->GetTransform()->SetPosition(GetTransform()->Position());
    bool anything = false;
    // Only what was on show: the parts active under the object as it went.
    for (engine::MeshRenderer* renderer : GetComponentsInChildren<engine::MeshRenderer>(true)) {
        engine::GameObject* part = renderer->GetGameObject();
        if (!renderer->Enabled()) continue;
        bool shown = true;
        // The walk stops short of the object itself, whose own flag is already off and would hide
        // every part.
        for (engine::Transform* t = part->GetTransform(); t && t != GetTransform(); t = t->Parent()) {
            if (!t->GetGameObject()->ActiveSelf()) shown = false;
        }
        auto* filter = part->GetComponent<engine::MeshFilter>();
        if (!shown || !filter || !filter->sharedMesh) continue;
        engine::GameObject* copy = engine::GameObject::Create(part->Name());
        engine::Transform* placed = copy->GetTransform();
        placed->SetParent(ghost->GetTransform(), false);
        placed->SetPosition(part->GetTransform()->Position());
        placed->SetRotation(part->GetTransform()->Rotation());
        // The ghost root is given only a position, so the part's world scale can serve as its
        // local scale.
        placed->SetLocalScale(part->GetTransform()->LossyScale());
        copy->AddComponent<engine::MeshFilter>(filter->sharedMesh);
        auto* look = copy->AddComponent<engine::MeshRenderer>();
        look->sharedMaterials = renderer->sharedMaterials;
        look->castShadows = false;
        anything = true;
    }
    if (!anything) {
        engine::Destroy(ghost);
        return;
    }
    auto* dissolve = ghost->AddComponent<DissolveScript>();
    dissolve->delay = dissolveTime;
    // Launched after the copies exist, because the script gathers its renderers once.
    dissolve->LaunchDissolve();
    // The extra 0.05 seconds leaves time for the end value to be applied: 0.45 gives a life of
    // 0.5.
    ghost->AddComponent<SelfDestroyTimer>()->destroyTime = dissolveTime + 0.05f;
}
