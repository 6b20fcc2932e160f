#pragma once

#include <vector>

#include "engine/core/Subsystem.h"

namespace engine {

class CameraBrain;

// The cameras' turn in the frame, after every LateUpdate (when the characters have moved):
// first every enabled virtual camera follows its target, then every camera brain places its
// camera. Added to the running engine by the first virtual camera or brain switched on.
class CameraSystem final : public Subsystem {
public:
    static constexpr SubsystemSlot kSlot = SubsystemSlot::Cameras;

    // The running engine's cameras' turn, added on first use.
    static CameraSystem& Get();
    // The running engine's one if it has one; never adds it.
    static CameraSystem* Find();

    void AfterLateUpdate() override;

    void Register(CameraBrain* brain);
    void Unregister(CameraBrain* brain);

private:
    std::vector<CameraBrain*> _brains;
};

}  // namespace engine
