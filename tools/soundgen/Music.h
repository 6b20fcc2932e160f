#pragma once

#include "tools/soundgen/Signal.h"

namespace soundgen {

// The stage's background track: sixteen bars at 100 beats a minute in C major (38.4 s), a relaxed
// loop of soft keys, a warm pad, a plucked bass, a marimba tune and light percussion. At 32 kHz a
// beat is exactly 19200 samples, so every note starts on an exact sample and the loop is a whole
// number of bars; the track is rendered as a looping signal, so it joins its own start.
inline constexpr double musicRate = 32000.0;
inline constexpr double musicBeatsPerMinute = 100.0;
inline constexpr int musicBars = 16;

Signal FieldMusic();

}  // namespace soundgen
