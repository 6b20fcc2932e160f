#pragma once

#include <string>
#include <vector>

#include "tools/soundgen/Signal.h"

namespace soundgen {

// Every sound the game loads, by its resource name under "Sounds/" ("se/pop" is se/pop.wav).
struct SoundRecipe {
    std::string name;
    Signal (*render)();
    bool music = false;
};

const std::vector<SoundRecipe>& SoundBank();

// The loudest any sound may peak: -1 dB below full scale, so nothing clips when decoders or
// resamplers overshoot a little.
inline constexpr double peakCeilingDb = -1.0;
// The loudness the effects are matched to (SoundStats::loudnessDb), so that none jumps out over the
// others. An effect whose peaks would pass the ceiling first stays quieter.
inline constexpr double effectLoudnessDb = -14.0;

// Renders a recipe and sets its level: effects to effectLoudnessDb within the ceiling, the music
// with its peak on the ceiling.
Signal RenderMastered(const SoundRecipe& recipe);

}  // namespace soundgen
