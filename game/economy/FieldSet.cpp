#include "game/economy/FieldSet.h"

#include "engine/render/Renderer.h"

void FieldSet::ChangeFieldMaterial(const std::shared_ptr<engine::Material>& material) {
    for (engine::Renderer* renderer : fieldRenderers) {
        if (renderer) renderer->SetSharedMaterial(material);
    }
}
