#include "tools/soundgen/Effects.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/Rng.h"
#include "tools/soundgen/Svf.h"
#include "tools/soundgen/Voices.h"

namespace soundgen {
namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;
using Filter = Noise::Filter;

}  // namespace

Signal Pop() {
    // A bubble-like bloop: a sine whose pitch jumps up as it fades, with a whisper of a click on
    // top. Short and mostly one partial, so it stays sweet when the game stacks its pitch up.
    Signal out(effectRate, 0.12);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        const double t = static_cast<double>(i) / effectRate;
        const double hz = 420.0 + 560.0 * (1.0 - std::exp(-t / 0.014));
        const double body = std::sin(phase) + 0.12 * std::sin(2.0 * phase);
        out[i] = body * AttackDecay(t, 0.003, 0.028);
        phase += twoPi * hz / effectRate;
    }
    NoiseBurst(out, 0.0, 0.18, {Filter::BandPass, 2600.0, 1800.0, 1.2, 0.0008, 0.004, 0.02, 11});
    FadeEdges(out, 0.002, 0.03);
    return out;
}

Signal Walk() {
    // Heel then toe on a wooden floor: a dull low knock and a softer scuff, darkening as it dies.
    Signal out(effectRate, 0.16);
    NoiseBurst(out, 0.0, 0.9, {Filter::LowPass, 1700.0, 450.0, 0.9, 0.004, 0.024, 0.12, 21});
    Thump(out, 0.006, 0.4, 150.0, 85.0, 0.02, 0.028, 0.11);
    NoiseBurst(out, 0.034, 0.45, {Filter::BandPass, 1100.0, 700.0, 1.0, 0.004, 0.018, 0.09, 22});
    // Noise has sharp random peaks; rounding them off lets the step sit as loud as the other effects.
    Saturate(out, 2.5);
    FadeEdges(out, 0.002, 0.035);
    return out;
}

Signal Goal() {
    // "Ka": the drawer's latch and slide. "Ching": a bright bell a beat later, then a shimmer of
    // coins.
    Signal out(effectRate, 1.3);
    NoiseBurst(out, 0.0, 1.6, {Filter::BandPass, 3200.0, 2600.0, 2.5, 0.0005, 0.005, 0.03, 31});
    NoiseBurst(out, 0.028, 1.3, {Filter::BandPass, 1900.0, 1500.0, 2.0, 0.0005, 0.006, 0.03, 32});
    NoiseBurst(out, 0.03, 1.0, {Filter::LowPass, 900.0, 300.0, 0.8, 0.01, 0.04, 0.12, 33});
    const double ching = 0.085;
    Fm bell{1.4, 2.2, 0.08, 0.001, 0.32, 1.2};
    FmNote(out, ching, NoteHz(100), 0.55, bell);  // E7
    FmNote(out, ching + 0.004, NoteHz(107), 0.3, {1.4, 1.5, 0.05, 0.001, 0.22, 1.0});
    Chime(out, ching, NoteHz(88), 0.35, 0.3);
    Glitter(out, ching + 0.05, 0.55, 9, 0.14, 96, 34);
    Signal room = Reverb(effectRate, 0.9, 0.35).Wet(out);
    out.Mix(room, 0.35);
    FadeEdges(out, 0.0005, 0.25);
    return out;
}

Signal Build() {
    // Noise swept up through a resonant band-pass while it swells, then a soft wooden landing: a
    // low thump with a knock, and two small wooden ticks as it settles.
    Signal out(effectRate, 0.95);
    const double land = 0.4;
    NoiseBurst(out, 0.0, 0.6, {Filter::BandPass, 260.0, 2600.0, 1.6, land, 0.05, land + 0.06, 41});
    // A second, airier layer just behind the first makes the whoosh feel like it passes by.
    NoiseBurst(out, 0.12, 0.3, {Filter::HighPass, 1500.0, 5000.0, 0.7, land - 0.14, 0.04, land - 0.06, 42});
    Thump(out, land, 0.9, 190.0, 58.0, 0.03, 0.09, 0.45);
    NoiseBurst(out, land, 0.55, {Filter::LowPass, 1400.0, 500.0, 0.8, 0.001, 0.025, 0.15, 43});
    Marimba(out, land + 0.09, NoteHz(79), 0.12, 0.05);
    Marimba(out, land + 0.15, NoteHz(84), 0.1, 0.06);
    FadeEdges(out, 0.02, 0.1);
    return out;
}

