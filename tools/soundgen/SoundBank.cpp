/*
 * Lists the sounds with the functions that draw them, and brings a rendered one to its final
 * level. RenderMastered has to measure the finished render first, then scales the whole buffer by
 * one gain, which leaves the sound's shape unchanged.
 */
#include "tools/soundgen/SoundBank.h"

#include <algorithm>
#include <cmath>

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Music.h"
#include "tools/soundgen/SoundStats.h"

namespace soundgen {

const std::vector<SoundRecipe>& SoundBank() {
    static const std::vector<SoundRecipe> bank{
        {"se/pop", &Pop},
        {"se/goal", &Goal},
        {"se/build", &Build},
        {"se/grade_up", &GradeUp},
        {"se/walk", &Walk},
        {"se/kick_scooter", &KickScooter},
        {"se/bike", &Bike},
        {"se/build_garden", &BuildGarden},
        {"se/get_flour", &Flour},
        {"se/get_donuts", &Donuts},
        {"se/clear_donuts_shop", &ClearGame},
        {"se/factory_shop", &FactoryShop},
        {"bgm/field", &FieldMusic, true},
    };
    return bank;
}

Signal RenderMastered(const SoundRecipe& recipe) {
    Signal signal = recipe.render();
    const SoundStats stats = Measure(signal.Samples(), signal.SampleRate());
    const double toCeiling = peakCeilingDb - stats.peakDb;
    // A hair under the ceiling, so rounding to 16 bits cannot push a peak over it.
    double gainDb = toCeiling - 0.05;
    // The smaller gain wins: with a peak of -6 dB and loudness of -20 dB, loudness asks for +6 dB
    // but the ceiling allows only +4.95 dB, so the effect ends at -15.05 dB.
    if (!recipe.music) gainDb = std::min(effectLoudnessDb - stats.loudnessDb, gainDb);
    const double gain = std::pow(10.0, gainDb / 20.0);
    for (double& sample : signal.Samples()) sample *= gain;
    return signal;
}

}  // namespace soundgen
