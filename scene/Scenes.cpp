#include "scene/Scenes.h"

#include "engine/core/Engine.h"
#include "scene/StageScene.h"

namespace scene {

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene(kStageScene, BuildStageScene);
}

}  // namespace scene
