/*
 * Gives a renderer private copies of shared materials on request, and lists it in the render scene
 * while it is enabled. The material slots hold shared and own materials alike; a list of weak
 * pointers tells which ones this object made. Replacing a slot therefore needs no bookkeeping, as
 * the next GetMaterial or GetMaterials call checks the slot again.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/RenderScene.h"

namespace engine {

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials.empty()) {
        sharedMaterials.push_back(std::move(material));
    } else {
        sharedMaterials.front() = std::move(material);
    }
}

bool Renderer::IsOwnCopy(const std::shared_ptr<Material>& material) const {
    return std::any_of(_ownCopies.begin(), _ownCopies.end(),
                       [&](const std::weak_ptr<Material>& copy) { return copy.lock() == material; });
}

std::shared_ptr<Material> Renderer::MakeOwnCopy(const std::shared_ptr<Material>& shared) {
    auto copy = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>("Lit", "Default");
    copy->name += " (Instance)";
    // Forget copies nobody holds any more, so the list does not grow with every reassignment.
    std::erase_if(_ownCopies, [](const std::weak_ptr<Material>& old) { return old.expired(); });
    // Held weakly, so the list does not keep a replaced copy alive.
    _ownCopies.push_back(copy);
    return copy;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    if (sharedMaterials.empty()) sharedMaterials.push_back(nullptr);
    auto& slot = sharedMaterials.front();
    // The null test has to come first: an expired entry locks to null, so IsOwnCopy could answer
    // true for an empty slot.
    if (!slot || !IsOwnCopy(slot)) slot = MakeOwnCopy(slot);
    return slot;
}

const std::vector<std::shared_ptr<Material>>& Renderer::GetMaterials() {
    if (sharedMaterials.empty()) sharedMaterials.push_back(nullptr);
    for (auto& slot : sharedMaterials) {
        // Slots are handled one by one, so two slots sharing one material end up with two separate
        // copies.
        if (!slot || !IsOwnCopy(slot)) slot = MakeOwnCopy(slot);
    }
    return sharedMaterials;
}

void Renderer::OnEnable() {
    // Remembered so that OnDisable leaves the same scene it joined, without a lookup that could
    // add a new one.
    _scene = &RenderScene::Get();
    RenderScene::Add(_scene->_renderers, this, _sceneSlot);
}

void Renderer::OnDisable() {
    if (_scene) RenderScene::Remove(_scene->_renderers, _sceneSlot);
}

}  // namespace engine
