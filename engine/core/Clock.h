#pragma once

#include <chrono>

namespace engine {

// Where real time comes from. The desktop game reads the steady system clock; headless runs
// and tests use a ManualClock that they advance themselves, so a run is repeatable.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary, fixed origin; never goes backwards.
    virtual double Now() const = 0;
};

class SystemClock final : public Clock {
public:
    double Now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

class ManualClock final : public Clock {
public:
    double Now() const override { return _now; }
    void Advance(double seconds) { _now += seconds > 0.0 ? seconds : 0.0; }

private:
    double _now = 0.0;
};

}  // namespace engine
