/*
 * Finds objects by scanning the running engine's object list, and passes activity and component
 * changes on to the engine. The lookups are linear and skip emptied slots and objects that are
 * inactive or pending destruction. SetActive and AttachComponent change the object's own state
 * first, then let the engine act on it.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name) : _engine(&engine), _name(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return Engine::Current().NewObject(std::move(name));
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (const auto& object : Engine::Current()._objects) {
        if (object && !object->IsDestroyed() && !object->IsPendingDestroy() && object->_activeInHierarchy &&
            object->_tag == tag) {
            return object.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (const auto& object : Engine::Current()._objects) {
        if (object && !object->IsDestroyed() && !object->IsPendingDestroy() && object->_activeInHierarchy &&
            object->_tag == tag) {
            out.push_back(object.get());
        }
    }
    return out;
}

GameObject* GameObject::Find(std::string_view name) {
    for (const auto& object : Engine::Current()._objects) {
        if (object && !object->IsDestroyed() && !object->IsPendingDestroy() && object->_activeInHierarchy &&
            object->_name == name) {
            return object.get();
        }
    }
    return nullptr;
}

std::size_t GameObject::ChildObjectCount() const {
    return _transform->Children().size();
}

GameObject* GameObject::ChildObject(std::size_t index) const {
    // The index is not checked here; callers keep it below ChildObjectCount().
    return _transform->Children()[index]->GetGameObject();
}

GameObject* GameObject::ParentObject() const {
    Transform* parent = _transform->Parent();
    return parent ? parent->GetGameObject() : nullptr;
}

void GameObject::SetLayer(int layer) {
    // Checked before the assignment, so a rejected value such as 32 leaves the old layer in place.
    if (layer < 0 || layer > 31) {
        throw ArgumentOutOfRangeException("layer",
                                          "physics layers are 0 to 31, got " + std::to_string(layer));
    }
    _layer = layer;
}

void GameObject::SetActive(bool active) {
    if (_destroying || _activeSelf == active) return;
    _activeSelf = active;
    const Transform* parent = _transform->Parent();
    const GameObject* parentObject = parent ? parent->GetGameObject() : nullptr;
    const bool parentActive = parentObject ? parentObject->_activeInHierarchy : true;
    const bool before = _activeInHierarchy;
    _engine->UpdateHierarchyFlags(*this, parentActive,
                                  parentObject && parentObject->_pendingDestroyInHierarchy);
    // Callbacks are due only when the effective state flipped: switching on a child of an inactive
    // parent sets _activeSelf, but _activeInHierarchy stays false and nothing wakes.
    if (before != _activeInHierarchy) _engine->Refresh(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Set before the engine hears of the component, whose lookups of sibling components go through
    // _gameObject.
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    // An object being torn down still takes ownership, but the engine is not told.
    if (!_destroying) _engine->OnComponentAttached(raw);
}

}  // namespace engine
