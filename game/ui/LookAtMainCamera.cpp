/*
 * Copies the main camera's rotation on enable and at each fixed step; with no main camera the
 * rotation stays.
 */
#include "game/ui/LookAtMainCamera.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"

void LookAtMainCamera::OnEnable() {
    Face();
}

void LookAtMainCamera::FixedUpdate() {
    Face();
}

void LookAtMainCamera::Face() {
    if (const engine::Camera* camera = engine::Camera::Main()) {
        GetTransform()->SetRotation(camera->GetTransform()->Rotation());
    }
}
