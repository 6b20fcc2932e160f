/*
 * Keeps the lists of things to draw, with each listed item storing its own index, so joining and
 * leaving need no search. Add and Remove take that stored slot by reference and keep it in step
 * with the list; -1 means not listed.
 */
#include "engine/render/RenderScene.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderScene& RenderScene::Get() {
    Engine& engine = Engine::Current();
    if (auto* scene = engine.FindSubsystem<RenderScene>()) return *scene;
    return engine.AddSubsystem(std::make_unique<RenderScene>());
}

RenderScene* RenderScene::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindSubsystem<RenderScene>() : nullptr;
}

template <class T>
void RenderScene::Add(std::vector<T*>& list, T* item, std::ptrdiff_t& slot) {
    // A slot of 0 or more means the item is already listed, so adding twice leaves one entry.
    if (slot >= 0) return;
    slot = static_cast<std::ptrdiff_t>(list.size());
    list.push_back(item);
}

// Swap-remove: pooled objects switch on and off all the time, and the drawer sorts anyway.
template <class T>
void RenderScene::Remove(std::vector<T*>& list, std::ptrdiff_t& slot) {
    if (slot < 0) return;
    const auto index = static_cast<std::size_t>(slot);
    T* last = list.back();
    list[index] = last;
    // The moved item must learn its new index: removing slot 0 of three puts the item from slot 2
    // at 0. When the item removed is itself the last, this writes its own slot, which is why -1 is
    // stored afterwards.
    last->_sceneSlot = slot;
    list.pop_back();
    slot = -1;
}

template void RenderScene::Add(std::vector<Renderer*>&, Renderer*, std::ptrdiff_t&);
template void RenderScene::Remove(std::vector<Renderer*>&, std::ptrdiff_t&);
template void RenderScene::Add(std::vector<ParticleSystem*>&, ParticleSystem*, std::ptrdiff_t&);
template void RenderScene::Remove(std::vector<ParticleSystem*>&, std::ptrdiff_t&);

}  // namespace engine
