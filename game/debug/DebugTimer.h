#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The play timer of development builds: how long this stage load has been played, and how long
// every run of the app together, in game time (it stands still while the debug menu holds the
// game). The total is written to the key-value store every tenth of a second, so it survives a
// restart. Counting goes on while the timer is hidden.
class DebugTimer : public engine::Component {
public:
    static constexpr const char* PREFS_KEY = "DebugTimer__TotalTime";

    // --- set by the scene ---
    engine::Image* overlay = nullptr;
    engine::Text* timeText = nullptr;

    void UpdateDisplay();
    void Show();
    void Hide();
    // Forgets the stored total; both counts start again from now.
    void Reset();

    // Whole seconds as hours:minutes:seconds, "0:01:05" for 65.5 s.
    static std::string Format(float seconds);

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowGraphics(bool shown);

    float _startedScaledTime = 0.0f;
    float _totalTimeOffset = 0.0f;
};