Signal GradeUp() {
    // A quick rising arpeggio of bells (G C E G) and a few glints over it.
    Signal out(effectRate, 0.55);
    static constexpr double notes[] = {79, 84, 88, 91};
    for (int i = 0; i < 4; ++i) {
        Fm bell{2.0, 1.1, 0.04, 0.0015, 0.11 + 0.03 * i, 0.5 - 0.045 * i};
        FmNote(out, 0.045 * i, NoteHz(notes[i]), 0.45, bell);
    }
    Glitter(out, 0.12, 0.36, 6, 0.12, 96, 61);
    FadeEdges(out, 0.002, 0.12);
    return out;
}

Signal FactoryShop() {
    // A marimba tock with the knock of the item landing in a crate.
    Signal out(effectRate, 0.2);
    Marimba(out, 0.0, NoteHz(79), 0.8, 0.045);
    NoiseBurst(out, 0.0, 0.35, {Filter::BandPass, 1300.0, 900.0, 1.5, 0.001, 0.008, 0.05, 111});
    Thump(out, 0.0, 0.3, 260.0, 160.0, 0.015, 0.02, 0.08);
    FadeEdges(out, 0.002, 0.05);
    return out;
}

Signal ClearGame() {
    // C E G C E G up, then the whole chord rings with glitter falling through it.
    Signal out(effectRate, 2.2);
    static constexpr double arpeggio[] = {72, 76, 79, 84, 88, 91};
    for (int i = 0; i < 6; ++i) {
        Chime(out, 0.075 * i, NoteHz(arpeggio[i]), 0.36, 0.16);
        FmNote(out, 0.075 * i, NoteHz(arpeggio[i]), 0.12, {3.5, 1.0, 0.02, 0.001, 0.06, 0.2});
    }
    const double chord = 0.5;
    for (double midi : {72.0, 76.0, 79.0, 84.0, 88.0}) Chime(out, chord, NoteHz(midi), 0.2, 0.55);
    Marimba(out, chord, NoteHz(60), 0.15, 0.35);
    Glitter(out, chord + 0.02, 1.6, 16, 0.12, 96, 101);
    Signal room = Reverb(effectRate, 1.4, 0.3).Wet(out);
    out.Mix(room, 0.4);
    FadeEdges(out, 0.0005, 0.4);
    return out;
}

Signal KickScooter() {
    // A small motor's whine rising with speed, shaken by the wheel's turn, over the rumble of
    // pavement; two joints in the pavement tick under the wheels.
    Signal out(effectRate, 1.0);
    Rng rng(71);
    Svf road(effectRate);
    Svf whineTone(effectRate);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        const double t = static_cast<double>(i) / effectRate;
        const double hz = 170.0 + 110.0 * (1.0 - std::exp(-t / 0.35));
        const double wheel = 1.0 + 0.25 * std::sin(twoPi * (9.0 + 6.0 * t) * t);
        const double whine = std::sin(phase) + 0.35 * std::sin(2.0 * phase) + 0.2 * std::sin(3.0 * phase) +
                             0.08 * std::sin(5.0 * phase);
        const double rumble = road.LowPass(rng.Noise(), 380.0, 0.9);
        out[i] = 0.45 * whineTone.LowPass(whine, 1400.0) * wheel + 0.9 * rumble;
        phase += twoPi * hz / effectRate;
    }
    for (double at : {0.31, 0.64}) {
        NoiseBurst(out, at, 0.3, {Filter::BandPass, 900.0, 700.0, 1.2, 0.001, 0.012, 0.05, 72});
    }
    FadeEdges(out, 0.18, 0.35);
    return out;
}

