#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Collider;
class Engine;
class GameObject;
class Transform;

// A piece of behaviour on a game object. The engine calls the life-cycle entry points below
// in the order the frame driver (Engine::RunFrame) sets out:
//   Awake      once, when the object is first active (or at once, if it already is)
//   OnEnable   each time the component becomes active and enabled
//   Start      once, just before the first FixedUpdate/Update, only while active and enabled
//   FixedUpdate, Update, LateUpdate   while active and enabled, after Start (the base versions
//                                      only tell the engine that the class has no such work, so
//                                      it stops calling them: an override never calls them)
//   OnTriggerEnter/Stay/Exit           from the physics step (also while disabled, so a
//                                      disabled component may switch itself on in response)
//   OnDisable  when it stops being active and enabled (also before destruction)
//   OnDestroy  once, when destroyed, if Awake ran
class Component : public Object {
public:
    ~Component() override;

    GameObject* GetGameObject() const { return _gameObject; }
    Transform* GetTransform() const;
    // The name of the object this component sits on.
    const std::string& Name() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and awake.
    bool IsActiveAndEnabled() const { return _live; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // A frame-driven timer owned by this component: after `seconds` of game time, checked once
    // a frame from the next frame on, `action` runs once. Deactivating or destroying the object
    // drops it, and so does starting it while the object is inactive (with a warning).
    // Returns an id for CancelDelayCall, or 0 when nothing was scheduled.
    std::uint64_t DelayCall(float seconds, std::function<void()> action);
    void CancelDelayCall(std::uint64_t id);

    // Calls by method name. A component registers the methods it lets others invoke by name;
    // invokes run in game time whether or not the component is enabled or its object active,
    // and end when the component is destroyed or the call is cancelled.
    void RegisterMethod(std::string name, std::function<void()> method);
    void Invoke(const std::string& methodName, float delaySeconds);
    // First after `time` seconds, then every `repeatRate` seconds.
    void InvokeRepeating(const std::string& methodName, float time, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(const std::string& methodName);
    bool IsInvoking(const std::string& methodName) const;

    // Readable "Type on 'object'" for logs.
    std::string Describe() const;

protected:
    Component();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { _idlePhases |= kIdleFixedUpdate; }
    virtual void Update() { _idlePhases |= kIdleUpdate; }
    virtual void LateUpdate() { _idlePhases |= kIdleLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

private:
    friend class Engine;
    friend class GameObject;
    friend class Scheduler;

    std::function<void()>* FindMethod(const std::string& name);

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awakened = false;
    bool _live = false;  // OnEnable ran and OnDisable has not since
    bool _started = false;
    bool _startQueued = false;
    bool _destroyed = false;
    bool _pendingDestroy = false;
    // The per-frame phases, one bit each: reached the base version (the class has no such work),
    // and standing in the engine's list of that phase.
    static constexpr std::uint8_t kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4;
    std::uint8_t _idlePhases = 0;
    std::uint8_t _listedPhases = 0;
    int _delayCalls = 0;                 // running DelayCalls owned by this component
    std::ptrdiff_t _behaviourSlot = -1;  // index in the engine's list of awake components
    std::uint64_t _wakeSerial = 0;       // order of waking: the order of every per-frame call
    std::unique_ptr<std::unordered_map<std::string, std::function<void()>>> _methods;
};

}  // namespace engine

#include "engine/core/GameObject.h"
