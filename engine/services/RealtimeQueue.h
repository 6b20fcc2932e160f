#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// Actions due at moments of real time, for the local stand-ins of outside services. Its clock
// is the running engine's real time, handed in by the services pump (Advance) and read again
// whenever something is scheduled (Sync), so a delay counts from the moment it was asked for.
// A clock that goes back (a new engine started from 0) moves every waiting action back with
// it: what was 3 s away stays 3 s away.
class RealtimeQueue {
public:
    double Now() const { return _now; }

    // Follows the clock to `realtime` without running anything.
    void Sync(double realtime) {
        if (realtime < _now) {
            const double back = realtime - _now;
            for (Entry& entry : _entries) entry.due += back;
        }
        _now = realtime;
    }
    // Syncs to the running engine's real time, if an engine runs.
    void SyncToEngine();

    // `action` at `delaySeconds` from now; actions due at the same moment run in the order
    // they were asked for.
    void After(double delaySeconds, std::function<void()> action) {
        _entries.push_back(
            {_now + (delaySeconds > 0.0 ? delaySeconds : 0.0), _nextSerial++, std::move(action)});
    }

    // Moves the clock to `realtime` and runs what has come due, earliest first. Anything
    // scheduled while they run waits for the next call, even when it is due already.
    void Advance(double realtime);

    bool Empty() const { return _entries.empty(); }
    void Clear() { _entries.clear(); }

private:
    struct Entry {
        double due = 0.0;
        std::uint64_t serial = 0;
        std::function<void()> action;
    };
    double _now = 0.0;
    std::uint64_t _nextSerial = 0;
    std::vector<Entry> _entries;
};

}  // namespace engine
