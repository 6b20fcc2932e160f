#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"

// Pools of objects that come and go during play (items, money packages, guests, effects). A pool
// root is an empty object whose direct children are the pooled copies; a copy is free while it
// is inactive, and its user gives it back by deactivating it. The list of pool roots lives as
// long as the program; the roots themselves die with their scene and are made anew after a
// reload.
class ObjectPoolManager : public engine::Component {
public:
    // The live pool root with that name, made if there is none.
    static engine::GameObject* GetObjectPool(const std::string& name);

    // A free copy of `original` from `pool`, moved to the world position and rotation and
    // activated; a new copy under the pool when none is free. A reused copy keeps whatever
    // state its last user left it in.
    static engine::GameObject* InstObjInPool(const engine::Template& original, engine::Transform* pool,
                                             const engine::Vector3& position,
                                             const engine::Quaternion& rotation);

    static std::vector<engine::Ref<engine::GameObject>> _objPoolsList;
};
