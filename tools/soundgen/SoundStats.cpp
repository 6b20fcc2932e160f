/*
 * Measures how loud a clip is and which frequencies dominate it. LoudestWindow finds the 100 ms
 * that sound strongest, LoudestBins turns the unweighted samples from there into a spectrum, and
 * both Measure and StrongestPartials read their pitches from that spectrum through PeakHz. Pitch
 * figures therefore describe the loudest moment, while peak and RMS cover the whole clip. Envelope
 * works apart from this, on plain blocks of samples.
 */
#include "tools/soundgen/SoundStats.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "tools/soundgen/Biquad.h"

namespace soundgen {
namespace {

// In-place radix-2 forward transform, without scaling. The length must be a power of two, because
// both the reordering and the doubling of length rely on halving n evenly.
void Fft(std::vector<std::complex<double>>& values) {
    const std::size_t n = values.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        // Counts j upwards with its bits reversed, carrying from the top bit down: for n = 8 it
        // runs 4, 2, 6, 1 and so on. Swapping only when i < j keeps a pair from being swapped
        // back.
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(values[i], values[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += length) {
            std::complex<double> w(1.0, 0.0);
            for (std::size_t k = 0; k < length / 2; ++k) {
                const auto a = values[i + k];
                const auto b = values[i + k + length / 2] * w;
                values[i + k] = a + b;
                values[i + k + length / 2] = a - b;
                w *= step;
            }
        }
    }
}

// Mean square of the loudest 100 ms window after a loudness weighting (a high-pass at 60 Hz and a
// +4 dB shelf from 1.5 kHz); a clip shorter than the window counts as padded with silence. Returns
// the mean square and the end of that window.
std::pair<double, std::size_t> LoudestWindow(const std::vector<double>& samples, double sampleRate) {
    const std::size_t n = samples.size();
    Biquad rumble = Biquad::HighPass(sampleRate, 60.0, 0.5);
    Biquad presence = Biquad::HighShelf(sampleRate, 1500.0, 4.0);
    const auto window = static_cast<std::size_t>(0.1 * sampleRate);
    std::vector<double> squares(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double weighted = presence.Process(rumble.Process(samples[i]));
        squares[i] = weighted * weighted;
    }
    double running = 0.0;
    double loudest = 0.0;
    // If the clip is silent nothing beats zero, and this default makes the analysis start at the
    // first sample.
    std::size_t loudestEnd = std::min(n, window);
    for (std::size_t i = 0; i < n; ++i) {
        running += squares[i];
        // Dropping the sample that leaves the window keeps this a sliding sum, so the cost does
        // not grow with the window length. At 44100 Hz the window is 4410 samples.
        if (i >= window) running -= squares[i - window];
        // The strict comparison keeps the earliest of equally loud windows. The stored end is one
        // past the last sample.
        if (running > loudest) {
            loudest = running;
            loudestEnd = i + 1;
        }
    }
    return {loudest / static_cast<double>(window), loudestEnd};
}

// Must stay a power of two for Fft. At 44100 Hz the bins lie about 10.77 Hz apart.
constexpr std::size_t fftSize = 4096;

// Frequency bins of fftSize samples (about 0.1 s) from the start of the loudest window, Hann-windowed.
std::vector<std::complex<double>> LoudestBins(const std::vector<double>& samples, double sampleRate) {
    const auto [meanSquare, loudestEnd] = LoudestWindow(samples, sampleRate);
    const auto window = static_cast<std::size_t>(0.1 * sampleRate);
    // An end at 6000 with a 4410-sample window begins at 1590; an end inside the first window
    // begins at 0 instead of wrapping the unsigned subtraction.
    const std::size_t begin = loudestEnd > window ? loudestEnd - window : 0;
    std::vector<std::complex<double>> bins(fftSize);
    // Stops at the end of the clip; the remaining bins keep their zeros, which pads a short clip
    // with silence.
    for (std::size_t i = 0; i < fftSize && begin + i < samples.size(); ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / fftSize);
        bins[i] = samples[begin + i] * hann;
    }
    Fft(bins);
    // The input is real, so the upper half only mirrors the lower one.
    bins.resize(fftSize / 2);
    return bins;
}

// Parabolic interpolation between bins, on the log of the magnitude.
double PeakHz(const std::vector<std::complex<double>>& bins, std::size_t k, double sampleRate) {
    double offset = 0.0;
    if (k > 1 && k + 1 < bins.size()) {
        // The tiny addend keeps the logarithm finite for an empty bin.
        const double a = std::log(std::abs(bins[k - 1]) + 1e-30);
        const double b = std::log(std::abs(bins[k]) + 1e-30);
        const double c = std::log(std::abs(bins[k + 1]) + 1e-30);
        const double denominator = a - 2.0 * b + c;
        // The offset is a fraction of a bin towards the stronger neighbour: logs of 1, 2 and 1.5
        // give 0.5 * (-0.5) / -1.5, about 0.17 of a bin upwards. A zero denominator means the
        // three points lie on a line and have no peak, so the bin centre is used.
        if (denominator != 0.0) offset = 0.5 * (a - c) / denominator;
    }
    return (static_cast<double>(k) + offset) * sampleRate / fftSize;
}

}  // namespace

