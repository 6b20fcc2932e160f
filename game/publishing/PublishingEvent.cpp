/*
 * Holds handlers in subscription order and runs them on Raise, with the handle as each one's
 * identity.
 */
#include "game/publishing/PublishingEvent.h"

#include <algorithm>
#include <utility>

int PublishingEvent::Subscribe(Handler handler) {
    if (!handler) return 0;
    // Counting starts at 1, which keeps 0 free for a refused handler, and Clear does not reset the
    // count.
    const int handle = ++_lastHandle;
    _handlers.push_back({handle, std::move(handler)});
    return handle;
}

bool PublishingEvent::Unsubscribe(int handle) {
    const auto it = std::find_if(_handlers.begin(), _handlers.end(),
                                 [handle](const Entry& e) { return e.handle == handle; });
    if (it == _handlers.end()) return false;
    _handlers.erase(it);
    return true;
}

void PublishingEvent::Raise() {
    // A copy: the handlers may change the list while they run.
    const std::vector<Entry> handlers = _handlers;
    for (const Entry& entry : handlers) {
        // Tested against the live list: if A unsubscribes B, B is still in the copy but is
        // skipped.
        const bool stillSubscribed = std::any_of(_handlers.begin(), _handlers.end(),
                                                 [&](const Entry& e) { return e.handle == entry.handle; });
        if (stillSubscribed) entry.handler();
    }
}
