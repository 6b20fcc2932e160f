#include "engine/render/ParticleCurve.h"

#include <algorithm>

namespace engine {

namespace {
// Index of the key pair around t and the blend between them; both keys the same when t lies
// outside them.
template <class Keys>
std::pair<std::size_t, float> Locate(const Keys& keys, float t) {
    if (t <= keys.front().time) return {0, 0.0f};
    if (t >= keys.back().time) return {keys.size() - 1, 0.0f};
    std::size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= t) ++i;
    const float span = keys[i + 1].time - keys[i].time;
    return {i, span > 0.0f ? (t - keys[i].time) / span : 0.0f};
}
}  // namespace

float ParticleCurve::Evaluate(float t) const {
    if (keys.empty()) return 1.0f;
    const auto [i, blend] = Locate(keys, t);
    if (blend == 0.0f) return keys[i].value;
    return keys[i].value + (keys[i + 1].value - keys[i].value) * blend;
}

Color ParticleGradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    const auto [i, blend] = Locate(keys, t);
    if (blend == 0.0f) return keys[i].color;
    return Lerp(keys[i].color, keys[i + 1].color, blend);
}

}  // namespace engine
