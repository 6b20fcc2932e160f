/*
 * Blends float colours and packs them into bytes, clamping the blend factor and the packed
 * channels.
 */
#include "engine/render/Color.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

Color Lerp(const Color& from, const Color& to, float t) {
    t = Clamp01(t);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

namespace {
// The clamp keeps 1.2 at 255 instead of overflowing the cast; 0.5 gives 127.5, which rounds to
// 128.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Color32 ToColor32(const Color& color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

}  // namespace engine
