/*
 * Adds up frame time unless paused or held off in a development build; with autoPlay on, reaching
 * the interval requests an interstitial.
 */
#include "game/publishing/AdTimer.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "game/publishing/VantorPublishing.h"

void AdTimer::Update() {
    if (engine::Application::IsDevelopmentBuild() && !enabledInDevelopmentBuild) return;
    if (!_update) return;
    _time += engine::Time::DeltaTime();
    if (autoPlay && _time >= interval) {
        VantorPublishing::ShowInterstitialAd();  // resets the timer when it shows one
        _time = 0.0f;
    }
}
