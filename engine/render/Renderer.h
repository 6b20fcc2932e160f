#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class RenderScene;

// Something the drawer puts on screen with materials: one material per sub-mesh of what it
// draws (the last one is reused when there are fewer). A disabled renderer, or one on an
// inactive object, is not drawn.
class Renderer : public Component {
public:
    // Shared between every object that was given them: changing one changes them all. Assign
    // freely; GetMaterial() notices when the list no longer holds this object's copies.
    std::vector<std::shared_ptr<Material>> sharedMaterials;

    bool castShadows = true;
    bool receiveShadows = true;
    // Among transparent things of one queue, a higher order is drawn later (on top).
    int sortingOrder = 0;

    // The first material slot, or none.
    std::shared_ptr<Material> SharedMaterial() const;
    // Puts the material in the first slot (making one when there is none).
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This object's own copy of the first material, made (as "name (Instance)") the first time
    // and put in the slot, so changes reach this object only and the shared material stays as
    // it was. An empty slot list gets a plain "Lit" material of its own.
    std::shared_ptr<Material> GetMaterial();
    // The same for every slot.
    const std::vector<std::shared_ptr<Material>>& GetMaterials();

    // The world-space box around what is drawn (zero size at the object's position when there
    // is nothing to draw).
    virtual Bounds WorldBounds() const = 0;

    // True while the drawer should draw it: enabled, active in the hierarchy and awake.
    bool IsDrawn() const { return IsActiveAndEnabled(); }

protected:
    Renderer() = default;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderScene;

    bool IsOwnCopy(const std::shared_ptr<Material>& material) const;
    std::shared_ptr<Material> MakeOwnCopy(const std::shared_ptr<Material>& shared);

    // The copies this object made; a slot holding one of them is not copied again.
    std::vector<std::weak_ptr<Material>> _ownCopies;
    RenderScene* _scene = nullptr;
    std::ptrdiff_t _sceneSlot = -1;
};

}  // namespace engine
