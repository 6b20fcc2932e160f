#pragma once

namespace engine {

class Engine;

// Feeds the interface from the player's input: every frame, right after the input of the
// frame is applied, the primary pointer goes to the event system, and world-space canvases are
// hit through the cameras. The program calls this once per engine; tests that drive the event
// system by hand leave it out.
void ConnectInterfaceToInput(Engine& engine);

}  // namespace engine
