#pragma once

#include <string>

#include "engine/core/FrameOrder.h"

namespace engine {

class GameObject;

// A part of the engine that takes its turn in the frame without being a component: input,
// physics, tweens, cameras, drawing, the key-value store. Subsystems are owned by the engine,
// one per slot of engine/core/FrameOrder.h, and called in the order of the slots. Each class
// names its slot (`static constexpr SubsystemSlot kSlot`) and is reached through a static pair:
// `X::Get()`, the running engine's one (made on first use, or, for one that needs set-up
// arguments, added by the set-up code through `X::Add(engine, ...)`), and `X::Find()`, the
// running engine's one or null (also null when no engine runs).
class Subsystem {
public:
    virtual ~Subsystem() = default;

    // Start of the frame, before any physics step: read the platform's input here.
    virtual void EarlyUpdate() {}
    // One physics step of `fixedDeltaTime`, after every FixedUpdate of the step; trigger
    // contacts are delivered from here through Engine::DispatchTrigger.
    virtual void PhysicsStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
    // After every Update, before the delayed calls: tweens advance here.
    virtual void AfterUpdate() {}
    // After every LateUpdate: cameras settle here.
    virtual void AfterLateUpdate() {}
    // Last in the frame: drawing.
    virtual void Render() {}

    // `object` was moved to another parent (or to the root), its subtree with it.
    virtual void OnParentChanged(GameObject& object) { (void)object; }

    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    // Around a scene load: everything not kept has been destroyed / the new scene is awake.
    virtual void OnSceneUnloaded(const std::string& name) { (void)name; }
    virtual void OnSceneLoaded(const std::string& name) { (void)name; }
};

}  // namespace engine
