/*
 * Runs the cameras' step of the frame and keeps the list of brains that take part in it. Virtual
 * cameras move before the brains run, so a brain reads this frame's positions, not the last
 * frame's. Brains enter and leave the list as they are switched on and off.
 */
#include "engine/camera/CameraSystem.h"

#include <algorithm>
#include <memory>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

CameraSystem& CameraSystem::Get() {
    Engine& engine = Engine::Current();
    if (auto* system = engine.FindSubsystem<CameraSystem>()) return *system;
    return engine.AddSubsystem(std::make_unique<CameraSystem>());
}

CameraSystem* CameraSystem::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindSubsystem<CameraSystem>() : nullptr;
}

void CameraSystem::AfterLateUpdate() {
    const float deltaTime = Time::DeltaTime();
    // Copies: nothing here should switch cameras, but a list must not change under its loop.
    std::vector<VirtualCamera*> cameras = VirtualCamera::AllEnabled();
    for (VirtualCamera* camera : cameras) camera->UpdateFollow(deltaTime);
    std::vector<CameraBrain*> brains = _brains;
    for (CameraBrain* brain : brains) brain->UpdateBrain(deltaTime);
}

void CameraSystem::Register(CameraBrain* brain) {
    // A brain listed twice would advance its blend time twice a frame.
    if (std::find(_brains.begin(), _brains.end(), brain) == _brains.end()) _brains.push_back(brain);
}

void CameraSystem::Unregister(CameraBrain* brain) {
    std::erase(_brains, brain);
}

}  // namespace engine
