/*
 * Turns a stored name and builder function into a live object tree. Both Instantiate overloads go
 * through Build, which creates the root, runs the builder, then names, parents and places the copy
 * inside a construction scope. Copies of a Template share one immutable data block, and a
 * default-constructed one has none.
 */
#include "engine/core/Template.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

const std::string kNoName;

}  // namespace

Template::Template(std::string name, Builder build)
    : _data(std::make_shared<const Data>(Data{std::move(name), std::move(build)})) {}

const std::string& Template::Name() const {
    return _data ? _data->name : kNoName;
}

GameObject* Template::Build(Transform* parent, const Vector3* position, const Quaternion* rotation) const {
    if (!_data) {
        Log::Error("core", "Instantiate was given an empty template");
        return nullptr;
    }
    Engine& engine = Engine::Current();
    Ref<GameObject> root;
    {
        ConstructionScope scope(engine);
        root = GameObject::Create(_data->name);
        try {
            if (_data->build) _data->build(*root);
        } catch (const std::exception& error) {
            // A builder that throws does not cancel the copy: what it had built so far is still
            // named, placed and returned.
            Log::Error("core", "template '" + _data->name + "' stopped building: " + error.what());
        }
        if (!root) return nullptr;
        // Set after the builder, so it replaces a name the builder gave the root.
        root->SetName(_data->name + "(Clone)");
        Transform* transform = root->GetTransform();
        // The copy keeps its local scale (and, without a position, its local placement) under
        // the new parent.
        transform->SetParent(parent, false);
        // World placement is converted through the current parent, so it has to follow SetParent.
        if (position) transform->SetPosition(*position);
        if (rotation) transform->SetRotation(*rotation);
    }  // the copy wakes here
    return root.Get();
}

GameObject* Instantiate(const Template& original, Transform* parent) {
    return original.Build(parent, nullptr, nullptr);
}

GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return original.Build(parent, &position, &rotation);
}

}  // namespace engine
