#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

// A button that breathes (grows a little, shrinks a little, back) for as long as it can be
// pressed. It drives the engine::Button on its own object; without one it breathes whenever
// it is enabled.
class ScalingButton : public engine::Component {
public:
    static constexpr float LOOP_DURATION = 0.66f;
    static constexpr float ORIGINAL_SCALE = 1.0f;
    static constexpr float MAX_SCALE = 1.025f;
    static constexpr float MIN_SCALE = 0.975f;

    // Sets the button's interactable state and starts or stops the breathing with it.
    void SetInteractive(bool isInteractive);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartScaling();
    void StopScaling();

    engine::Tween _sequence;
};
