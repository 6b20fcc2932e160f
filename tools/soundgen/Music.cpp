#include "tools/soundgen/Music.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/Rng.h"
#include "tools/soundgen/Voices.h"

namespace soundgen {
namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;
constexpr double beat = 60.0 / musicBeatsPerMinute;
constexpr double bar = 4.0 * beat;

struct Chord {
    int root;                  // bass note (MIDI)
    std::array<int, 4> tones;  // the keys' voicing, kept close so the hands barely move
};

constexpr Chord cMaj7{36, {60, 64, 67, 71}};
constexpr Chord aMin7{45, {60, 64, 67, 69}};
constexpr Chord dMin7{38, {60, 62, 65, 69}};
constexpr Chord g7{43, {59, 62, 65, 67}};
constexpr Chord fMaj7{41, {60, 64, 65, 69}};
constexpr Chord eMin7{40, {59, 62, 64, 67}};

// I vi ii V three times with a IV iii ii V turn in the third line; the last G7 leads back into the
// first bar's C.
constexpr std::array<Chord, musicBars> chords{cMaj7, aMin7, dMin7, g7, cMaj7, aMin7, dMin7, g7,
                                              fMaj7, eMin7, dMin7, g7, cMaj7, aMin7, dMin7, g7};

struct Note {
    int bar;
    double beat;
    int midi;
};

// The marimba tune, on chord tones with passing steps; a phrase over four bars, answered.
const std::vector<Note>& Melody() {
    static const std::vector<Note> notes = [] {
        struct BarNotes {
            std::vector<std::pair<double, int>> notes;
        };
        const std::array<BarNotes, musicBars> bars{{
            {{{0, 76}, {1, 79}, {1.5, 84}, {3, 83}, {3.5, 79}}},
            {{{0, 76}, {2, 72}, {2.5, 74}, {3, 76}}},
            {{{0, 77}, {1, 76}, {1.5, 74}, {3, 72}, {3.5, 69}}},
            {{{0, 71}, {1.5, 74}, {2, 77}, {3, 79}}},
            {{{0, 79}, {1, 76}, {1.5, 79}, {2, 84}, {3, 86}, {3.5, 84}}},
            {{{0, 81}, {1.5, 79}, {2, 76}, {3, 72}}},
            {{{0, 74}, {0.5, 77}, {1, 81}, {2, 79}, {2.5, 77}, {3, 74}}},
            {{{0, 79}, {2, 77}, {2.5, 74}, {3, 71}}},
            {{{0, 81}, {1, 84}, {2, 88}, {3.5, 86}}},
            {{{0, 83}, {1, 79}, {2, 76}, {3.5, 79}}},
            {{{0, 77}, {1, 81}, {1.5, 84}, {3, 81}, {3.5, 77}}},
            {{{0, 79}, {1, 77}, {1.5, 74}, {2, 71}, {3, 74}, {3.5, 77}}},
            {{{0, 76}, {1, 79}, {1.5, 84}, {3, 83}, {3.5, 79}}},
            {{{0, 81}, {1, 79}, {1.5, 76}, {3, 72}}},
            {{{0, 74}, {1, 77}, {1.5, 81}, {3, 79}, {3.5, 77}}},
            {{{0, 74}, {1.5, 71}, {2, 67}, {3, 77}, {3.5, 74}}},
        }};
        std::vector<Note> all;
        for (int b = 0; b < musicBars; ++b) {
            for (auto [at, midi] : bars[static_cast<std::size_t>(b)].notes) all.push_back({b, at, midi});
        }
        return all;
    }();
    return notes;
}

double At(int barIndex, double beatInBar) {
    return barIndex * bar + beatInBar * beat;
}

// A warm pad: two slightly detuned sines and a soft octave, swelling in and out over the bar.
void Pad(Signal& out, double start, double hz, double length, double gain) {
    const double rate = out.SampleRate();
    const long long first = out.FrameAt(start);
    const auto frames = static_cast<long long>((length + 0.4) * rate);
    for (long long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        double level = std::min(1.0, t / 0.35);
        level = level * level * (3.0 - 2.0 * level);
        if (t > length) level *= 0.5 + 0.5 * std::cos(std::numbers::pi * std::min(1.0, (t - length) / 0.4));
        const double value = std::sin(twoPi * hz * t) + 0.7 * std::sin(twoPi * hz * 1.0035 * t + 1.0) +
                             0.15 * std::sin(twoPi * 2.0 * hz * t);
        out.Add(first + i, gain * level * value);
    }
}

// A plucked round bass: fundamental with a little second and third harmonic that fade first.
void Bass(Signal& out, double start, double hz, double length, double gain) {
    const double rate = out.SampleRate();
    const long long first = out.FrameAt(start);
    const double release = 0.03;
    const auto frames = static_cast<long long>((length + release) * rate);
    for (long long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double body =
            std::sin(twoPi * hz * t) + std::exp(-t / 0.25) * (0.35 * std::sin(twoPi * 2.0 * hz * t) +
                                                              0.15 * std::sin(twoPi * 3.0 * hz * t));
        double level = AttackDecay(t, 0.006, 0.55);
        if (t > length) level *= 0.5 + 0.5 * std::cos(std::numbers::pi * (t - length) / release);
        out.Add(first + i, gain * level * body);
    }
}

}  // namespace

