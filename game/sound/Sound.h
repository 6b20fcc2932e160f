#pragma once

#include "game/sound/BGM.h"

// The one place that plays music, sound effects and vibration.
class Sound {
public:
    // True when the track started.
    static bool PlayBGM(BGM key);
};
