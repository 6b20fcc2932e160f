#pragma once

#include <cstddef>
#include <functional>
#include <vector>

// One of the facade's events without arguments: the game subscribes a handler and gets a handle
// back to unsubscribe it with. Raising calls every handler subscribed at that moment, in the
// order they were subscribed; a handler may unsubscribe itself or another while it runs.
class PublishingEvent {
public:
    using Handler = std::function<void()>;

    // A handle for Unsubscribe (never 0); an empty handler is not subscribed and gets 0.
    int Subscribe(Handler handler);
    // False when the handle is not subscribed (any more).
    bool Unsubscribe(int handle);
    void Raise();

    std::size_t SubscriberCount() const { return _handlers.size(); }
    void Clear() { _handlers.clear(); }

private:
    struct Entry {
        int handle = 0;
        Handler handler;
    };
    std::vector<Entry> _handlers;
    int _lastHandle = 0;
};
