/*
 * Keeps timers in one vector, where a finished or cancelled entry is only marked and stays until
 * RunDue or Clear removes it. RunDue collects the due entries, sorts them, then checks each again
 * before running it, since an earlier action may have cancelled it or destroyed its owner. Owners
 * are watched through a weak pointer to their lifeline.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Absorbs rounding in game time: a timer due at 0.3 still runs when now comes out as 0.2999999.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

std::uint64_t Scheduler::Add(Request request) {
    Entry entry;
    entry.id = _nextId++;
    if (request.owner) entry.ownerLife = static_cast<const Object*>(request.owner)->_lifeline;
    entry.request = std::move(request);
    _entries.push_back(std::move(entry));
    return _entries.back().id;
}

// Marks instead of erasing, so the indexes RunDue holds stay valid. The owner pointer is followed
// only while its lifeline is intact, as it may dangle otherwise.
void Scheduler::OnFinished(Entry& entry) {
    entry.cancelled = true;
    if (entry.request.kind != Kind::DelayCall) return;
    auto life = entry.ownerLife.lock();
    if (life && *life && entry.request.owner->_delayCalls > 0) --entry.request.owner->_delayCalls;
}

bool Scheduler::Cancel(std::uint64_t id) {
    for (auto& entry : _entries) {
        if (entry.id == id && !entry.cancelled) {
            OnFinished(entry);
            return true;
        }
    }
    return false;
}

int Scheduler::CancelOwned(const Component* owner, Kind kind, const std::string* name) {
    int count = 0;
    for (auto& entry : _entries) {
        if (entry.cancelled || entry.request.owner != owner || entry.request.kind != kind) continue;
        if (name && entry.request.name != *name) continue;
        OnFinished(entry);
        ++count;
    }
    return count;
}

bool Scheduler::HasOwned(const Component* owner, Kind kind, const std::string& name) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& entry) {
        return !entry.cancelled && entry.request.owner == owner && entry.request.kind == kind &&
               entry.request.name == name;
    });
}

void Scheduler::RunDue(double now, std::int64_t frame) {
    // A call made from inside an action returns at once; an inner sweep would shift the indexes
    // the outer loop still uses.
    if (_running) return;
    _running = true;
    struct Due {
        double due;
        std::uint64_t id;
        std::size_t index;
    };
    std::vector<Due> due;
    // Entries added by the actions below land past `count` and wait for the next frame.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = _entries[i];
        if (entry.cancelled) continue;
        if (entry.request.owner && entry.ownerLife.expired()) {
            entry.cancelled = true;
            continue;
        }
        if (entry.request.earliestFrame <= frame && entry.request.due <= now + kTimeEpsilon) {
            due.push_back({entry.request.due, entry.id, i});
        }
    }
    std::sort(due.begin(), due.end(),
              [](const Due& a, const Due& b) { return a.due != b.due ? a.due < b.due : a.id < b.id; });
    for (const Due& item : due) {
        // Re-read by index every time: actions may add entries and move the vector.
        Entry& entry = _entries[item.index];
        if (entry.cancelled) continue;
        auto life = entry.ownerLife.lock();
        if (entry.request.owner && (!life || !*life)) {
            entry.cancelled = true;
            continue;
        }
        // Copied out before the action runs, because an action that adds a timer can reallocate
        // the vector and leave `entry` dangling.
        Component* owner = entry.request.owner;
        const Kind kind = entry.request.kind;
        const std::string name = entry.request.name;
        std::function<void()> action;
        if (entry.request.period > 0.0) {
            action = entry.request.action;
            // Steps from the old due time, not from now, so the rhythm does not drift: due 1.0
            // with period 0.5, run at 1.2, is next due at 1.5.
            entry.request.due += entry.request.period;
        } else {
            action = std::move(entry.request.action);
            // Finished before it runs, so inside its own action HasOwned no longer sees this timer
            // and Cancel on its id returns false.
            OnFinished(entry);
        }
        // Exceptions end here, so the remaining timers still run.
        try {
            action();
        } catch (const std::exception& error) {
            std::string where = owner ? owner->Describe() : std::string("an engine timer");
            std::string what = kind == Kind::Invoke ? "Invoke(" + name + ")" : std::string("a delayed call");
            Log::Error("core", where + " threw in " + what + ": " + error.what());
        } catch (...) {
            Log::Error("core", std::string(owner ? owner->Describe() : "an engine timer") +
                                   " threw a non-standard exception in a delayed call");
        }
    }
    _running = false;
    std::erase_if(_entries, [](const Entry& entry) { return entry.cancelled; });
}

void Scheduler::Clear() {
    _entries.clear();
}

std::size_t Scheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& entry) { return !entry.cancelled; }));
}

}  // namespace engine
