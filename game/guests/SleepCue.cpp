/*
 * Polls the guest once a frame and turns its sleep state into a visible cue. LateUpdate feeds that
 * state to Show, which acts only on a change, and while the cue is up it advances one clock, turns
 * the cue to the camera, refills the ring and places the letters. The letters' positions are
 * computed afresh from that clock and the positions stored in Start, so no error builds up over a
 * long sleep.
 */
#include "game/guests/SleepCue.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/guests/Customer.h"

void SleepCue::Start() {
    if (!customer) customer = GetComponent<Customer>();
    _letterStarts.clear();
    for (engine::Text* letter : letters) {
        // A null letter still gets an entry, so both lists keep matching indexes.
        _letterStarts.push_back(
            letter ? engine::RectTransform::Ensure(*letter->GetGameObject())->AnchoredPosition()
                   : engine::Vector2(0.0f));
    }
    if (cue) {
        if (auto* canvas = cue->GetComponent<engine::Canvas>()) canvas->worldCamera = engine::Camera::Main();
    }
    Show(customer && customer->IsSleeping());
}

void SleepCue::OnEnable() {
    // A guest from the pool comes back awake, whatever it showed when it left.
    _shown = true;
    // Show ignores an unchanged state, so the flag must be true here or the cue would not be
    // switched off.
    Show(false);
}

float SleepCue::SleepShareLeft() const {
    if (!customer || !customer->IsSleeping()) return 0.0f;
    const float total = customer->WaitTime();
    // Written as a negation so that NaN is caught along with zero and negative totals before the
    // division.
    if (!(total > 0.0f)) return 0.0f;
    return std::clamp(customer->SleepSecondsLeft() / total, 0.0f, 1.0f);
}

void SleepCue::Show(bool sleeping) {
    if (sleeping == _shown) return;
    _shown = sleeping;
    // Each sleep begins with the letters waiting their turn again.
    _asleepSeconds = 0.0f;
    if (cue) cue->SetActive(sleeping);
}

void SleepCue::Face() {
    if (!cue) return;
    if (const engine::Camera* camera = engine::Camera::Main()) {
        cue->GetTransform()->SetRotation(camera->GetTransform()->Rotation());
    }
}

void SleepCue::MoveLetters() {
    const std::size_t count = std::min(letters.size(), _letterStarts.size());
    for (std::size_t i = 0; i < count; ++i) {
        engine::Text* letter = letters[i];
        if (!letter) continue;
        // Evenly spaced along the loop; each waits for its turn before the first rise.
        const float offset = static_cast<float>(i) / static_cast<float>(count);
        // With three letters the offsets are 0, 1/3 and 2/3. After 0.9 s the runs are 0.5, 0.17
        // and -0.17, so the third letter is still waiting.
        const float run = _asleepSeconds / kLetterSeconds - offset;
        float phase = run - std::floor(run);
        const bool waiting = run < 0.0f;
        if (waiting) phase = 0.0f;
        auto* rect = engine::RectTransform::Ensure(*letter->GetGameObject());
        rect->SetAnchoredPosition(_letterStarts[i] +
                                  engine::Vector2(kLetterDrift * phase, kLetterRise * phase));
        rect->GetTransform()->SetLocalScale(engine::Vec3::one * (0.6f + 0.6f * phase));
        engine::Color color = letter->color;
        // The sine is zero at both ends of a rise, which hides the jump back from phase 1 to 0.
        color.a = waiting ? 0.0f : std::sin(std::numbers::pi_v<float> * phase);
        letter->color = color;
    }
}

void SleepCue::LateUpdate() {
    Show(customer && customer->IsSleeping());
    if (!_shown) return;
    _asleepSeconds += engine::Time::DeltaTime();
    Face();
    if (timer) timer->SetFillAmount(SleepShareLeft());
    MoveLetters();
}
