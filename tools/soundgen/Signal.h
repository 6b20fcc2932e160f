#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace soundgen {

// A mono buffer of samples in [-1, 1] while it is being built (it may go past that before it is
// normalised). A looping signal folds anything written past its end back onto its start, so the
// tail of a note that rings over the loop point is heard at the beginning, as it would be when the
// game plays the track round and round.
class Signal {
public:
    Signal(double sampleRate, double seconds, bool loops = false)
        : _sampleRate(sampleRate),
          _samples(static_cast<std::size_t>(std::llround(seconds * sampleRate)), 0.0),
          _loops(loops) {}
    Signal(double sampleRate, std::size_t frames, bool loops)
        : _sampleRate(sampleRate), _samples(frames, 0.0), _loops(loops) {}

    double SampleRate() const { return _sampleRate; }
    std::size_t Frames() const { return _samples.size(); }
    double Seconds() const { return static_cast<double>(_samples.size()) / _sampleRate; }
    bool Loops() const { return _loops; }

    // Frame index of a time, rounded to the nearest sample.
    long long FrameAt(double seconds) const { return std::llround(seconds * _sampleRate); }

    void Add(long long frame, double value) {
        const auto size = static_cast<long long>(_samples.size());
        if (size == 0) return;
        if (_loops) {
            frame %= size;
            if (frame < 0) frame += size;
        } else if (frame < 0 || frame >= size) {
            return;
        }
        _samples[static_cast<std::size_t>(frame)] += value;
    }

    std::vector<double>& Samples() { return _samples; }
    const std::vector<double>& Samples() const { return _samples; }
    double& operator[](std::size_t i) { return _samples[i]; }
    double operator[](std::size_t i) const { return _samples[i]; }

    // Mixes another signal of the same rate in, starting at `frame`.
    void Mix(const Signal& other, double gain, long long frame = 0) {
        for (std::size_t i = 0; i < other.Frames(); ++i)
            Add(frame + static_cast<long long>(i), gain * other[i]);
    }

private:
    double _sampleRate;
    std::vector<double> _samples;
    bool _loops;
};

}  // namespace soundgen
