#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine
class Bed;

// What a player sees when a bed is cleaned (its wanted item handed over, by the character or an
// assistant): the bed punches -- its looks squash down, spring up and settle back exactly to the
// scale they rest at -- and a burst of stars flies up from the mattress. It watches the bed
// rather than being told, like the wanted item's balloon: a bed that was dirty while on show and
// is clean now was just cleaned. A bed made up as it is bought or restored was never shown
// dirty and does not punch. Looks only: nothing the rules read (the trigger volume, the frame's
// obstacle for the assistants' paths) is ever scaled.
class BedCleanCue : public engine::Component {
public:
    // One punch: how long, and how far the looks squash (a share of their height).
    static constexpr float kPunchSeconds = 0.45f;
    static constexpr float kSquash = 0.24f;

    // --- set in the template ---
    // The bed watched; the bed on the same object when none is set.
    Bed* bed = nullptr;
    // The looks punched, each about its own pivot.
    std::vector<engine::Transform*> looks;
    // Played once per cleaning.
    engine::ParticleSystem* sparkle = nullptr;

    // Cleanings seen since the stage began.
    int Cleanings() const { return _cleanings; }
    bool IsPunching() const { return _punchTime >= 0.0f; }
    // The punch's scale factor at `share` (0..1) of its run: x and z, then y. (1, 1) at both ends.
    static engine::Vector2 PunchScale(float share);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Punch();
    void ApplyScale(const engine::Vector2& factor);

    std::vector<engine::Vector3> _restScales;
    bool _wasDirty = false;
    float _punchTime = -1.0f;
    int _cleanings = 0;
};
