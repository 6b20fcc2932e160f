#pragma once

namespace scene {

// Builds the stage scene: the controller tagged "GameController" first (its Game sets the stage
// up when it wakes), then the ground, the character, the guests' road with the cashier, the item
// servers, the upgrade shop, the selling point, the cameras and the interface, and hands Game
// every scene field and template it builds with.
//
// The stage is a line of central areas along -z from the origin, 6 m apart, the selling point
// one spacing beyond the last. The item servers, the assistant slots and the shop stand on the
// left (-x); the guests' entrance, the cashier and the exit on the right (+x), and the corridor
// that leads guests to their beds runs across the front (+z).
void BuildStageScene();

}  // namespace scene