Signal Bike() {
    // A bicycle bell's dome: two close modes beat against each other (the "rrring"), with higher
    // inharmonic partials; struck twice by its clapper.
    Signal out(effectRate, 1.15);
    for (double at : {0.0, 0.19}) {
        const double level = at == 0.0 ? 0.5 : 0.45;
        Strike(
            out, at, 2250.0, level,
            {{1.0, 1.0, 0.38}, {1.0065, 0.8, 0.36}, {1.69, 0.35, 0.2}, {2.53, 0.22, 0.09}, {3.41, 0.1, 0.05}},
            0.0008);
        NoiseBurst(out, at, 0.25, {Filter::BandPass, 5000.0, 4000.0, 2.0, 0.0004, 0.003, 0.02, 81});
    }
    FadeEdges(out, 0.0005, 0.3);
    return out;
}

Signal BuildGarden() {
    // Leaves: many short bright crackles of noise under a swell, then a soft pat of soil.
    Signal out(effectRate, 0.8);
    Rng rng(91);
    for (int i = 0; i < 70; ++i) {
        const double at = rng.Range(0.0, 0.55);
        const double swell = std::sin(std::numbers::pi * std::min(1.0, at / 0.55));
        Noise leaf{Filter::BandPass,
                   rng.Range(2500.0, 5500.0),
                   rng.Range(2000.0, 4000.0),
                   1.4,
                   0.001,
                   rng.Range(0.004, 0.015),
                   0.05,
                   9100 + static_cast<std::uint64_t>(i)};
        NoiseBurst(out, at, 0.4 * swell * rng.Range(0.4, 1.0), leaf);
    }
    NoiseBurst(out, 0.0, 0.12, {Filter::BandPass, 3000.0, 2400.0, 0.8, 0.2, 0.2, 0.6, 92});
    // Leaves are soft: nothing hisses above 7 kHz.
    Svf soften(effectRate);
    for (double& sample : out.Samples()) sample = soften.LowPass(sample, 7000.0);
    NoiseBurst(out, 0.56, 0.5, {Filter::LowPass, 700.0, 250.0, 0.8, 0.004, 0.035, 0.15, 93});
    Thump(out, 0.56, 0.3, 130.0, 80.0, 0.02, 0.04, 0.12);
    HighPass(out, 60.0);
    FadeEdges(out, 0.01, 0.08);
    return out;
}

Signal Flour() {
    // A puff: soft-edged noise darkening quickly, with a little low body.
    Signal out(effectRate, 0.45);
    NoiseBurst(out, 0.0, 0.8, {Filter::LowPass, 2600.0, 420.0, 0.6, 0.018, 0.075, 0.42, 121});
    NoiseBurst(out, 0.0, 0.5, {Filter::LowPass, 320.0, 200.0, 0.7, 0.02, 0.06, 0.3, 122});
    HighPass(out, 90.0);
    FadeEdges(out, 0.005, 0.1);
    return out;
}

Signal Donuts() {
    // Two bright notes a fourth apart (B5 then E6), a hollow square-ish tone softened so it is
    // friendly, and a glint at the end.
    Signal out(effectRate, 0.42);
    auto note = [&out](double start, double midi, double length, double decay, double gain) {
        const double hz = NoteHz(midi);
        const long long first = out.FrameAt(start);
        Svf soften(effectRate);
        const auto frames = static_cast<long long>(length * effectRate);
        for (long long i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / effectRate;
            // Odd harmonics up to 9 kHz: a band-limited square wave.
            double square = 0.0;
            for (int k = 1; k * hz < 9000.0; k += 2) square += std::sin(twoPi * k * hz * t) / k;
            const double tone = soften.LowPass(0.6 * square + 0.5 * std::sin(twoPi * hz * t), 4200.0);
            const double end = std::min(1.0, (length - t) / 0.008);
            out.Add(first + i, gain * tone * AttackDecay(t, 0.002, decay) * std::max(0.0, end));
        }
    };
    note(0.0, 83, 0.07, 0.05, 0.5);
    note(0.065, 88, 0.3, 0.09, 0.55);
    Glitter(out, 0.1, 0.2, 2, 0.1, 100, 131);
    FadeEdges(out, 0.001, 0.06);
    return out;
}

}  // namespace soundgen
