/*
 * Measures play time as the game clock minus a start mark and adds the total loaded once in Start;
 * a repeating call shows both and stores their sum.
 */
#include "game/debug/DebugTimer.h"

#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void DebugTimer::Awake() {
    // InvokeRepeating in Start refers to the method by this name, so the two strings must match.
    RegisterMethod("UpdateDisplay", [this] { UpdateDisplay(); });
}

void DebugTimer::Start() {
    if (!engine::Application::IsDevelopmentBuild()) {
        GetGameObject()->SetActive(false);
        return;
    }
    _totalTimeOffset = engine::Prefs::GetFloat(PREFS_KEY, 0.0f);
    _startedScaledTime = engine::Time::GameTime();
    InvokeRepeating("UpdateDisplay", 0.0f, 0.1f);
}

void DebugTimer::UpdateDisplay() {
    const float current = engine::Time::GameTime() - _startedScaledTime;
    if (timeText)
        timeText->SetText("Current: " + Format(current) + "\nTotal: " + Format(_totalTimeOffset + current));
    // Stores offset plus current instead of adding to the stored value, so no tick counts time
    // twice.
    engine::Prefs::SetFloat(PREFS_KEY, _totalTimeOffset + current);
}

void DebugTimer::Show() {
    ShowGraphics(true);
}

void DebugTimer::Hide() {
    ShowGraphics(false);
}

void DebugTimer::ShowGraphics(bool shown) {
    if (overlay) overlay->SetEnabled(shown);
    if (timeText) timeText->SetEnabled(shown);
}

void DebugTimer::Reset() {
    engine::Prefs::DeleteKey(PREFS_KEY);
    // Without clearing the offset, the next tick would write the old total back.
    _totalTimeOffset = 0.0f;
    _startedScaledTime = engine::Time::GameTime();
}

std::string DebugTimer::Format(float seconds) {
    // 3725.9 gives "1:02:05"; zero, negative values and NaN give "0:00:00".
    const long whole = seconds > 0.0f ? static_cast<long>(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, (whole / 60) % 60, whole % 60);
    return text;
}
