#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

// A piece of floor that each stage skins with its own material.
class FieldSet : public engine::Component {
public:
    std::vector<engine::Renderer*> fieldRenderers;

    // Gives every floor renderer the material.
    void ChangeFieldMaterial(const std::shared_ptr<engine::Material>& material);
};
