#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Subsystem.h"

namespace engine {

class Engine;
class ParticleSystem;
class Renderer;

// What there is to draw: every renderer and particle system that is active and enabled, kept
// up to date as they are switched on and off, so a drawer walks a list instead of the scene.
// The order is not the drawing order (the drawer sorts by queue, distance and sorting order).
class RenderScene : public Subsystem {
public:
    static constexpr SubsystemSlot kSlot = SubsystemSlot::RenderScene;

    // The render scene of the running engine, added on first use.
    static RenderScene& Get();
    // The render scene of the running engine if it has one; never adds it.
    static RenderScene* Find();

    const std::vector<Renderer*>& Renderers() const { return _renderers; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return _particleSystems; }

private:
    friend class Renderer;
    friend class ParticleSystem;

    template <class T>
    static void Add(std::vector<T*>& list, T* item, std::ptrdiff_t& slot);
    template <class T>
    static void Remove(std::vector<T*>& list, std::ptrdiff_t& slot);

    std::vector<Renderer*> _renderers;
    std::vector<ParticleSystem*> _particleSystems;
};

}  // namespace engine
