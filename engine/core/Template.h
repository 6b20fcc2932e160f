#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

// A named factory for an object tree: what the scene hands to pools and spawners to copy.
// The builder receives the root (already named after the template) and gives it its
// components and children; whatever it leaves inactive is inactive in the copy. Components of
// a copy wake (Awake, OnEnable) only after the whole tree is built, so references set up by
// the builder are in place when they run, and they point into the copy.
class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template() = default;
    Template(std::string name, Builder build);

    const std::string& Name() const;
    bool IsValid() const { return static_cast<bool>(_data); }

private:
    friend GameObject* Instantiate(const Template&, Transform*);
    friend GameObject* Instantiate(const Template&, const Vector3&, const Quaternion&, Transform*);

    GameObject* Build(Transform* parent, const Vector3* position, const Quaternion* rotation) const;

    struct Data {
        std::string name;
        Builder build;
    };
    std::shared_ptr<const Data> _data;
};

// A copy named template name + "(Clone)". Without a position it keeps the placement the builder
// gave its root, relative to `parent` (or the world); with one it stands at that world position
// and rotation. An invalid template logs an error and gives none.
GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
