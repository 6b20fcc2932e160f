#include "game/core/ObjectPoolManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/render/ShadowGroups.h"

std::vector<engine::Ref<engine::GameObject>> ObjectPoolManager::_objPoolsList;

namespace {

// The list outlives scenes; a fresh program has no pool roots listed.
[[maybe_unused]] const bool kRegistered = engine::ProcessState::Register(
    {"ObjectPoolManager", engine::ProcessState::Kind::State,
     [] {
         const auto& pools = ObjectPoolManager::_objPoolsList;
         if (pools.empty()) return std::string();
         return std::to_string(pools.size()) + " object pool root(s) left listed";
     },
     [] { ObjectPoolManager::_objPoolsList.clear(); }});

}  // namespace

engine::GameObject* ObjectPoolManager::GetObjectPool(const std::string& name) {
    bool sawDestroyed = false;
    for (const auto& root : _objPoolsList) {
        engine::GameObject* live = root.Get();
        if (!live) {
            sawDestroyed = true;
            continue;
        }
        if (live->Name() == name) return live;
    }
    if (sawDestroyed) {
        std::erase_if(_objPoolsList, [](const engine::Ref<engine::GameObject>& root) { return !root; });
    }
    engine::GameObject* root = engine::GameObject::Create(name);
    // Each pooled guest or item casts its own blob shadow.
    root->AddComponent<engine::ShadowGroups>();
    _objPoolsList.emplace_back(root);
    return root;
}

engine::GameObject* ObjectPoolManager::InstObjInPool(const engine::Template& original,
                                                     engine::Transform* pool, const engine::Vector3& position,
                                                     const engine::Quaternion& rotation) {
    const std::string expectedName = original.Name() + "(Clone)";
    if (pool) {
        for (int i = 0; i < pool->ChildCount(); ++i) {
            engine::GameObject* candidate = pool->GetChild(i)->GetGameObject();
            if (candidate->Name() != expectedName || candidate->ActiveSelf()) continue;
            candidate->GetTransform()->SetPositionAndRotation(position, rotation);
            candidate->SetActive(true);
            return candidate;
        }
    }
    return engine::Instantiate(original, position, rotation, pool);
}
