#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

// State-variable filter in its trapezoidal form: it stays stable and free of zipper noise while its
// cutoff moves every sample, which the whooshes and sweeps rely on.
class Svf {
public:
    struct Output {
        double low;
        double band;
        double high;
    };

    explicit Svf(double sampleRate) : _sampleRate(sampleRate) {}

    // q of 0.707 is the flattest response; higher rings at the cutoff.
    Output Process(double input, double cutoffHz, double q) {
        const double nyquistSafe = std::min(cutoffHz, 0.45 * _sampleRate);
        const double g = std::tan(std::numbers::pi * nyquistSafe / _sampleRate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = input - _ic2;
        const double v1 = a1 * _ic1 + a2 * v3;
        const double v2 = _ic2 + a2 * _ic1 + a3 * v3;
        _ic1 = 2.0 * v1 - _ic1;
        _ic2 = 2.0 * v2 - _ic2;
        return {v2, v1, input - k * v1 - v2};
    }
    double LowPass(double input, double cutoffHz, double q = 0.707) {
        return Process(input, cutoffHz, q).low;
    }
    double HighPass(double input, double cutoffHz, double q = 0.707) {
        return Process(input, cutoffHz, q).high;
    }
    // A gain of one at the centre frequency.
    double BandPass(double input, double centreHz, double q) { return Process(input, centreHz, q).band / q; }

private:
    double _sampleRate;
    double _ic1 = 0.0;
    double _ic2 = 0.0;
};

}  // namespace soundgen
