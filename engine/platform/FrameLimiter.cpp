#include "engine/platform/FrameLimiter.h"

#include <algorithm>

namespace engine {

FrameLimiter::FrameLimiter(int framesPerSecond)
    : _cap(framesPerSecond), _period(framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0) {}

double FrameLimiter::SleepTime(double now) {
    if (_cap <= 0 || _nextStart < 0.0) return 0.0;
    return std::max(0.0, _nextStart - now);
}

void FrameLimiter::FrameStarted(double now) {
    if (_cap <= 0) return;
    // On schedule: the next slot follows this one exactly, so sleeps that wake a little late
    // do not add up. Late by more than a frame: start again from now.
    // A frame started before its slot (nobody slept) counts from now as well.
    if (_nextStart < 0.0 || now < _nextStart || now - _nextStart > _period) {
        _nextStart = now + _period;
    } else {
        _nextStart += _period;
    }
}

}  // namespace engine
