#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FrameOrder.h"
#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Subsystem.h"

namespace engine {

class Collider;
class Component;
class GameObject;

struct EngineSettings {
    // Real time; a ManualClock when the caller drives time itself (tests, headless runs).
    std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::uint32_t seed = 1;
};

enum class TriggerPhase { Enter, Stay, Exit };

// The running world: every game object, the frame driver, time, timers and scenes. One engine
// runs at a time (Engine::Current()); making a second while one lives is a programming error.
class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    // One frame, in the order written out in its body.
    void RunFrame();

    // Ends the run: OnApplicationQuit to every component and subsystem, then every object is
    // destroyed. Runs once; the destructor calls it if nobody did.
    void Shutdown();
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    // The application went to the background (true) or came back (false).
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return _paused; }

    // --- subsystems ---
    // Puts `subsystem` into its slot (T::kSlot, engine/core/FrameOrder.h), where it takes its
    // turns from the next call of each hook on. A slot already held is a programming error.
    // Code outside a subsystem's own files reaches it through X::Get() / X::Find().
    template <class T>
    T& AddSubsystem(std::unique_ptr<T> subsystem) {
        static_assert(std::is_base_of_v<Subsystem, T>);
        static_assert(std::is_same_v<decltype(T::kSlot), const SubsystemSlot>,
                      "a subsystem names its place in the frame: static constexpr SubsystemSlot kSlot");
        T& added = *subsystem;
        PlaceSubsystem(T::kSlot, typeid(T), std::move(subsystem));
        return added;
    }
    // The T in T's slot, or null.
    template <class T>
    T* FindSubsystem() const {
        const SubsystemEntry& entry = _subsystems[static_cast<std::size_t>(T::kSlot)];
        if (!entry.subsystem || *entry.type != typeid(T)) return nullptr;
        return static_cast<T*>(entry.subsystem.get());
    }

    // --- physics contacts, from the physics subsystem ---
    // Delivers a trigger contact to every awake component of `target` (enabled or not), as
    // long as the object is active; stops early if a callback destroys the object.
    void DispatchTrigger(GameObject& target, TriggerPhase phase, Collider& other);

    // --- destruction ---
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void Destroy(GameObject* object, float delaySeconds);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);

    // --- scenes ---
    void RegisterScene(std::string name, std::function<void()> build);
    bool HasScene(const std::string& name) const;
    // Takes effect at the end of the frame (or before the next frame, when asked between
    // frames): every object not kept is destroyed, then the scene's builder runs and the new
    // objects wake. An unknown name is logged as an error and changes nothing.
    void LoadScene(const std::string& name);
    const std::string& ActiveSceneName() const { return _activeScene; }
    // Keeps the object's whole tree (from its root) across scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // --- time (read through engine::Time) ---
    double GameTime() const { return _inFixedStep ? _fixedTime : _time; }
    float DeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float seconds);
    float MaximumDeltaTime() const { return _maximumDeltaTime; }
    void SetMaximumDeltaTime(float seconds);
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale);
    double RealtimeSinceStartup() const;
    std::int64_t FrameCount() const { return _frameCount; }
    bool InFixedStep() const { return _inFixedStep; }

    Scheduler& GetScheduler() { return _scheduler; }
    Clock& GetClock() const { return *_settings.clock; }

    // --- objects ---
    // Live objects in creation order (none of them destroyed yet).
    std::vector<GameObject*> AllObjects() const;
    std::size_t ObjectCount() const { return _objectCount; }

    // Runs `callback` on `component` and logs, rather than lets through, any exception it
    // throws: one broken component must not stop the frame for the others.
    template <class F>
    void Guard(Component* component, const char* callback, F&& f);

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class ConstructionScope;

    GameObject* NewObject(std::string name);
    void OnComponentAttached(Component* component);
    // Brings the callbacks of every component in the subtree in line with its object's state:
    // Awake the first time an object is active, OnEnable/OnDisable as it turns on and off.
    void Refresh(GameObject& root);
    void RefreshComponent(Component& component);
    // Transform::SetParent calls this after every move in the hierarchy: the moved subtree's
    // flags follow its new parent, and the subsystems hear of the move.
    void UpdateHierarchyFlags(GameObject& root, bool parentActive);
    // Active in hierarchy and pending destruction, for `root` and everything below it.
    void UpdateHierarchyFlags(GameObject& root, bool parentActive, bool parentPendingDestroy);
    void BeginConstruction();
    void EndConstruction();

    void AdvanceTime();
    void RunPendingStarts();
    void QueueStart(Component& component);
    void RunFixedSteps();
    enum class Phase { FixedUpdate, Update, LateUpdate };
    void RunBehaviours(Phase phase);
    // Puts a started, live component into the list of every phase it may have work in.
    void ListForPhases(Component& component);
    void CompactPhaseLists();
    void ApplyStructuralChanges();
    void DrainDestroyQueues();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void CompactLists();
    void LoadPendingScene();
    void ForEachAwakeComponent(const std::function<void(Component&)>& visit);
    struct SubsystemEntry {
        std::unique_ptr<Subsystem> subsystem;
        const std::type_info* type = nullptr;
    };
    void PlaceSubsystem(SubsystemSlot slot, const std::type_info& type, std::unique_ptr<Subsystem> subsystem);
    // In slot order. A subsystem may be added while the others take their turn (a click that
    // plays the first sound starts the audio); it takes its turns from the next call on.
    template <class F>
    void ForEachSubsystem(F&& visit) {
        const std::uint32_t present = _presentSubsystems;
        for (std::size_t slot = 0; slot < kSubsystemSlotCount; ++slot) {
            if (!(present & (1u << slot))) continue;
            if (Subsystem* subsystem = _subsystems[slot].subsystem.get()) visit(*subsystem);
        }
    }

    EngineSettings _settings;
    double _startRealTime = 0.0;
    double _lastRealTime = 0.0;
    double _time = 0.0;
    double _fixedTime = 0.0;
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _fixedDeltaTime;
    float _maximumDeltaTime;
    float _timeScale = 1.0f;
    std::int64_t _frameCount = 0;
    bool _inFrame = false;
    bool _inFixedStep = false;
    bool _paused = false;
    bool _quitRequested = false;
    bool _shutDown = false;

    std::vector<std::unique_ptr<GameObject>> _objects;  // creation order; destroyed slots are null
    std::size_t _objectCount = 0;
    std::vector<Component*> _behaviours;  // awake components in waking order; null once destroyed
    std::uint64_t _lastWakeSerial = 0;
    // Live components waiting for their Start, by waking order. One that stops being live
    // leaves at the next start point and comes back when it is live again, so components
    // put away before their first frame (pooled objects' parts) cost nothing while they wait.
    std::map<std::uint64_t, Component*> _pendingStarts;
    // Per phase (FixedUpdate, Update, LateUpdate): the started components that may have work in
    // it, by waking order. Entries that stop being live, or whose class turns out to have no
    // such work, are skipped and leave at the end of the frame; an entry coming back is put
    // into its place, so the order of calls is always the order of waking.
    std::array<std::vector<Component*>, 3> _phaseLists;
    int _walkingPhase = -1;         // the list being walked, if any
    std::size_t _walkCursor = 0;    // its entry being called
    bool _phaseListsDirty = false;  // some entries are to leave
    // Destroyed objects wait here until the end of the frame, so that a pointer a callback
    // still holds stays safe to test (IsDestroyed) while the frame runs.
    std::vector<std::unique_ptr<GameObject>> _graveyard;
    std::vector<std::unique_ptr<Component>> _componentGraveyard;
    std::vector<Ref<GameObject>> _destroyQueue;
    std::vector<Ref<Component>> _componentDestroyQueue;
    bool _listsDirty = false;

    int _constructionDepth = 0;
    std::vector<Ref<GameObject>> _constructed;

    std::map<std::string, std::function<void()>> _scenes;
    std::string _activeScene;
    std::string _pendingScene;
    bool _sceneLoadPending = false;

    Scheduler _scheduler;
    static_assert(kSubsystemSlotCount <= 32);
    std::array<SubsystemEntry, kSubsystemSlotCount> _subsystems;
    std::uint32_t _presentSubsystems = 0;  // a bit per slot held
};

// While a scope lives, objects made and components added are built but not woken; when the
// outermost scope ends they wake together (Awake, OnEnable), in creation order, parents before
// children. Templates and scene loads build inside one, so the builder's wiring is complete
// before any component runs.
class ConstructionScope {
public:
    explicit ConstructionScope(Engine& engine = Engine::Current());
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

private:
    Engine& _engine;
};

// Free forms of the engine's object operations, on the running engine.
void Destroy(GameObject* object);
void Destroy(Component* component);
void Destroy(GameObject* object, float delaySeconds);
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

template <class F>
void Engine::Guard(Component* component, const char* callback, F&& f) {
    try {
        f();
    } catch (const std::exception& error) {
        Log::Error("core", component->Describe() + " threw in " + callback + ": " + error.what());
    } catch (...) {
        Log::Error("core", component->Describe() + " threw a non-standard exception in " + callback);
    }
}

}  // namespace engine