double ToDb(double amplitude) {
    // The floor meets the curve exactly, as an amplitude of 1e-6 is -120 dB, and it keeps silence
    // from becoming minus infinity.
    return amplitude > 1e-6 ? 20.0 * std::log10(amplitude) : -120.0;
}

SoundStats Measure(const std::vector<double>& samples, double sampleRate) {
    SoundStats stats;
    const std::size_t n = samples.size();
    stats.seconds = static_cast<double>(n) / sampleRate;
    // An empty clip leaves the other fields at their defaults, and the divisions by n below are
    // not reached.
    if (n == 0) return stats;

    double peak = 0.0;
    double sum = 0.0;
    for (double s : samples) {
        peak = std::max(peak, std::abs(s));
        sum += s * s;
    }
    stats.peakDb = ToDb(peak);
    stats.rmsDb = ToDb(std::sqrt(sum / static_cast<double>(n)));

    // Peaks of the first 1 ms and the last 5 ms, which show whether the clip starts and ends near
    // silence. The min keeps very short clips within bounds.
    double head = 0.0;
    double tail = 0.0;
    for (std::size_t i = 0; i < std::min(n, static_cast<std::size_t>(0.001 * sampleRate)); ++i) {
        head = std::max(head, std::abs(samples[i]));
    }
    for (std::size_t i = 0; i < std::min(n, static_cast<std::size_t>(0.005 * sampleRate)); ++i) {
        tail = std::max(tail, std::abs(samples[n - 1 - i]));
    }
    stats.headDb = ToDb(head);
    stats.tailDb = ToDb(tail);

    // A mean square is already a power, hence 10 rather than 20; the 1e-12 floor gives the same
    // -120 dB as ToDb.
    stats.loudnessDb = 10.0 * std::log10(std::max(LoudestWindow(samples, sampleRate).first, 1e-12));

    const auto bins = LoudestBins(samples, sampleRate);
    double best = 0.0;
    std::size_t bestBin = 0;
    double weightedSum = 0.0;
    double powerSum = 0.0;
    // Starts at 1 so that a constant offset in the samples counts neither as pitch nor towards the
    // centroid. In silence bestBin stays 0 and the dominant frequency comes out as 0 Hz.
    for (std::size_t k = 1; k < bins.size(); ++k) {
        const double power = std::norm(bins[k]);
        weightedSum += power * static_cast<double>(k) * sampleRate / fftSize;
        powerSum += power;
        if (power > best) {
            best = power;
            bestBin = k;
        }
    }
    stats.centroidHz = powerSum > 0.0 ? weightedSum / powerSum : 0.0;
    stats.dominantHz = PeakHz(bins, bestBin, sampleRate);
    return stats;
}

SoundStats Measure(const std::vector<std::int16_t>& samples, double sampleRate) {
    std::vector<double> scaled(samples.size());
    std::transform(samples.begin(), samples.end(), scaled.begin(),
                   [](std::int16_t s) { return static_cast<double>(s) / 32767.0; });
    return Measure(scaled, sampleRate);
}

}  // namespace soundgen

namespace soundgen {

std::vector<double> Envelope(const std::vector<double>& samples, double sampleRate, double windowSeconds) {
    // At least one sample per block, otherwise begin would never advance.
    const auto window = std::max<std::size_t>(1, static_cast<std::size_t>(windowSeconds * sampleRate));
    std::vector<double> levels;
    for (std::size_t begin = 0; begin < samples.size(); begin += window) {
        const std::size_t end = std::min(samples.size(), begin + window);
        double sum = 0.0;
        for (std::size_t i = begin; i < end; ++i) sum += samples[i] * samples[i];
        // The last block may be short and is averaged over its own length: 1000 samples in blocks
        // of 441 end with one of 118, which is not diluted by missing samples.
        levels.push_back(ToDb(std::sqrt(sum / static_cast<double>(end - begin))));
    }
    return levels;
}

std::vector<Partial> StrongestPartials(const std::vector<double>& samples, double sampleRate, int count) {
    const auto bins = LoudestBins(samples, sampleRate);
    std::vector<std::pair<double, std::size_t>> peaks;
    for (std::size_t k = 2; k + 2 < bins.size(); ++k) {
        const double m = std::abs(bins[k]);
        // A peak must stand above two bins on either side, which is why k stays two away from both
        // ends. Strict on the left and not on the right, the test reports two equal neighbouring
        // bins once.
        if (m > std::abs(bins[k - 1]) && m >= std::abs(bins[k + 1]) && m > std::abs(bins[k - 2]) &&
            m >= std::abs(bins[k + 2])) {
            peaks.emplace_back(m, k);
        }
    }
    std::sort(peaks.begin(), peaks.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Partial> out;
    for (std::size_t i = 0; i < peaks.size() && static_cast<int>(i) < count; ++i) {
        // Levels are relative to the strongest peak, so the first entry is 0 dB and one with half
        // its magnitude is about -6 dB.
        out.push_back({PeakHz(bins, peaks[i].second, sampleRate), ToDb(peaks[i].first / peaks[0].first)});
    }
    return out;
}

}  // namespace soundgen
