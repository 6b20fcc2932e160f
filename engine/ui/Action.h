#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// The callbacks an interface element runs when something happens to it: a button's click, a
// slider's new value. Listeners run in the order they were added. Invoke runs over the list as
// it stood when the call began, so a listener may add or remove listeners (a panel that closes
// itself on click); the change counts from the next Invoke.
template <class... Args>
class Action {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener. An empty function is refused (id 0).
    int AddListener(Listener listener) {
        if (!listener) return 0;
        _listeners.push_back({++_lastId, std::move(listener)});
        return _lastId;
    }
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const Entry& entry) { return entry.id == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(_listeners.size()); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = _listeners;
        for (const Entry& entry : snapshot) entry.listener(args...);
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> _listeners;
    int _lastId = 0;
};

}  // namespace engine
