#pragma once

#include "engine/core/Component.h"

// Shows an interstitial every `interval` seconds of play, on the publishing facade's object.
// It counts game time, so it stands still while the game does (an ad on screen holds the time
// scale at 0). An interval that finds no ad ready is lost: the next try is a full interval on.
class AdTimer : public engine::Component {
public:
    float interval = 0.0f;
    bool autoPlay = false;
    // Kept as a setting for the publisher's tools; the game itself never runs in an editor.
    bool enabledInEditor = false;
    bool enabledInDevelopmentBuild = false;

    bool IsReady() const { return interval <= _time; }
    void ResetTimer() { _time = 0.0f; }
    void PauseTimer() { _update = false; }
    void ResumeTimer() { _update = true; }

    bool IsRunning() const { return _update; }
    float Elapsed() const { return _time; }

protected:
    void Update() override;

private:
    bool _update = true;
    float _time = 0.0f;
};
