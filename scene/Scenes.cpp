#include "scene/Scenes.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace scene {
namespace {

// The stage: the motel's ground, the character, the guests' road and the interface, built
// here object by object as the game's parts arrive.
void BuildStage() {
    engine::GameObject::Create("Stage");
}

}  // namespace

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene(kStageScene, BuildStage);
}

}  // namespace scene
