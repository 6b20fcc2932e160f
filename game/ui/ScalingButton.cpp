#include "game/ui/ScalingButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace {

// Flat in z: the button is a flat interface element.
engine::Vector3 Flat(float scale) {
    return {scale, scale, 1.0f};
}

}  // namespace

void ScalingButton::OnEnable() {
    const engine::Button* button = GetComponent<engine::Button>();
    if (!button || button->Interactable()) StartScaling();
}

void ScalingButton::OnDisable() {
    StopScaling();
}

void ScalingButton::SetInteractive(bool isInteractive) {
    if (engine::Button* button = GetComponent<engine::Button>()) button->SetInteractable(isInteractive);
    if (isInteractive) {
        StartScaling();
    } else {
        StopScaling();
    }
}

// One breath is a quarter up, half down, a quarter back; each leg sets its own start value
// when it begins, so every round starts exactly at unit scale.
void ScalingButton::StartScaling() {
    _sequence.Kill();
    engine::Transform* target = GetTransform();
    constexpr float quarter = LOOP_DURATION / 4.0f;
    constexpr float half = LOOP_DURATION / 2.0f;
    auto leg = [target](float from, float to, float seconds) {
        return engine::Tweens::Scale(target, Flat(to), seconds)
            .From(Flat(from), false)
            .SetEase(engine::Ease::Linear);
    };
    engine::Sequence sequence = engine::Tweens::NewSequence();
    sequence.Append(leg(ORIGINAL_SCALE, MAX_SCALE, quarter))
        .Append(leg(MAX_SCALE, MIN_SCALE, half))
        .Append(leg(MIN_SCALE, ORIGINAL_SCALE, quarter))
        .SetLoops(-1, engine::LoopType::Restart)
        .Play();
    _sequence = sequence;
}

void ScalingButton::StopScaling() {
    _sequence.Kill(false);
    _sequence = engine::Tween();
    GetTransform()->SetLocalScale(Flat(ORIGINAL_SCALE));
}
