#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

// Eats its object's surfaces away through the drawer's dissolve: the material float "_Dissolve"
// of every mesh renderer in the object and its children (each renderer's own copy of its
// materials, so the template's shared look stays whole) runs from `startDissolveValue` to
// `endDissolveValue` over `delay` seconds of game time once launched, with the object's first
// particle effect, if any, played at the launch. 0 is whole, 1 is gone.
class DissolveScript : public engine::Component {
public:
    static constexpr const char* kDissolveProperty = "_Dissolve";

    std::vector<engine::Ref<engine::MeshRenderer>> skin;  // found at start
    engine::Ref<engine::ParticleSystem> particles;        // found at start
    float time = 0.0f;                                    // seconds since the last launch
    float startDissolveValue = 0.0f;
    float endDissolveValue = 1.0f;
    float delay = 1.0f;   // seconds the dissolve takes; 0 jumps straight to the end value
    bool action = false;  // dissolving now

    // Starts (or starts again) from `startDissolveValue`. May come before the first frame.
    void LaunchDissolve();
    // The value the skin shows now (the start value before anything was written).
    float CurrentValue() const { return _value; }

protected:
    void Start() override;
    void Update() override;

private:
    void Collect();
    void Apply(float value);

    bool _collected = false;
    float _value = 0.0f;
};
