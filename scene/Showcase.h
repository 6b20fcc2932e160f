#pragma once

namespace engine {
class Engine;
}

namespace scene {

inline constexpr const char* kShowcaseScene = "Showcase";

// A small room of the motel to judge the look by: a floor and walls, a made bed, the front
// counter, a stack of crates, two guests, the sun, a sparkle, a balloon over a guest and the
// HUD's money counter and a button, drawn with the 2D layer.
void RegisterShowcase(engine::Engine& engine);

}  // namespace scene
