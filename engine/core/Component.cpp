/*
 * Carries a component's requests to the engine: switching it on or off, and timing calls in game
 * time. Both kinds of timer become a Scheduler::Request owned by the component, so the engine can
 * cancel them by owner and kind when it is destroyed. A delay call carries its own action, while a
 * named call finds its function in the component's method table, so the name must be registered
 * before it is invoked. Timers reach the engine through the owning object, so the component must
 * be attached first.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::GetTransform() const {
    return _gameObject->GetTransform();
}

const std::string& Component::Name() const {
    return _gameObject->Name();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The flag is stored first because RefreshComponent compares it with the live state to choose
    // OnEnable or OnDisable.
    if (_gameObject && !_destroyed) _gameObject->GetEngine().RefreshComponent(*this);
}

std::string Component::Describe() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string type = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates its result with malloc, so it is freed here once copied; after a
    // failure this frees null, which does nothing.
    std::free(demangled);
    return type + " on '" + (_gameObject ? _gameObject->Name() : std::string("?")) + "'";
}

std::uint64_t Component::DelayCall(float seconds, std::function<void()> action) {
    Engine& engine = _gameObject->GetEngine();
    if (_destroyed || !_gameObject->ActiveInHierarchy() || _gameObject->IsPendingDestroy()) {
        Log::Warning("core", "DelayCall on " + Describe() +
                                 " while its object is inactive or being destroyed: the call is dropped");
        return 0;
    }
    Scheduler::Request request;
    request.kind = Scheduler::Kind::DelayCall;
    request.owner = this;
    request.action = std::move(action);
    request.due = engine.GameTime() + std::max(0.0f, seconds);
    // Even a delay of 0 waits a frame: asked for in frame 10, it may run from frame 11.
    request.earliestFrame = engine.FrameCount() + 1;
    // RefreshComponent cancels delay calls on an inactive object only while this count is above 0.
    ++_delayCalls;
    return engine.GetScheduler().Add(std::move(request));
}

void Component::CancelDelayCall(std::uint64_t id) {
    if (id != 0) _gameObject->GetEngine().GetScheduler().Cancel(id);
}

void Component::RegisterMethod(std::string name, std::function<void()> method) {
    if (!_methods) _methods = std::make_unique<std::unordered_map<std::string, std::function<void()>>>();
    (*_methods)[std::move(name)] = std::move(method);
}

std::function<void()>* Component::FindMethod(const std::string& name) {
    if (!_methods) return nullptr;
    auto it = _methods->find(name);
    return it == _methods->end() ? nullptr : &it->second;
}

void Component::Invoke(const std::string& methodName, float delaySeconds) {
    InvokeRepeating(methodName, delaySeconds, 0.0f);
}

void Component::InvokeRepeating(const std::string& methodName, float time, float repeatRate) {
    if (_destroyed) return;
    if (!FindMethod(methodName)) {
        Log::Warning("core", "Invoke: " + Describe() + " has no method named '" + methodName + "'");
        return;
    }
    if (repeatRate < 0.0f) {
        Log::Warning("core",
                     "InvokeRepeating of '" + methodName + "' needs a repeat rate above 0; it runs once");
        repeatRate = 0.0f;
    }
    Engine& engine = _gameObject->GetEngine();
    Scheduler::Request request;
    request.kind = Scheduler::Kind::Invoke;
    request.owner = this;
    request.name = methodName;
    // Looked up again at each run, so registering the name anew also changes calls already
    // scheduled.
    request.action = [this, methodName] {
        if (auto* method = FindMethod(methodName)) (*method)();
    };
    request.due = engine.GameTime() + std::max(0.0f, time);
    request.period = repeatRate;
    // Unlike DelayCall, this admits the current frame: an Invoke with delay 0 made in Update is
    // already due when the scheduler runs later that frame.
    request.earliestFrame = engine.FrameCount();
    engine.GetScheduler().Add(std::move(request));
}

void Component::CancelInvoke() {
    // Delay calls are of another kind and keep running.
    _gameObject->GetEngine().GetScheduler().CancelOwned(this, Scheduler::Kind::Invoke);
}

void Component::CancelInvoke(const std::string& methodName) {
    _gameObject->GetEngine().GetScheduler().CancelOwned(this, Scheduler::Kind::Invoke, &methodName);
}

bool Component::IsInvoking(const std::string& methodName) const {
    return _gameObject->GetEngine().GetScheduler().HasOwned(this, Scheduler::Kind::Invoke, methodName);
}

}  // namespace engine
