/*
 * Hands one material to the floor's renderers and switches walls off through a shared helper. Null
 * list entries are skipped, so a scene may leave slots empty. Nothing here switches a wall back
 * on.
 */
#include "game/economy/FieldSet.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace {

void Deactivate(const std::vector<engine::GameObject*>& objects) {
    for (engine::GameObject* object : objects) {
        if (object) object->SetActive(false);
    }
}

}  // namespace

void FieldSet::ChangeFieldMaterial(const std::shared_ptr<engine::Material>& material) {
    for (engine::Renderer* renderer : fieldRenderers) {
        if (renderer) renderer->SetSharedMaterial(material);
    }
}

void FieldSet::DeActiveLeftWall() {
    Deactivate(rightWalls);
}

void FieldSet::DeActiveRighttWall() {
    Deactivate(leftWalls);
}
