#include "engine/core/Engine.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

// Frame steps are sums of floats; compare times with a little slack so a 1 s timer driven
// by 60 steps of 1/60 s fires on the 60th frame, not the 61st.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

Engine::Engine(EngineSettings settings)
    : _settings(std::move(settings)),
      _fixedDeltaTime(_settings.fixedDeltaTime),
      _maximumDeltaTime(_settings.maximumDeltaTime) {
    if (g_current) Misuse("an engine is already running; only one may run at a time");
    if (!_settings.clock) _settings.clock = std::make_shared<SystemClock>();
    if (_fixedDeltaTime <= 0.0f) _fixedDeltaTime = 0.02f;
    if (_maximumDeltaTime < _fixedDeltaTime) _maximumDeltaTime = _fixedDeltaTime;
    g_current = this;
    _startRealTime = _lastRealTime = _settings.clock->Now();
    Random::InitState(_settings.seed);
}

Engine::~Engine() {
    Shutdown();
    // Subsystems go after the objects: components talk to them (colliders, sources) as they die.
    // They go in slot order, each one's slot empty before its destructor runs.
    _presentSubsystems = 0;
    for (SubsystemEntry& entry : _subsystems) entry.subsystem.reset();
    g_current = nullptr;
}

void Engine::PlaceSubsystem(SubsystemSlot slot, const std::type_info& type,
                            std::unique_ptr<Subsystem> subsystem) {
    const auto index = static_cast<std::size_t>(slot);
    if (index >= kSubsystemSlotCount) Misuse("a subsystem names no slot of the frame order");
    SubsystemEntry& entry = _subsystems[index];
    if (entry.subsystem) {
        Misuse(std::string("the frame slot of ") + type.name() + " is already held by " + entry.type->name());
    }
    entry.subsystem = std::move(subsystem);
    entry.type = &type;
    _presentSubsystems |= 1u << index;
}

Engine& Engine::Current() {
    if (!g_current) Misuse("no engine is running");
    return *g_current;
}

Engine* Engine::CurrentOrNull() {
    return g_current;
}

void Engine::RunFrame() {
    // Changes asked for between frames (set-up code, tests) land before the frame begins.
    ApplyStructuralChanges();
    _inFrame = true;

    // 1. Clocks: real time from the clock, game time from the clamped and scaled step.
    AdvanceTime();
    // A fatal error (a stage that could not be built, say) ends the frame at the step that
    // reported it: nothing after it runs on the half-made world, and the program shows why.
    const auto stopped = [] { return Application::FatalError().has_value(); };
    const std::function<void()> steps[] = {
        // 2. Input and other platform state for this frame.
        [&] { ForEachSubsystem([&](Subsystem& subsystem) { subsystem.EarlyUpdate(); }); },
        // 3. Start for everything woken since the last frame, before it gets any other call.
        [&] { RunPendingStarts(); },
        // 4. As many fixed physics steps as game time asks: FixedUpdate, then the physics step
        //    with its trigger contacts.
        [&] { RunFixedSteps(); },
        // 5. Start for whatever the physics steps made, so it gets its first Update now.
        [&] { RunPendingStarts(); },
        // 6. Update.
        [&] { RunBehaviours(Phase::Update); },
        // 7. Tweens, then delayed and named calls that are due.
        [&] { ForEachSubsystem([&](Subsystem& subsystem) { subsystem.AfterUpdate(); }); },
        [&] { _scheduler.RunDue(_time, _frameCount); },
        // 8. LateUpdate, then the cameras settle.
        [&] { RunBehaviours(Phase::LateUpdate); },
        [&] { ForEachSubsystem([&](Subsystem& subsystem) { subsystem.AfterLateUpdate(); }); },
        // 9. Drawing.
        [&] { ForEachSubsystem([&](Subsystem& subsystem) { subsystem.Render(); }); },
    };
    for (const auto& step : steps) {
        if (stopped()) break;
        step();
    }

    _inFrame = false;
    // 10. Deferred destruction, then a requested scene load.
    ApplyStructuralChanges();
}

void Engine::AdvanceTime() {
    double now = _settings.clock->Now();
    double realStep = std::max(0.0, now - _lastRealTime);
    _lastRealTime = now;
    double step = std::min(realStep, static_cast<double>(_maximumDeltaTime));
    _unscaledDeltaTime = static_cast<float>(step);
    _deltaTime = static_cast<float>(step * _timeScale);
    _time += static_cast<double>(_deltaTime);
    ++_frameCount;
}

