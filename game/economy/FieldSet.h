#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Material;
class Renderer;
}  // namespace engine

// A piece of floor that each stage skins with its own material, with side walls the scene may
// take away.
class FieldSet : public engine::Component {
public:
    std::vector<engine::Renderer*> fieldRenderers;
    std::vector<engine::GameObject*> leftWalls;
    std::vector<engine::GameObject*> rightWalls;

    // Gives every floor renderer the material.
    void ChangeFieldMaterial(const std::shared_ptr<engine::Material>& material);
    // The two wall switches are crossed, as the scenes were authored against them: "left" takes
    // down the right-hand walls and "right" the left-hand ones.
    void DeActiveLeftWall();
    void DeActiveRighttWall();
};
