#pragma once

#include <cstddef>
#include <vector>

namespace soundgen {

class Signal;

// A small mono room: parallel damped comb filters into two all-pass diffusers. Enough to give the
// chimes and the music a little air; the dry sound stays in front.
class Reverb {
public:
    // decaySeconds: time for the tail to fall by 60 dB. damping in [0, 1): how fast highs fade.
    Reverb(double sampleRate, double decaySeconds, double damping);

    double Process(double input);

    // Returns only the wet output of `dry`. For a looping signal the room is run over the loop twice
    // and the second pass is kept: that is the level the tail has while the track repeats, so the
    // end of the loop flows into its start.
    Signal Wet(const Signal& dry);

private:
    struct Comb {
        std::vector<double> line;
        std::size_t at = 0;
        double feedback = 0.0;
        double store = 0.0;
    };
    struct AllPass {
        std::vector<double> line;
        std::size_t at = 0;
    };

    std::vector<Comb> _combs;
    std::vector<AllPass> _allPasses;
    double _damping;
};

// A feedback echo with a darkening repeat, for the melody of the music. Looping signals are handled
// as by Reverb::Wet.
class Echo {
public:
    Echo(double sampleRate, double delaySeconds, double feedback, double toneHz);
    double Process(double input);
    Signal Wet(const Signal& dry);

private:
    std::vector<double> _line;
    std::size_t _at = 0;
    double _feedback;
    double _toneCoefficient;
    double _tone = 0.0;
};

}  // namespace soundgen