void Engine::RunPendingStarts() {
    // In waking order. A Start may wake new components (they come after it and start in this
    // same pass) or switch on older ones (those before it wait for the next start point, those
    // after it start now), so the next one is looked up afresh each time.
    std::uint64_t after = 0;
    for (auto it = _pendingStarts.upper_bound(after); it != _pendingStarts.end();
         it = _pendingStarts.upper_bound(after)) {
        after = it->first;
        Component* component = it->second;
        if (component->_destroyed || !component->_live) {
            _pendingStarts.erase(it);  // comes back when it is live again
            component->_startQueued = false;
            continue;
        }
        if (component->_pendingDestroy || component->_gameObject->IsPendingDestroy()) {
            continue;  // gone at the end of the frame, unless taken out of the dying tree
        }
        _pendingStarts.erase(it);
        component->_startQueued = false;
        component->_started = true;
        Guard(component, "Start", [component] { component->Start(); });
        if (component->_live) ListForPhases(*component);
    }
}

void Engine::QueueStart(Component& component) {
    if (component._startQueued || component._started) return;
    component._startQueued = true;
    _pendingStarts.emplace(component._wakeSerial, &component);
}

void Engine::RunFixedSteps() {
    _inFixedStep = true;
    while (_fixedTime + _fixedDeltaTime <= _time + kTimeEpsilon) {
        _fixedTime += _fixedDeltaTime;
        RunBehaviours(Phase::FixedUpdate);
        ForEachSubsystem([&](Subsystem& subsystem) { subsystem.PhysicsStep(_fixedDeltaTime); });
    }
    _inFixedStep = false;
}

void Engine::RunBehaviours(Phase phase) {
    // By index: a callback may switch on a component that stood here before (ListForPhases puts
    // it back in its place and keeps the cursor on the entry being called); entries that stop
    // being live are skipped, and leave the list only at the end of the frame.
    const auto index = static_cast<std::size_t>(phase);
    const std::uint8_t idle = phase == Phase::FixedUpdate ? Component::kIdleFixedUpdate
                              : phase == Phase::Update    ? Component::kIdleUpdate
                                                          : Component::kIdleLateUpdate;
    std::vector<Component*>& list = _phaseLists[index];
    _walkingPhase = static_cast<int>(index);
    for (_walkCursor = 0; _walkCursor < list.size(); ++_walkCursor) {
        Component* component = list[_walkCursor];
        if (!component->_live || (component->_idlePhases & idle) || component->_pendingDestroy ||
            component->_gameObject->IsPendingDestroy()) {
            continue;
        }
        switch (phase) {
            case Phase::FixedUpdate:
                Guard(component, "FixedUpdate", [component] { component->FixedUpdate(); });
                break;
            case Phase::Update:
                Guard(component, "Update", [component] { component->Update(); });
                break;
            case Phase::LateUpdate:
                Guard(component, "LateUpdate", [component] { component->LateUpdate(); });
                break;
        }
        // The class has no such work after all (the base version ran): no more calls.
        if (component->_idlePhases & idle) _phaseListsDirty = true;
    }
    _walkingPhase = -1;
}

void Engine::ListForPhases(Component& component) {
    constexpr std::uint8_t kIdle[3] = {Component::kIdleFixedUpdate, Component::kIdleUpdate,
                                       Component::kIdleLateUpdate};
    for (std::size_t phase = 0; phase < _phaseLists.size(); ++phase) {
        const std::uint8_t bit = kIdle[phase];
        if ((component._idlePhases & bit) || (component._listedPhases & bit)) continue;
        std::vector<Component*>& list = _phaseLists[phase];
        const auto at = std::upper_bound(
            list.begin(), list.end(), component._wakeSerial,
            [](std::uint64_t serial, const Component* entry) { return serial < entry->_wakeSerial; });
        const auto position = static_cast<std::size_t>(at - list.begin());
        list.insert(at, &component);
        component._listedPhases |= bit;
        // Before the entry being called: its turn in this pass is over, as it would be in place.
        if (_walkingPhase == static_cast<int>(phase) && position <= _walkCursor) ++_walkCursor;
    }
}

