#pragma once

#include <cstdint>
#include <vector>

namespace soundgen {

// What a sound looks like in numbers, since we cannot listen to it in a build. Levels are in dB
// relative to full scale; silence reads as -120.
struct SoundStats {
    double seconds = 0.0;
    double peakDb = -120.0;
    double rmsDb = -120.0;
    // Mean square of the loudest 100 ms, weighted like the ear (lows down, presence up): how loud
    // the sound feels, which is what the effects are matched on.
    double loudnessDb = -120.0;
    // Largest sample in the first 1 ms and the last 5 ms: a quickly repeated effect must start and
    // end silent.
    double headDb = -120.0;
    double tailDb = -120.0;
    // Strongest frequency and centre of gravity of the frequencies over the loudest part.
    double dominantHz = 0.0;
    double centroidHz = 0.0;
};

SoundStats Measure(const std::vector<double>& samples, double sampleRate);
SoundStats Measure(const std::vector<std::int16_t>& samples, double sampleRate);

double ToDb(double amplitude);

// The level (dB of the RMS) of each `windowSeconds` slice, start to end: the shape of the sound.
std::vector<double> Envelope(const std::vector<double>& samples, double sampleRate, double windowSeconds);

struct Partial {
    double hz;
    double db;  // relative to the strongest peak
};
// The strongest `count` partials (frequency peaks) of the loudest 0.1 s, strongest first.
std::vector<Partial> StrongestPartials(const std::vector<double>& samples, double sampleRate, int count);

}  // namespace soundgen
