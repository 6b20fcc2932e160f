#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class Customer;

// What floats over a sleeping guest: a ring that runs down over the guest's sleep, so a player
// sees when the bed comes free (and dirty) again, and "Z"s that rise beside it and fade, one
// after another, for as long as the guest sleeps. Both are one world-space cue on the guest,
// shown from the moment it lies still on its bed until it wakes, and turned to the main camera.
// It only watches the guest.
class SleepCue : public engine::Component {
public:
    // One letter's rise, from the ring's side to its fade-out; the letters follow one another.
    static constexpr float kLetterSeconds = 1.8f;
    // How far a letter drifts (canvas pixels) up and out over its rise.
    static constexpr float kLetterRise = 90.0f;
    static constexpr float kLetterDrift = 40.0f;

    // --- set in the template ---
    // The guest watched; the one on the same object when none is set.
    Customer* customer = nullptr;
    // Shown while the guest sleeps.
    engine::GameObject* cue = nullptr;
    // A radial fill: the share of the sleep still to come.
    engine::Image* timer = nullptr;
    // The rising letters, at their start positions.
    std::vector<engine::Text*> letters;

    // The share of the sleep still to come, as the ring shows it: 1 as the guest lies down, 0
    // as it wakes.
    float SleepShareLeft() const;

protected:
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Show(bool sleeping);
    void Face();
    void MoveLetters();

    bool _shown = false;
    float _asleepSeconds = 0.0f;
    std::vector<engine::Vector2> _letterStarts;
};