void Engine::CompactPhaseLists() {
    constexpr std::uint8_t kIdle[3] = {Component::kIdleFixedUpdate, Component::kIdleUpdate,
                                       Component::kIdleLateUpdate};
    for (std::size_t phase = 0; phase < _phaseLists.size(); ++phase) {
        const std::uint8_t bit = kIdle[phase];
        std::erase_if(_phaseLists[phase], [bit](Component* component) {
            if (component->_live && !(component->_idlePhases & bit)) return false;
            component->_listedPhases &= static_cast<std::uint8_t>(~bit);
            return true;
        });
    }
    _phaseListsDirty = false;
}

// ---------------------------------------------------------------------------------------------
// Objects and the wake-up rules

GameObject* Engine::NewObject(std::string name) {
    std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name)));
    GameObject* raw = object.get();
    auto transform = std::make_unique<Transform>();
    transform->_gameObject = raw;
    transform->_awakened = true;  // a Transform has no life-cycle calls of its own
    raw->_transform = transform.get();
    raw->_components.push_back(std::move(transform));
    raw->_constructing = _constructionDepth > 0;
    raw->_slot = static_cast<std::ptrdiff_t>(_objects.size());
    _objects.push_back(std::move(object));
    ++_objectCount;
    if (raw->_constructing) _constructed.emplace_back(raw);
    return raw;
}

void Engine::OnComponentAttached(Component* component) {
    if (!component->_gameObject->_constructing) RefreshComponent(*component);
}

void Engine::RefreshComponent(Component& component) {
    GameObject& object = *component._gameObject;
    if (component._destroyed || &component == object._transform) return;
    if (object._constructing || object._destroying) return;
    const bool active = object._activeInHierarchy;
    if (!active && component._delayCalls > 0) {
        _scheduler.CancelOwned(&component, Scheduler::Kind::DelayCall);
        component._delayCalls = 0;
    }
    if (!component._awakened) {
        if (!active) return;  // wakes when its object is first active
        component._awakened = true;
        component._behaviourSlot = static_cast<std::ptrdiff_t>(_behaviours.size());
        component._wakeSerial = ++_lastWakeSerial;
        _behaviours.push_back(&component);
        Guard(&component, "Awake", [&component] { component.Awake(); });
        if (component._destroyed) return;
    }
    // Read the state afresh: Awake may have switched the object or the component.
    const bool wantLive = object._activeInHierarchy && component._enabled && !object._destroying;
    if (wantLive && !component._live) {
        component._live = true;
        if (component._started) {
            ListForPhases(component);
        } else {
            QueueStart(component);
        }
        Guard(&component, "OnEnable", [&component] { component.OnEnable(); });
    } else if (!wantLive && component._live) {
        component._live = false;
        if (component._listedPhases) _phaseListsDirty = true;
        Guard(&component, "OnDisable", [&component] { component.OnDisable(); });
    }
}

void Engine::Refresh(GameObject& object) {
    if (object.IsDestroyed() || object._destroying) return;
    // Snapshots: callbacks may add or remove components and children. Removed ones stay in
    // memory until the end of the frame, so the raw pointers below remain safe to test.
    std::vector<Component*> components;
    components.reserve(object._components.size());
    for (auto& component : object._components) components.push_back(component.get());
    for (Component* component : components) {
        if (component->_gameObject != &object) continue;
        RefreshComponent(*component);
        if (object.IsDestroyed() || object._destroying) return;
    }
    std::vector<Transform*> children = object._transform->_children;
    for (Transform* child : children) {
        if (child->_parent != object._transform) continue;  // moved away by a callback
        Refresh(*child->_gameObject);
        if (object.IsDestroyed() || object._destroying) return;
    }
}

void Engine::UpdateHierarchyFlags(GameObject& object, bool parentActive) {
    const Transform* parent = object._transform->_parent;
    UpdateHierarchyFlags(object, parentActive, parent && parent->_gameObject->_pendingDestroyInHierarchy);
    ForEachSubsystem([&](Subsystem& subsystem) { subsystem.OnParentChanged(object); });
}

void Engine::UpdateHierarchyFlags(GameObject& object, bool parentActive, bool parentPendingDestroy) {
    object._activeInHierarchy = parentActive && object._activeSelf;
    object._pendingDestroyInHierarchy = parentPendingDestroy || object._pendingDestroy;
    for (Transform* child : object._transform->_children) {
        UpdateHierarchyFlags(*child->_gameObject, object._activeInHierarchy,
                             object._pendingDestroyInHierarchy);
    }
}

void Engine::BeginConstruction() {
    ++_constructionDepth;
}

