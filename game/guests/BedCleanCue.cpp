#include "game/guests/BedCleanCue.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/EffectRandom.h"
#include "game/guests/Bed.h"

void BedCleanCue::Start() {
    if (!bed) bed = GetComponent<Bed>();
    _restScales.clear();
    for (engine::Transform* look : looks)
        _restScales.push_back(look ? look->LocalScale() : engine::Vec3::one);
    _wasDirty = bed && !bed->IsBlank();
}

engine::Vector2 BedCleanCue::PunchScale(float share) {
    if (!(share > 0.0f) || share >= 1.0f) return engine::Vector2(1.0f);
    // A swing and a half, dying away: down (squashed and wide), up (tall and narrow), down a
    // little, and still at the end.
    const float fade = (1.0f - share) * (1.0f - share);
    const float swing = std::sin(3.0f * std::numbers::pi_v<float> * share) * fade;
    return engine::Vector2(1.0f + 0.5f * kSquash * swing, 1.0f - kSquash * swing);
}

void BedCleanCue::ApplyScale(const engine::Vector2& factor) {
    for (std::size_t i = 0; i < looks.size() && i < _restScales.size(); ++i) {
        if (!looks[i]) continue;
        const engine::Vector3& rest = _restScales[i];
        looks[i]->SetLocalScale(engine::Vector3(rest.x * factor.x, rest.y * factor.y, rest.z * factor.x));
    }
}

void BedCleanCue::Punch() {
    ++_cleanings;
    // A new cleaning during a punch starts it over from the rest scale.
    _punchTime = 0.0f;
    ApplyScale(engine::Vector2(1.0f));
    if (sparkle) {
        // Every burst scatters differently, from the looks' own random numbers.
        sparkle->randomSeed = static_cast<std::uint32_t>(EffectRandom::Range(0.0f, 16777215.0f));
        sparkle->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
        sparkle->Play();
    }
}

void BedCleanCue::LateUpdate() {
    const bool dirty = bed && !bed->IsBlank();
    if (_wasDirty && !dirty) Punch();
    _wasDirty = dirty;
    if (_punchTime < 0.0f) return;
    _punchTime += engine::Time::DeltaTime();
    if (_punchTime >= kPunchSeconds) {
        _punchTime = -1.0f;
        ApplyScale(engine::Vector2(1.0f));
        return;
    }
    ApplyScale(PunchScale(_punchTime / kPunchSeconds));
}

void BedCleanCue::OnDisable() {
    // Put away mid-punch (the stage leaving), the bed comes back at rest.
    if (_punchTime >= 0.0f) ApplyScale(engine::Vector2(1.0f));
    _punchTime = -1.0f;
}
