#pragma once

#include <cstdint>
#include <initializer_list>

namespace soundgen {

class Signal;

// The instruments of our sounds. Every voice writes itself into a signal at a start time and ends
// at zero (a short release), so voices never leave a step in the waveform behind them.

// 0 before the start, a smooth (sine-squared) rise over `attack`, then an exponential fall with
// time constant `decay`.
double AttackDecay(double t, double attack, double decay);

// Raised-cosine fades over the first and last seconds of a signal: it starts and ends at silence.
void FadeEdges(Signal& signal, double fadeIn, double fadeOut);

// One partial of a struck bar, plate or bell: frequency as a ratio of the note's, its level and
// its decay time constant.
struct Mode {
    double ratio;
    double level;
    double decay;
};

// A struck object as a sum of decaying sine partials (marimba bars, bells, chimes). Partials that
// would land above 16 kHz are left out, so the sound stays clean when the game raises its pitch.
void Strike(Signal& out, double start, double hz, double gain, std::initializer_list<Mode> modes,
            double attack = 0.001, double length = -1.0);

// A two-operator FM bell: a sine carrier whose phase is swung by a modulator at `ratio` times its
// frequency, by an index that falls from `index` with time constant `indexDecay`.
struct Fm {
    double ratio = 1.0;
    double index = 1.0;
    double indexDecay = 0.1;
    double attack = 0.002;
    double decay = 0.3;
    double length = 1.0;
    double release = 0.006;  // fade at the end of `length`
};
void FmNote(Signal& out, double start, double hz, double gain, const Fm& shape);

// Filtered white noise with a moving filter, for steps, whooshes, rustles and percussion.
struct Noise {
    enum class Filter { LowPass, BandPass, HighPass };
    Filter filter = Filter::LowPass;
    double fromHz = 1000.0;  // filter frequency at the start ...
    double toHz = 1000.0;    // ... and at the end, moving exponentially
    double q = 0.707;
    double attack = 0.002;
    double decay = 0.05;
    double length = 0.2;
    std::uint64_t seed = 1;
};
void NoiseBurst(Signal& out, double start, double gain, const Noise& shape);

// A soft drum-like thump: a sine gliding down from `fromHz` to `toHz` with time constant `glide`.
void Thump(Signal& out, double start, double gain, double fromHz, double toHz, double glide, double decay,
           double length);

// A marimba bar: the first overtone of a tuned bar sits near four times the note, the second near
// ten; `decay` is the time constant of the note itself.
void Marimba(Signal& out, double start, double hz, double gain, double decay);

// A small bright bell: a harmonic body with a few stretched, quickly fading partials on top.
void Chime(Signal& out, double start, double hz, double gain, double decay);

// `count` tiny high pings at random moments between `from` and `to`, fading towards `to`, pitched
// on the major pentatonic over `lowestMidi` so they never clash with the chimes below them.
void Glitter(Signal& out, double from, double to, int count, double gain, double lowestMidi,
             std::uint64_t seed);

// Takes out what lies below `hz` (rumble and the slow drift of low-passed noise) in place.
void HighPass(Signal& signal, double hz);

// Soft saturation: the signal is scaled to a peak of 1 and bent through tanh(drive * x), which
// rounds off its highest peaks more than the body of the sound.
void Saturate(Signal& signal, double drive);

// Frequency of a MIDI note number (69 = A 440 Hz).
double NoteHz(double midi);

}  // namespace soundgen
