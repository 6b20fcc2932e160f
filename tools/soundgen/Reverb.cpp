/*
 * Adds a room tail or darkening repeats to a signal, using delay lines as ring buffers. Wet hands
 * the signal to RunWet, which calls Process once per sample in order, since each output depends on
 * what earlier samples left behind. That state is not cleared between calls, so a reused object
 * starts with its earlier tail still sounding.
 */
#include "tools/soundgen/Reverb.h"

#include <cmath>
#include <numbers>

#include "tools/soundgen/Signal.h"

namespace soundgen {
namespace {

// Runs a stateful effect over a signal; a looping one is fed twice so the effect's memory at the
// start of the kept pass holds the end of the loop.
template <typename Effect>
Signal RunWet(Effect& effect, const Signal& dry) {
    Signal wet(dry.SampleRate(), dry.Frames(), dry.Loops());
    if (dry.Loops()) {
        for (std::size_t i = 0; i < dry.Frames(); ++i) effect.Process(dry[i]);
    }
    for (std::size_t i = 0; i < dry.Frames(); ++i) wet[i] = effect.Process(dry[i]);
    return wet;
}

}  // namespace

Reverb::Reverb(double sampleRate, double decaySeconds, double damping) : _damping(damping) {
    // Comb lengths with no common factors, so their echoes do not pile up into a pitch.
    static constexpr double combMs[] = {25.31, 26.93, 28.96, 30.75, 32.24, 33.81};
    static constexpr double allPassMs[] = {5.0, 1.7};
    for (double ms : combMs) {
        Comb comb;
        comb.line.assign(static_cast<std::size_t>(ms * 0.001 * sampleRate), 0.0);
        // One trip round the line takes ms, so this gain brings the echo to a thousandth, -60 dB,
        // after decaySeconds: 25.31 ms with a 0.9 s decay gives about 0.823.
        comb.feedback = std::pow(10.0, -3.0 * (ms * 0.001) / decaySeconds);
        _combs.push_back(std::move(comb));
    }
    for (double ms : allPassMs) {
        AllPass pass;
        pass.line.assign(static_cast<std::size_t>(ms * 0.001 * sampleRate), 0.0);
        _allPasses.push_back(std::move(pass));
    }
}

double Reverb::Process(double input) {
    double sum = 0.0;
    for (Comb& comb : _combs) {
        const double delayed = comb.line[comb.at];
        // A one-pole low-pass inside the loop: the lowest tones pass at full gain, so feedback
        // alone sets their decay, while highs lose more on every trip.
        comb.store = delayed * (1.0 - _damping) + comb.store * _damping;
        comb.line[comb.at] = input + comb.store * comb.feedback;
        comb.at = (comb.at + 1) % comb.line.size();
        sum += delayed;
    }
    double out = sum / static_cast<double>(_combs.size());
    for (AllPass& pass : _allPasses) {
        const double delayed = pass.line[pass.at];
        const double fed = out + 0.6 * delayed;
        pass.line[pass.at] = fed;
        pass.at = (pass.at + 1) % pass.line.size();
        // The same 0.6 here and in fed makes the stage all-pass: it smears echoes in time without
        // favouring any frequency.
        out = delayed - 0.6 * fed;
    }
    return out;
}

Signal Reverb::Wet(const Signal& dry) {
    return RunWet(*this, dry);
}

Echo::Echo(double sampleRate, double delaySeconds, double feedback, double toneHz)
    : _line(static_cast<std::size_t>(std::llround(delaySeconds * sampleRate)), 0.0),
      _feedback(feedback),
      _toneCoefficient(std::exp(-2.0 * std::numbers::pi * toneHz / sampleRate)) {}

// The output is taken before the feedback gain, so the first repeat is darkened but not reduced;
// with feedback 0.3, low tones repeat at 1, 0.3, 0.09.
double Echo::Process(double input) {
    const double delayed = _line[_at];
    _tone = delayed * (1.0 - _toneCoefficient) + _tone * _toneCoefficient;
    _line[_at] = input + _tone * _feedback;
    _at = (_at + 1) % _line.size();
    return _tone;
}

Signal Echo::Wet(const Signal& dry) {
    return RunWet(*this, dry);
}

}  // namespace soundgen
