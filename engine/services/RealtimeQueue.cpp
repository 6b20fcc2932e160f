/*
 * Runs the queue's due actions in order of due time, then of asking.
 */
#include "engine/services/RealtimeQueue.h"

#include <utility>

#include "engine/core/Engine.h"

namespace engine {

void RealtimeQueue::SyncToEngine() {
    if (Engine* engine = Engine::CurrentOrNull()) Sync(engine->RealtimeSinceStartup());
}

void RealtimeQueue::Advance(double realtime) {
    Sync(realtime);
    // Serials from here on belong to actions scheduled during this call. With two asked for so far
    // it is 2, so an After(0) made by one of them gets serial 2 and waits.
    const std::uint64_t askedBefore = _nextSerial;
    for (;;) {
        std::size_t next = _entries.size();
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            const Entry& entry = _entries[i];
            if (entry.serial >= askedBefore || entry.due > _now) continue;
            if (next == _entries.size() || entry.due < _entries[next].due ||
                (entry.due == _entries[next].due && entry.serial < _entries[next].serial))
                next = i;
        }
        if (next == _entries.size()) return;
        // Taken out and erased first, since the action may itself change `_entries`.
        std::function<void()> action = std::move(_entries[next].action);
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(next));
        if (action) action();
    }
}

}  // namespace engine
