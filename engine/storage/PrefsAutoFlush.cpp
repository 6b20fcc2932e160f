#include "engine/storage/PrefsAutoFlush.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/storage/Prefs.h"

namespace engine {
namespace {

// Frame steps are sums of doubles; a flush due after exactly one second must not slip a frame.
constexpr double kSlack = 1e-6;

}  // namespace

PrefsAutoFlush::PrefsAutoFlush() : _lastFlush(Engine::Current().RealtimeSinceStartup()) {}

PrefsAutoFlush& PrefsAutoFlush::Get() {
    Engine& engine = Engine::Current();
    if (auto* flush = engine.FindSubsystem<PrefsAutoFlush>()) return *flush;
    return engine.AddSubsystem(std::make_unique<PrefsAutoFlush>());
}

PrefsAutoFlush* PrefsAutoFlush::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindSubsystem<PrefsAutoFlush>() : nullptr;
}

void PrefsAutoFlush::AfterLateUpdate() {
    if (!Prefs::HasUnsavedChanges()) return;
    double now = Engine::Current().RealtimeSinceStartup();
    if (now - _lastFlush < kInterval - kSlack) return;
    // Counted from the try, success or not: a full disk is retried once a second, not every frame.
    _lastFlush = now;
    Prefs::Save();
}

void PrefsAutoFlush::OnApplicationPause(bool paused) {
    if (!paused || !Prefs::IsOpen()) return;
    _lastFlush = Engine::Current().RealtimeSinceStartup();
    Prefs::Store().Sync();
}

void PrefsAutoFlush::OnApplicationQuit() {
    if (Prefs::IsOpen()) Prefs::Store().Sync();
}

}  // namespace engine
