/*
 * Filters a signal one sample at a time with fixed coefficients. A factory, HighPass or HighShelf,
 * computes them, the private constructor scales them, and Process applies them. Each object
 * remembers its last two inputs and outputs, so every channel needs its own, fed in order.
 */
#pragma once

#include <cmath>
#include <numbers>

namespace soundgen {

// A fixed second-order filter (direct form I) from the usual audio cookbook formulas. Used where
// the response must not move, as in the loudness weighting.
class Biquad {
public:
    // The cutoff must lie below half the sample rate and q above zero. The b terms sum to zero, so
    // a constant input dies away.
    static Biquad HighPass(double sampleRate, double cutoffHz, double q) {
        const double w = 2.0 * std::numbers::pi * cutoffHz / sampleRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        return Biquad((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
    }
    static Biquad HighShelf(double sampleRate, double cornerHz, double gainDb) {
        // Divides by 40, not 20, because the high end is raised by a squared: 4 dB gives a = 1.259
        // and a gain of 1.585.
        const double a = std::pow(10.0, gainDb / 40.0);
        const double w = 2.0 * std::numbers::pi * cornerHz / sampleRate;
        const double c = std::cos(w);
        const double alpha = std::sin(w) / 2.0 * std::sqrt(2.0);
        const double root = 2.0 * std::sqrt(a) * alpha;
        return Biquad(a * ((a + 1.0) + (a - 1.0) * c + root), -2.0 * a * ((a - 1.0) + (a + 1.0) * c),
                      a * ((a + 1.0) + (a - 1.0) * c - root), (a + 1.0) - (a - 1.0) * c + root,
                      2.0 * ((a - 1.0) - (a + 1.0) * c), (a + 1.0) - (a - 1.0) * c - root);
    }

    double Process(double x) {
        const double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
        // The older value must be moved first, or it would be overwritten.
        _x2 = _x1;
        _x1 = x;
        _y2 = _y1;
        _y1 = y;
        return y;
    }

private:
    // Dividing by a0 here spares Process a division per sample.
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : _b0(b0 / a0), _b1(b1 / a0), _b2(b2 / a0), _a1(a1 / a0), _a2(a2 / a0) {}

    double _b0, _b1, _b2, _a1, _a2;
    double _x1 = 0.0, _x2 = 0.0, _y1 = 0.0, _y2 = 0.0;
};

}  // namespace soundgen