void Engine::EndConstruction() {
    if (--_constructionDepth > 0) return;
    std::vector<Ref<GameObject>> built = std::move(_constructed);
    _constructed.clear();
    std::unordered_set<const GameObject*> builtSet;
    for (auto& ref : built) {
        if (!ref) continue;
        ref->_constructing = false;
        builtSet.insert(ref.Get());
    }
    // Wake each built tree from its top, in creation order; the rest of a tree wakes with it.
    for (auto& ref : built) {
        GameObject* object = ref.Get();
        if (!object) continue;
        Transform* parent = object->_transform->_parent;
        if (parent && builtSet.count(parent->_gameObject)) continue;
        Refresh(*object);
    }
}

ConstructionScope::ConstructionScope(Engine& engine) : _engine(engine) {
    _engine.BeginConstruction();
}
ConstructionScope::~ConstructionScope() {
    _engine.EndConstruction();
}

std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(_objectCount);
    for (const auto& object : _objects) {
        if (object && !object->IsDestroyed()) out.push_back(object.get());
    }
    return out;
}

void Engine::ForEachAwakeComponent(const std::function<void(Component&)>& visit) {
    std::vector<Component*> snapshot = _behaviours;
    for (Component* component : snapshot) {
        if (!component || component->_destroyed || !component->_gameObject->_activeInHierarchy) continue;
        visit(*component);
    }
}

void Engine::DispatchTrigger(GameObject& target, TriggerPhase phase, Collider& other) {
    if (target.IsDestroyed() || target._destroying || !target._activeInHierarchy) return;
    std::vector<Component*> components;
    for (auto& component : target._components) components.push_back(component.get());
    for (Component* component : components) {
        if (target.IsDestroyed() || target._destroying || !target._activeInHierarchy) return;
        if (component->_destroyed || !component->_awakened || component == target._transform) continue;
        switch (phase) {
            case TriggerPhase::Enter:
                Guard(component, "OnTriggerEnter", [&] { component->OnTriggerEnter(other); });
                break;
            case TriggerPhase::Stay:
                Guard(component, "OnTriggerStay", [&] { component->OnTriggerStay(other); });
                break;
            case TriggerPhase::Exit:
                Guard(component, "OnTriggerExit", [&] { component->OnTriggerExit(other); });
                break;
        }
    }
}

void Engine::SetApplicationPaused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    // The game saves first, then the store subsystem flushes what the game wrote.
    ForEachAwakeComponent([paused, this](Component& component) {
        Guard(&component, "OnApplicationPause", [&] { component.OnApplicationPause(paused); });
    });
    ForEachSubsystem([&](Subsystem& subsystem) { subsystem.OnApplicationPause(paused); });
}

void Engine::Shutdown() {
    if (_shutDown) return;
    _shutDown = true;
    ForEachAwakeComponent([this](Component& component) {
        Guard(&component, "OnApplicationQuit", [&] { component.OnApplicationQuit(); });
    });
    ForEachSubsystem([&](Subsystem& subsystem) { subsystem.OnApplicationQuit(); });
    for (GameObject* object : AllObjects()) {
        if (!object->IsDestroyed() && !object->_transform->_parent) DestroyNow(*object);
    }
    _destroyQueue.clear();
    _componentDestroyQueue.clear();
    _scheduler.Clear();
    CompactLists();
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Engine::Destroy(GameObject* object) {
    if (!object || object->IsDestroyed() || object->_pendingDestroy) return;
    // Only the object itself is marked: its subtree is whatever hangs below it when the frame
    // ends, so a child taken out before then lives on.
    object->_pendingDestroy = true;
    std::function<void(GameObject&)> mark = [&mark](GameObject& at) {
        at._pendingDestroyInHierarchy = true;
        for (Transform* child : at._transform->_children) mark(*child->_gameObject);
    };
    mark(*object);
    _destroyQueue.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->_destroyed || component->_pendingDestroy) return;
    if (component == component->_gameObject->_transform) {
        Log::Error("core", "a Transform cannot be destroyed on its own; destroy its object instead (" +
                               component->Name() + ")");
        return;
    }
    component->_pendingDestroy = true;
    _componentDestroyQueue.emplace_back(component);
}

void Engine::Destroy(GameObject* object, float delaySeconds) {
    if (!object || object->IsDestroyed()) return;
    if (delaySeconds <= 0.0f) {
        Destroy(object);
        return;
    }
    Ref<GameObject> target(object);
    Scheduler::Request request;
    request.kind = Scheduler::Kind::Engine;
    request.action = [this, target] {
        if (target) Destroy(target.Get());
    };
    request.due = GameTime() + delaySeconds;
    request.earliestFrame = _frameCount;
    _scheduler.Add(std::move(request));
}