Signal FieldMusic() {
    const auto frames = static_cast<std::size_t>(std::llround(musicBars * bar * musicRate));
    Signal keys(musicRate, frames, true);
    Signal pad(musicRate, frames, true);
    Signal bass(musicRate, frames, true);
    Signal melody(musicRate, frames, true);
    Signal drums(musicRate, frames, true);
    Signal snaps(musicRate, frames, true);
    Rng feel(2024);  // small differences in how hard each note is played
    auto touch = [&feel](double level) { return level * feel.Range(0.88, 1.0); };

    for (int b = 0; b < musicBars; ++b) {
        const Chord& chord = chords[static_cast<std::size_t>(b)];
        // Keys: the chord on one, pushed on the and of two, a light touch on four.
        const std::array<std::pair<double, double>, 3> comping{{{0.0, 1.4}, {1.5, 1.3}, {3.0, 0.8}}};
        for (auto [at, length] : comping) {
            const double level = at == 0.0 ? 0.16 : 0.11;
            for (int midi : chord.tones) {
                Fm electricPiano{1.0, 1.3, 0.12, 0.004, 0.9, length * beat, 0.08};
                FmNote(keys, At(b, at), NoteHz(midi), touch(level), electricPiano);
            }
        }
        for (int midi : chord.tones) Pad(pad, At(b, 0), NoteHz(midi), bar - 0.2, 0.035);
        // Bass: root on one, fifth on three, a pick-up octave on the and of four.
        Bass(bass, At(b, 0), NoteHz(chord.root), 1.5 * beat, touch(0.42));
        Bass(bass, At(b, 2), NoteHz(chord.root + 7), 1.0 * beat, touch(0.35));
        Bass(bass, At(b, 3.5), NoteHz(chord.root + 12), 0.4 * beat, touch(0.24));
        // Kick on one and three, snaps on two and four, a shaker on every eighth leaning on the offs.
        for (double at : {0.0, 2.0}) Thump(drums, At(b, at), touch(0.55), 110.0, 48.0, 0.025, 0.11, 0.4);
        if (b % 4 == 3) Thump(drums, At(b, 3.5), touch(0.3), 110.0, 48.0, 0.025, 0.09, 0.3);
        for (double at : {1.0, 3.0}) {
            NoiseBurst(snaps, At(b, at), touch(0.6),
                       {Noise::Filter::BandPass, 2000.0, 1600.0, 1.4, 0.001, 0.028, 0.14,
                        static_cast<std::uint64_t>(1000 + 4 * b + static_cast<int>(at))});
            Strike(snaps, At(b, at), 820.0, touch(0.12), {{1.0, 1.0, 0.02}, {2.7, 0.4, 0.008}});
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            const double level = eighth % 2 == 1 ? 0.16 : 0.08;
            NoiseBurst(drums, At(b, 0.5 * eighth), touch(level),
                       {Noise::Filter::HighPass, 6500.0, 7500.0, 0.8, 0.004, 0.018, 0.07,
                        static_cast<std::uint64_t>(2000 + 8 * b + eighth)});
        }
    }
    for (const Note& note : Melody()) {
        Marimba(melody, At(note.bar, note.beat), NoteHz(note.midi), touch(0.32), 0.4);
        // A soft octave above, as if two mallets, for shine.
        Marimba(melody, At(note.bar, note.beat), NoteHz(note.midi + 12), touch(0.05), 0.2);
    }

    Signal echo = Echo(musicRate, 0.75 * beat, 0.3, 2800.0).Wet(melody);
    Signal roomSend(musicRate, frames, true);
    roomSend.Mix(keys, 0.6);
    roomSend.Mix(melody, 0.8);
    roomSend.Mix(snaps, 0.7);
    roomSend.Mix(pad, 0.5);
    Signal room = Reverb(musicRate, 1.6, 0.4).Wet(roomSend);

    Signal mix(musicRate, frames, true);
    mix.Mix(keys, 1.0);
    mix.Mix(pad, 1.0);
    mix.Mix(bass, 1.0);
    mix.Mix(melody, 1.0);
    mix.Mix(echo, 0.22);
    mix.Mix(drums, 1.0);
    mix.Mix(snaps, 1.0);
    mix.Mix(room, 0.3);
    return mix;
}

}  // namespace soundgen
