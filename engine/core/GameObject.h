#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Engine;
class Transform;

// `component` as a T, or none. A final class can only be itself, so its check is a comparison
// of the dynamic type: much cheaper than a dynamic_cast, and lookups are on every hot path.
template <class T>
T* ComponentAs(Component* component) {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
        return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
    } else {
        return dynamic_cast<T*>(component);
    }
}

// An object of the scene: a name, a tag, a physics layer, an active switch, a Transform and
// the components that give it behaviour. Objects are made with Create (or from a Template) and
// belong to the running engine; Destroy removes them at the end of the frame.
class GameObject final : public Object {
public:
    static constexpr const char* kUntagged = "Untagged";

    // A new, active, empty object at the root of the scene of the running engine.
    static GameObject* Create(std::string name = "GameObject");

    // The first object active in the hierarchy with this tag, in creation order, or none.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // The first object active in the hierarchy with this name, or none.
    static GameObject* Find(std::string_view name);

    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    // Physics layer 0..31; anything else throws ArgumentOutOfRangeException naming "layer".
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Activating runs Awake (first time) and OnEnable down the subtree, parents first;
    // deactivating runs OnDisable and drops the subtree's delayed calls.
    void SetActive(bool active);

    Transform* GetTransform() const { return _transform; }
    Engine& GetEngine() const { return *_engine; }
    // True between Destroy (of this object or of one above it) and the end of the frame, when
    // the object goes.
    bool IsPendingDestroy() const { return _pendingDestroyInHierarchy; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first. Inactive objects are skipped
    // unless `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its parents upwards.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Engine;
    friend class Transform;

    explicit GameObject(Engine& engine, std::string name);
    void AttachComponent(std::unique_ptr<Component> component);

    // Hierarchy steps the templates below take without needing Transform's definition.
    std::size_t ChildObjectCount() const;
    GameObject* ChildObject(std::size_t index) const;
    GameObject* ParentObject() const;

    template <class T>
    static void CollectInChildren(const GameObject& object, bool includeInactive, std::vector<T*>& out,
                                  bool firstOnly);

    Engine* _engine;
    std::string _name;
    std::string _tag = kUntagged;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _constructing = false;  // built by a template or a scene; wakes when the build ends
    bool _pendingDestroy = false;
    // This object or one above it is marked for destruction: kept by Destroy and by every change
    // of the hierarchy (UpdateHierarchyFlags), so that IsPendingDestroy needs no walk.
    bool _pendingDestroyInHierarchy = false;
    bool _destroying = false;
    bool _keepOnLoad = false;
    std::ptrdiff_t _slot = -1;  // index in the engine's object list
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;  // [0] is the Transform
};

}  // namespace engine

#include "engine/core/Transform.h"

namespace engine {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    static_assert(!std::is_same_v<T, Transform>, "every object has exactly one Transform");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : _components) {
        if (component->_destroyed) continue;
        if (auto* match = ComponentAs<T>(component.get())) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& component : _components) {
        if (component->_destroyed) continue;
        if (auto* match = ComponentAs<T>(component.get())) out.push_back(match);
    }
    return out;
}

template <class T>
void GameObject::CollectInChildren(const GameObject& object, bool includeInactive, std::vector<T*>& out,
                                   bool firstOnly) {
    if (!includeInactive && !object.ActiveInHierarchy()) return;
    for (const auto& component : object._components) {
        if (component->_destroyed) continue;
        if (auto* match = ComponentAs<T>(component.get())) {
            out.push_back(match);
            if (firstOnly) return;
        }
    }
    for (std::size_t i = 0; i < object.ChildObjectCount(); ++i) {
        CollectInChildren(*object.ChildObject(i), includeInactive, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(*this, includeInactive, out, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(*this, includeInactive, out, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* object = this; object; object = object->ParentObject()) {
        if (!includeInactive && !object->ActiveInHierarchy()) continue;
        if (T* match = object->GetComponent<T>()) return match;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
