#pragma once

namespace engine {
class Engine;
}

namespace scene {

// Every stage runs in this one scene; a new stage starts by loading it again.
inline constexpr const char* kStageScene = "Stage";

// Registers the game's scenes with the engine.
void RegisterScenes(engine::Engine& engine);

}  // namespace scene
