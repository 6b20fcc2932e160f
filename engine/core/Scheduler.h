#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class Object;

// The engine's timers in game time: delayed calls owned by a component, calls by method
// name (once or repeating) and delayed destruction. Due timers run once a frame, after the
// tweens, in the order of their due time and then of their scheduling.
class Scheduler {
public:
    enum class Kind { DelayCall, Invoke, Engine };

    struct Request {
        Kind kind = Kind::Engine;
        Component* owner = nullptr;  // none for engine timers
        std::string name;            // method name of an invoke
        std::function<void()> action;
        double due = 0.0;
        double period = 0.0;  // > 0 repeats
        std::int64_t earliestFrame = 0;
    };

    std::uint64_t Add(Request request);
    bool Cancel(std::uint64_t id);
    // Cancels the owner's timers of one kind; with a name, only invokes of that method.
    int CancelOwned(const Component* owner, Kind kind, const std::string* name = nullptr);
    bool HasOwned(const Component* owner, Kind kind, const std::string& name) const;
    // Runs what is due at game time `now` in frame `frame`. A timer scheduled while this runs
    // waits at least for the next frame; a repeating timer runs at most once a frame.
    void RunDue(double now, std::int64_t frame);
    void Clear();
    std::size_t Count() const;

private:
    struct Entry {
        std::uint64_t id = 0;
        Request request;
        std::weak_ptr<Object*> ownerLife;
        bool cancelled = false;
    };

    void OnFinished(Entry& entry);

    std::vector<Entry> _entries;
    std::uint64_t _nextId = 1;
    bool _running = false;
};

}  // namespace engine