void Engine::DestroyImmediate(GameObject* object) {
    if (object && !object->IsDestroyed()) DestroyNow(*object);
}

void Engine::DestroyImmediate(Component* component) {
    if (!component || component->_destroyed) return;
    if (component == component->_gameObject->_transform) {
        Log::Error("core", "a Transform cannot be destroyed on its own; destroy its object instead (" +
                               component->Name() + ")");
        return;
    }
    DestroyComponentNow(*component);
}

void Engine::DestroyNow(GameObject& root) {
    if (root.IsDestroyed() || root._destroying) return;
    std::vector<GameObject*> doomed;
    std::function<void(GameObject&)> collect = [&](GameObject& at) {
        doomed.push_back(&at);
        for (Transform* child : at._transform->_children) collect(*child->_gameObject);
    };
    collect(root);
    for (GameObject* object : doomed) object->_pendingDestroy = object->_pendingDestroyInHierarchy = true;

    // OnDisable for everything still switched on, then OnDestroy for everything that woke.
    for (GameObject* object : doomed) {
        std::vector<Component*> components;
        for (auto& component : object->_components) components.push_back(component.get());
        for (Component* component : components) {
            if (component->_destroyed || !component->_live) continue;
            component->_live = false;
            if (component->_listedPhases) _phaseListsDirty = true;
            Guard(component, "OnDisable", [component] { component->OnDisable(); });
        }
    }
    for (GameObject* object : doomed) object->_destroying = true;
    for (GameObject* object : doomed) {
        std::vector<Component*> components;
        for (auto& component : object->_components) components.push_back(component.get());
        for (Component* component : components) {
            if (component->_destroyed || !component->_awakened || component == object->_transform) continue;
            Guard(component, "OnDestroy", [component] { component->OnDestroy(); });
        }
    }

    std::unordered_set<const GameObject*> doomedSet(doomed.begin(), doomed.end());
    for (GameObject* object : doomed) {
        Transform* transform = object->_transform;
        // Objects parented under the doomed tree by its own callbacks survive at the root.
        for (Transform* child : std::vector<Transform*>(transform->_children)) {
            if (!doomedSet.count(child->_gameObject)) child->SetParent(nullptr, true);
        }
        if (transform->_parent && !doomedSet.count(transform->_parent->_gameObject)) {
            transform->DetachFromParent();
        }
        for (auto& component : object->_components) {
            Component& c = *component;
            if (!c._destroyed) {
                c._destroyed = true;
                _scheduler.CancelOwned(&c, Scheduler::Kind::DelayCall);
                _scheduler.CancelOwned(&c, Scheduler::Kind::Invoke);
                c._delayCalls = 0;
                if (c._startQueued) {
                    _pendingStarts.erase(c._wakeSerial);
                    c._startQueued = false;
                }
                if (c._behaviourSlot >= 0) _behaviours[static_cast<std::size_t>(c._behaviourSlot)] = nullptr;
                c._behaviourSlot = -1;
                c.CutLifeline();
            }
        }
        object->CutLifeline();
        auto& slot = _objects[static_cast<std::size_t>(object->_slot)];
        _graveyard.push_back(std::move(slot));
        --_objectCount;
    }
    _listsDirty = true;
}

void Engine::DestroyComponentNow(Component& component) {
    if (component._destroyed) return;
    if (component._live) {
        component._live = false;
        if (component._listedPhases) _phaseListsDirty = true;
        Guard(&component, "OnDisable", [&component] { component.OnDisable(); });
    }
    if (component._awakened) Guard(&component, "OnDestroy", [&component] { component.OnDestroy(); });
    if (component._destroyed) return;
    component._destroyed = true;
    _scheduler.CancelOwned(&component, Scheduler::Kind::DelayCall);
    _scheduler.CancelOwned(&component, Scheduler::Kind::Invoke);
    component._delayCalls = 0;
    if (component._startQueued) {
        _pendingStarts.erase(component._wakeSerial);
        component._startQueued = false;
    }
    if (component._behaviourSlot >= 0)
        _behaviours[static_cast<std::size_t>(component._behaviourSlot)] = nullptr;
    component._behaviourSlot = -1;
    component.CutLifeline();
    auto& list = component._gameObject->_components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &component) {
            _componentGraveyard.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
    _listsDirty = true;
}

