#pragma once

#include "engine/core/Subsystem.h"

namespace engine {

// Writes the prefs to disk on the engine's behalf, so that a crash loses at most about a
// second of play: at the end of a frame when there are unsaved changes and a second of real
// time has passed since its last flush (real time, so a stopped time scale still saves), and
// with a sync when the app goes to the background or quits, which is when a phone may be
// switched off. Prefs installs it on first use; nothing else needs to.
class PrefsAutoFlush final : public Subsystem {
public:
    static constexpr SubsystemSlot kSlot = SubsystemSlot::PrefsAutoFlush;
    static constexpr double kInterval = 1.0;

    PrefsAutoFlush();

    // The running engine's flusher, added on first use.
    static PrefsAutoFlush& Get();
    // The running engine's flusher if it has one; never adds it.
    static PrefsAutoFlush* Find();

    // After every LateUpdate, so what the frame's updates and delayed calls saved goes out in
    // the same frame.
    void AfterLateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    double _lastFlush;
};

}  // namespace engine
