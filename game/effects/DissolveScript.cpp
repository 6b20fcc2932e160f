/*
 * Drives a dissolve value into the materials of an object and its children. Collect finds the
 * renderers once, LaunchDissolve resets the clock, and Update writes a value each frame until the
 * end value lands.
 */
#include "game/effects/DissolveScript.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

void DissolveScript::Collect() {
    // Renderers added after the first collection are not picked up, so children must be in place
    // before launch.
    if (_collected) return;
    _collected = true;
    skin.clear();
    for (engine::MeshRenderer* renderer : GetComponentsInChildren<engine::MeshRenderer>(true)) {
        skin.emplace_back(renderer);
    }
    particles = GetComponentInChildren<engine::ParticleSystem>(true);
}

void DissolveScript::Apply(float value) {
    _value = value;
    for (const engine::Ref<engine::MeshRenderer>& renderer : skin) {
        if (!renderer) continue;
        for (const auto& material : renderer->GetMaterials()) {
            if (material) material->SetFloat(kDissolveProperty, value);
        }
    }
}

void DissolveScript::Start() {
    if (_collected) return;  // launched before its first frame: already under way
    Collect();
    Apply(startDissolveValue);
}

void DissolveScript::LaunchDissolve() {
    Collect();
    time = 0.0f;
    action = true;
    Apply(startDissolveValue);
    if (particles) particles->Play();
}

void DissolveScript::Update() {
    time += engine::Time::DeltaTime();
    if (!action) return;
    if (time >= delay) {
        // Also where a zero delay lands at once: never a division by it.
        Apply(endDissolveValue);
        action = false;
        return;
    }
    // Linear in time: from 0 to 1 with a delay of 0.45, a time of 0.09 gives 0.2.
    Apply(engine::Lerp(startDissolveValue, endDissolveValue, std::clamp(time / delay, 0.0f, 1.0f)));
}
