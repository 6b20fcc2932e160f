#pragma once

namespace engine {
class GameObject;
class VirtualCamera;
}  // namespace engine

namespace scene {

// The development tools of the stage: a small button at the top left of the HUD that opens the
// tuning menu over the stage, the play timer under it (hidden until the menu's check box shows
// it) and the recording zoom of the cameras (off until the menu switches it on). `canvas` is the
// stage's screen canvas, laid out for a 1080 x 1920 portrait phone.
//
// A build without the development flag (MOTEL_DEVELOPMENT_BUILD) has none of them: this adds
// nothing to the scene there, and the game's debug folder is not even compiled.
void BuildDebugTools(engine::GameObject& canvas, engine::VirtualCamera* mainRig,
                     engine::VirtualCamera* facilityFocus);

}  // namespace scene