void Engine::DrainDestroyQueues() {
    // An OnDestroy may ask for more destruction; keep going until nothing is asked.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        auto components = std::move(_componentDestroyQueue);
        _componentDestroyQueue.clear();
        for (auto& ref : components) {
            if (ref) DestroyComponentNow(*ref);
        }
        auto objects = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& ref : objects) {
            if (ref) DestroyNow(*ref);
        }
    }
}

void Engine::ApplyStructuralChanges() {
    // Deferred destruction first, so a load asked for in the same frame sees a settled world.
    DrainDestroyQueues();
    if (_sceneLoadPending) LoadPendingScene();
    CompactLists();
}

void Engine::CompactLists() {
    // Destroyed components are not live: they leave the phase lists here, before their memory.
    if (_phaseListsDirty || _listsDirty) CompactPhaseLists();
    if (!_listsDirty) return;
    _listsDirty = false;
    std::erase(_behaviours, nullptr);
    for (std::size_t i = 0; i < _behaviours.size(); ++i)
        _behaviours[i]->_behaviourSlot = static_cast<std::ptrdiff_t>(i);
    std::erase(_objects, nullptr);
    for (std::size_t i = 0; i < _objects.size(); ++i) _objects[i]->_slot = static_cast<std::ptrdiff_t>(i);
    // Nothing points at these any more: the lists above were the last holders.
    _componentGraveyard.clear();
    _graveyard.clear();
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Engine::RegisterScene(std::string name, std::function<void()> build) {
    _scenes[std::move(name)] = std::move(build);
}

bool Engine::HasScene(const std::string& name) const {
    return _scenes.count(name) > 0;
}

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("core", "scene '" + name + "' is not registered; nothing is loaded");
        return;
    }
    _pendingScene = name;
    _sceneLoadPending = true;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    Transform* root = object->_transform->Root();
    if (root != object->_transform) {
        Log::Warning("core", "DontDestroyOnLoad keeps whole trees: '" + root->Name() + "', the root of '" +
                                 object->Name() + "', is kept");
    }
    root->_gameObject->_keepOnLoad = true;
}

void Engine::LoadPendingScene() {
    _sceneLoadPending = false;
    const std::string name = _pendingScene;
    const std::string previous = _activeScene;
    for (GameObject* object : AllObjects()) {
        if (object->IsDestroyed() || object->_transform->_parent || object->_keepOnLoad) continue;
        DestroyNow(*object);
    }
    // Whatever the dying scene asked to destroy goes with it.
    DrainDestroyQueues();
    ForEachSubsystem([&](Subsystem& subsystem) { subsystem.OnSceneUnloaded(previous); });
    _activeScene = name;
    {
        ConstructionScope scope(*this);
        try {
            _scenes[name]();
        } catch (const std::exception& error) {
            Log::Error("core", "scene '" + name + "' stopped building: " + error.what());
        }
    }
    ForEachSubsystem([&](Subsystem& subsystem) { subsystem.OnSceneLoaded(name); });
}

// ---------------------------------------------------------------------------------------------
// Time

void Engine::SetFixedDeltaTime(float seconds) {
    if (seconds <= 0.0f) {
        Log::Warning("core", "the fixed step must be above 0; kept at " + std::to_string(_fixedDeltaTime));
        return;
    }
    _fixedDeltaTime = seconds;
}

void Engine::SetMaximumDeltaTime(float seconds) {
    _maximumDeltaTime = std::max(seconds, _fixedDeltaTime);
}

void Engine::SetTimeScale(float scale) {
    if (!(scale >= 0.0f)) {
        Log::Warning("core", "the time scale cannot be negative; set to 0");
        scale = 0.0f;
    }
    _timeScale = scale;
}

double Engine::RealtimeSinceStartup() const {
    return _settings.clock->Now() - _startRealTime;
}

// ---------------------------------------------------------------------------------------------

void Destroy(GameObject* object) {
    Engine::Current().Destroy(object);
}
void Destroy(Component* component) {
    Engine::Current().Destroy(component);
}
void Destroy(GameObject* object, float delaySeconds) {
    Engine::Current().Destroy(object, delaySeconds);
}
void DestroyImmediate(GameObject* object) {
    Engine::Current().DestroyImmediate(object);
}
void DestroyImmediate(Component* component) {
    Engine::Current().DestroyImmediate(component);
}
void DontDestroyOnLoad(GameObject* object) {
    Engine::Current().DontDestroyOnLoad(object);
}

}  // namespace engine
