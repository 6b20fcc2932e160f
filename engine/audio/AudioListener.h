#pragma once

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene, usually on the main camera. Sounds are 2D, so where it stands does
// not matter; what it carries is the master volume over every source. A scene should have
// exactly one enabled listener: a second is a warning.
class AudioListener : public Component {
public:
    // 0..1 over every source of the running engine (1 at start).
    static float Volume();
    static void SetVolume(float volume);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
