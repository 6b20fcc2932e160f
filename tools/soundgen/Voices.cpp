/*
 * Synthesises notes and noises sample by sample and hands each value to Signal::Add, counting
 * frames from the one FrameAt gives for the start time. The generators shape a sum of sines, an FM
 * tone or filtered noise with AttackDecay, then multiply by Release so the end fades out. Marimba,
 * Chime and Glitter only choose partials and pitches and leave the sound to Strike. FadeEdges,
 * HighPass and Saturate instead rework an existing signal in place.
 */
#include "tools/soundgen/Voices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/Rng.h"
#include "tools/soundgen/Signal.h"
#include "tools/soundgen/Svf.h"

namespace soundgen {
namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;
// Every voice ends with this release so that it reaches exactly zero.
constexpr double releaseSeconds = 0.006;

// Stays at 1 until `release` seconds before the end, then falls along half a cosine: 3 ms before
// the end of a 6 ms release the factor is 0.5.
double Release(double t, double length, double release = releaseSeconds) {
    const double left = length - t;
    if (left <= 0.0) return 0.0;
    if (left >= release) return 1.0;
    const double x = left / release;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

}  // namespace

double AttackDecay(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    // Both branches meet at 1 when t = attack, so the curve has no step; an attack of 0 skips this
    // branch and its division.
    if (t < attack) {
        const double s = std::sin(0.5 * std::numbers::pi * t / attack);
        return s * s;
    }
    return std::exp(-(t - attack) / decay);
}

void FadeEdges(Signal& signal, double fadeIn, double fadeOut) {
    const double rate = signal.SampleRate();
    const auto frames = signal.Frames();
    const auto inFrames = static_cast<std::size_t>(fadeIn * rate);
    const auto outFrames = static_cast<std::size_t>(fadeOut * rate);
    // A fade shorter than one frame runs no pass, so inFrames is never zero in the division.
    for (std::size_t i = 0; i < std::min(inFrames, frames); ++i) {
        signal[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / inFrames);
    }
    for (std::size_t i = 0; i < std::min(outFrames, frames); ++i) {
        // i = 0 is the very last sample, which ends at zero.
        signal[frames - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / outFrames);
    }
}

void Strike(Signal& out, double start, double hz, double gain, std::initializer_list<Mode> modes,
            double attack, double length) {
    const double rate = out.SampleRate();
    double longest = 0.0;
    for (const Mode& mode : modes) longest = std::max(longest, mode.decay);
    // A negative length, the default, means the slowest partial decides: a decay of 0.3 s after a
    // 0.0015 s attack gives 2.1015 s.
    if (length < 0.0) length = attack + 7.0 * longest;  // about -60 dB
    const long long first = out.FrameAt(start);
    const auto frames = static_cast<long long>(length * rate);
    for (long long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        double value = 0.0;
        for (const Mode& mode : modes) {
            const double f = hz * mode.ratio;
            // For a Marimba note at 2000 Hz the 9.2 partial would land at 18400 Hz and is dropped,
            // while 3.93 gives 7860 Hz and stays.
            if (f > 16000.0) continue;
            value += mode.level * AttackDecay(t, attack, mode.decay) * std::sin(twoPi * f * t);
        }
        out.Add(first + i, gain * value * Release(t, length));
    }
}

void FmNote(Signal& out, double start, double hz, double gain, const Fm& shape) {
    const double rate = out.SampleRate();
    const long long first = out.FrameAt(start);
    const auto frames = static_cast<long long>(shape.length * rate);
    for (long long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double index = shape.index * std::exp(-t / shape.indexDecay);
        const double modulator = std::sin(twoPi * hz * shape.ratio * t);
        // The index sets the size of the phase swing, so the tone starts rich in overtones and
        // settles towards a plain sine.
        const double value = std::sin(twoPi * hz * t + index * modulator);
        out.Add(first + i, gain * value * AttackDecay(t, shape.attack, shape.decay) *
                               Release(t, shape.length, shape.release));
    }
}

void NoiseBurst(Signal& out, double start, double gain, const Noise& shape) {
    const double rate = out.SampleRate();
    const long long first = out.FrameAt(start);
    const auto frames = static_cast<long long>(shape.length * rate);
    Rng rng(shape.seed);
    Svf filter(rate);
    // Moving the logarithm evenly covers equal ratios in equal times: from 1000 to 4000 Hz the
    // filter is at 2000 Hz halfway. Both frequencies must be above zero.
    const double glide = std::log(shape.toHz / shape.fromHz);
    for (long long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double hz = shape.fromHz * std::exp(glide * t / shape.length);
        const Svf::Output o = filter.Process(rng.Noise(), hz, shape.q);
        double value = o.low;
        if (shape.filter == Noise::Filter::BandPass) value = o.band / shape.q;
        if (shape.filter == Noise::Filter::HighPass) value = o.high;
        out.Add(first + i,
                gain * value * AttackDecay(t, shape.attack, shape.decay) * Release(t, shape.length));
    }
}

void Thump(Signal& out, double start, double gain, double fromHz, double toHz, double glide, double decay,
           double length) {
    const double rate = out.SampleRate();
    const long long first = out.FrameAt(start);
    const auto frames = static_cast<long long>(length * rate);
    double phase = 0.0;
    for (long long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double hz = toHz + (fromHz - toHz) * std::exp(-t / glide);
        out.Add(first + i, gain * std::sin(phase) * AttackDecay(t, 0.002, decay) * Release(t, length));
        // The phase is accumulated because hz changes; computing it as twoPi * hz * t would apply
        // each new frequency to all the time already passed and distort the glide.
        phase += twoPi * hz / rate;
    }
}

void Marimba(Signal& out, double start, double hz, double gain, double decay) {
    Strike(out, start, hz, gain, {{1.0, 1.0, decay}, {3.93, 0.32, decay * 0.22}, {9.2, 0.08, decay * 0.08}},
           0.0015);
}

void Chime(Signal& out, double start, double hz, double gain, double decay) {
    Strike(
        out, start, hz, gain,
        {{1.0, 1.0, decay}, {2.0, 0.35, decay * 0.6}, {3.01, 0.18, decay * 0.35}, {4.17, 0.1, decay * 0.2}},
        0.001);
}

void Glitter(Signal& out, double from, double to, int count, double gain, double lowestMidi,
             std::uint64_t seed) {
    static constexpr int pentatonic[] = {0, 2, 4, 7, 9};
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // Every ping takes its draws from one generator, so changing their order or number changes
        // the result for a given seed.
        const double at = rng.Range(from, to);
        const int octave = static_cast<int>(rng.Range(0.0, 2.0));
        const int step = pentatonic[static_cast<int>(rng.Range(0.0, 5.0))];
        const double level = gain * rng.Range(0.5, 1.0) * (1.0 - 0.5 * (at - from) / (to - from));
        Strike(out, at, NoteHz(lowestMidi + 12.0 * octave + step), level,
               {{1.0, 1.0, 0.05}, {2.76, 0.25, 0.02}}, 0.0008);
    }
}

void HighPass(Signal& signal, double hz) {
    Svf filter(signal.SampleRate());
    for (double& sample : signal.Samples()) sample = filter.HighPass(sample, hz);
}

void Saturate(Signal& signal, double drive) {
    double peak = 0.0;
    for (double sample : signal.Samples()) peak = std::max(peak, std::abs(sample));
    if (peak == 0.0) return;
    // Dividing by tanh(drive) keeps the peak at 1. With a drive of 2, a sample at half the peak
    // rises to about 0.79. The drive must not be zero.
    for (double& sample : signal.Samples()) sample = std::tanh(drive * sample / peak) / std::tanh(drive);
}

double NoteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

}  // namespace soundgen
