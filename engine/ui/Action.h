#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// The callbacks an interface element runs when something happens to it: a button's click, a
// slider's new value. Listeners run in the order they were added. Invoke runs over the list as
// it stood when the call began, so a listener may add listeners (a panel that builds another on
// click); they count from the next Invoke.
template <class... Args>
class Action {
public:
    using Listener = std::function<void(Args...)>;

    // An empty function is refused.
    void AddListener(Listener listener) {
        if (listener) _listeners.push_back(std::move(listener));
    }

    void Invoke(Args... args) const {
        const std::vector<Listener> snapshot = _listeners;
        for (const Listener& listener : snapshot) listener(args...);
    }

private:
    std::vector<Listener> _listeners;
};

}  // namespace engine
