#pragma once

namespace engine {

// Keeps the frame rate at or under a cap by sleeping out what is left of each frame's share of
// time (never spinning). Times are seconds on any steady clock. A frame that ran late does not
// make the next ones hurry: the schedule starts again from now.
class FrameLimiter {
public:
    // 0 or less: no cap.
    explicit FrameLimiter(int framesPerSecond = 60);

    // How long to sleep now, at `now`, before starting the next frame.
    double SleepTime(double now);
    // After the sleep (or without one): the next frame starts at `now`.
    void FrameStarted(double now);

    int Cap() const { return _cap; }

private:
    int _cap;
    double _period;
    double _nextStart = -1.0;
};

}  // namespace engine
