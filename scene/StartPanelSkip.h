#pragma once

namespace scene {

// For pictures and replays of the stage in play (--skip-start): the start panel that the next
// stage opens is closed in its first frame, as the player's tap closes it, so the character has
// control from the start and the stage runs on. Only that first stage: a stage started after a
// clear opens its panel as usual. Call it before the stage's first frame; a first frame without
// an open start panel (another scene) leaves nothing behind.
void SkipFirstStartPanel();

}  // namespace scene
