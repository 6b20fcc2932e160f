#include "game/player/Climb.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace {

// The volume and its step markers are drawn only while the scene is being laid out.
void HideMesh(engine::GameObject& object) {
    if (auto* renderer = object.GetComponent<engine::Renderer>()) renderer->SetEnabled(false);
}

}  // namespace

void Climb::Start() {
    if (engine::Transform* parent = GetTransform()->Parent()) _parentAngles = parent->LocalEulerAngles();
    HideMesh(*GetGameObject());
    if (!isClimb) return;
    for (engine::Transform* step : steps) {
        if (step) HideMesh(*step->GetGameObject());
    }
}
