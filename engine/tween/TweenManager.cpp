/*
 * Plays the tweens and sequences from pools of slots and timelines. Each turn Advance() walks
 * _active, and top-level entries go through AdvanceTweener() or AdvanceSequence() to SampleRun(),
 * which works out the progress, and ApplyFraction(), which writes it to the target. Ending a tween
 * only marks its slot dead; Compact() frees slots once _busy is back to 0, so indices hold while
 * callbacks create, kill or reset tweens. References into _slots and _timelines are also kept
 * across callbacks, so both containers must keep element addresses when they grow.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Frame steps are sums of floats: a 0.2 s tween driven by twelve steps of 1/60 s must end on
// the twelfth frame, not the thirteenth, whichever way the rounding went.
constexpr double kTimeSlack = 1e-5;

// Handle keys are unique for the whole run of the program, so a handle kept from an earlier
// engine (an earlier test) never names a tween of this one.
std::uint64_t g_nextId = 1;
// There is no reset step because going back to 1 would let an old handle match a new tween's id.
[[maybe_unused]] const bool kCounterRegistered = ProcessState::Register(
    {"Tween id", ProcessState::Kind::Counter, [] { return "next " + std::to_string(g_nextId); }, nullptr});

// Turns a stored loop count into rounds to play: 0 gives 1, 3 gives 3, and any negative gives -1
// for endless.
int Rounds(int loops) {
    return loops < 0 ? -1 : std::max(loops, 1);
}

// The ends are returned as they are, since from + (to - from) can miss `to` by a rounding error.
Vector3 Mix(const Vector3& from, const Vector3& to, float t) {
    if (t >= 1.0f) return to;
    if (t <= 0.0f) return from;
    return from + (to - from) * t;
}

}  // namespace

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Get() {
    Engine& engine = Engine::Current();
    if (auto* manager = engine.FindSubsystem<TweenManager>()) return *manager;
    return engine.AddSubsystem(std::make_unique<TweenManager>());
}

// Unlike Get(), this does not add the subsystem, so calls on handles create no manager.
TweenManager* TweenManager::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindSubsystem<TweenManager>() : nullptr;
}

void TweenManager::AfterUpdate() {
    Advance(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

// One turn, with the scaled and unscaled frame steps in seconds. Raising _busy first keeps
// Compact() from moving entries of _active or recycling slots under this loop.
void TweenManager::Advance(float deltaTime, float unscaledDeltaTime) {
    ++_busy;
    // Tweens made by callbacks during the turn are appended and wait for the next turn.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count && !_resetPending; ++i) {
        const std::uint32_t index = _active[i];
        Slot& slot = _slots[index];
        // Tweens inside a sequence are sampled by AdvanceSequence(), so advancing them here would
        // move them twice.
        if (slot.dead || slot.parent >= 0 || !slot.playing) continue;
        if (!Tied(slot)) {
            MarkDead(slot);
            continue;
        }
        // For a sequence its own flag decides for the whole timeline; the flags of its children
        // are not read.
        const float step = slot.ignoreTimeScale ? unscaledDeltaTime : deltaTime;
        // With a step of 0 nothing begins either, so even a tween of no duration waits for time to
        // move.
        if (!(step > 0.0f)) continue;
        if (slot.kind == Kind::Sequence) {
            AdvanceSequence(index, step);
        } else {
            AdvanceTweener(slot, step);
        }
    }
    EndBusy();
}

// Turns and kills can nest. A KillTarget() inside a tween callback takes _busy from 1 to 2 and
// back to 1, and the sweep waits for the outer turn to reach 0.
void TweenManager::EndBusy() {
    if (--_busy == 0) Compact();
}

// ---------------------------------------------------------------------------------------------
// Making tweens

std::uint32_t TweenManager::AcquireSlot() {
    // Reuses a freed slot when there is one, otherwise grows the pool.
    std::uint32_t index;
    if (_freeSlots.empty()) {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    } else {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    }
    Slot& slot = _slots[index];
    // Wipes what the previous tween left, such as its loops, parent and started flag.
    slot = Slot{};
    // The fresh id is what makes handles to the slot's earlier tweens stop resolving.
    slot.id = g_nextId++;
    slot.dead = false;
    slot.ease = _defaultEase;
    // Added at the end, so tweens advance in the order they were made; Compact() keeps that order.
    _active.push_back(index);
    return index;
}

// A reused timeline was emptied by ReleaseSlot(), but its entry list keeps the memory it had.
std::int32_t TweenManager::AcquireTimeline() {
    if (_freeTimelines.empty()) {
        _timelines.emplace_back();
        return static_cast<std::int32_t>(_timelines.size() - 1);
    }
    const std::int32_t index = _freeTimelines.back();
    _freeTimelines.pop_back();
    return index;
}

Tween TweenManager::CreateTransformTween(Kind kind, Transform* target, const Vector3& end, float duration) {
    // Checked before AcquireSlot(), since from there on the tween would be listed in _active.
    if (!target || target->IsDestroyed()) Misuse("a tween needs a live transform to work on");
    const std::uint32_t index = AcquireSlot();
    Slot& slot = _slots[index];
    slot.kind = kind;
    // Negative and NaN durations become 0. Such a tween jumps to its end on its first step, unless
    // it loops for ever.
    slot.duration = duration > 0.0f ? duration : 0.0f;
    slot.end = end;
    if (kind == Kind::LocalRotate || kind == Kind::Rotate) slot.endRotation = Euler(end);
    slot.target = Ref<Object>(target);
    slot.hasTarget = true;
    return HandleOf(index);
}

Tween TweenManager::CreateFloatTween(std::function<float()> getter, std::function<void(float)> setter,
                                     float end, float duration) {
    if (!getter || !setter) Misuse("a value tween needs both a getter and a setter");
    const std::uint32_t index = AcquireSlot();
    Slot& slot = _slots[index];
    slot.kind = Kind::Float;
    slot.duration = duration > 0.0f ? duration : 0.0f;
    // A single number travels in x, so value tweens share the start, end and Mix() code with the
    // vector kinds.
    slot.end = Vector3(end, 0.0f, 0.0f);
    slot.getter = std::move(getter);
    slot.setter = std::move(setter);
    return HandleOf(index);
}

Sequence TweenManager::CreateSequence() {
    const std::uint32_t index = AcquireSlot();
    Slot& slot = _slots[index];
    slot.kind = Kind::Sequence;
    // The slot carries handle, loops and delay, while the steps live in a separate timeline found
    // through this index.
    slot.sequence = AcquireTimeline();
    Timeline& timeline = _timelines[static_cast<std::size_t>(slot.sequence)];
    timeline.entries.clear();
    timeline.duration = 0.0f;
    timeline.lastStart = 0.0f;
    return Sequence(HandleOf(index));
}

void TweenManager::SetJump(const Tween& tween, float power, int jumps) {
    if (Slot* slot = Resolve(tween)) {
        slot->jumpPower = power;
        // At least one hop, because with 0 the arc in ApplyFraction() would stay flat.
        slot->jumps = std::max(jumps, 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Sequences

TweenManager::Slot& TweenManager::SequenceSlotFor(const Tween& sequence, const char* operation) {
    // The caller must have checked that the handle resolves, as the pointer is used without a
    // test.
    Slot& slot = *Resolve(sequence);
    if (slot.kind != Kind::Sequence) Misuse(std::string(operation) + ": the handle is not a sequence");
    if (slot.started) {
        Misuse(std::string(operation) + ": a sequence takes no more steps once it has begun");
    }
    return slot;
}

// Keeps entries sorted by start time, which lets AdvanceSequence() stop at the first one still to
// come. upper_bound puts a new entry after those with the same start, so simultaneous steps run in
// the order they were added.
TweenManager::Entry& TweenManager::InsertEntry(Timeline& timeline, Entry entry) {
    auto at = std::upper_bound(timeline.entries.begin(), timeline.entries.end(), entry.start,
                               [](float start, const Entry& other) { return start < other.start; });
    // Grows only when the entry reaches past the end: a 0.2 s tween at 0.3 s stretches a 0.4 s
    // timeline to 0.5 s, while one at 0.1 s leaves it alone.
    timeline.duration = std::max(timeline.duration, entry.start + entry.length);
    return *timeline.entries.insert(at, std::move(entry));
}

// Hands a tween over to a sequence. The checks require one that is unstarted, has no parent and
// has a finite length, because its place in the timeline is fixed here once.
void TweenManager::AddToSequence(const Tween& sequence, Placement placement, float time, const Tween& tween) {
    if (!Resolve(sequence)) return;
    Slot& owner = SequenceSlotFor(sequence, "Sequence::Append");
    Slot* child = Resolve(tween);
    if (!child) return;  // a tween that is already over adds nothing
    if (child == &owner) Misuse("a sequence cannot contain itself");
    if (child->kind == Kind::Sequence) Misuse("sequences do not go inside sequences");
    if (child->parent >= 0) Misuse("the tween is already in a sequence");
    if (child->started) Misuse("the tween has already begun on its own");
    if (child->loops < 0) Misuse("a tween that loops for ever cannot go in a sequence");

    // From here on Advance() skips the tween, and its handle no longer accepts a pause, a delay or
    // new loops.
    child->parent = static_cast<std::int32_t>(sequence._slot);
    // Clears an earlier pause, since the sequence's flag now decides.
    child->playing = true;
    Timeline& timeline = _timelines[static_cast<std::size_t>(owner.sequence)];
    float start = 0.0f;
    switch (placement) {
        case Placement::Append:
            start = timeline.duration;
            // Remembered without the child's delay. On a 0.5 s timeline, appending a tween with a
            // 0.2 s delay gives an entry at 0.7 s, yet a following Join counts from 0.5 s.
            // Inserted tweens, callbacks and intervals leave this mark where it was.
            timeline.lastStart = start;
            break;
        case Placement::Join:
            start = timeline.lastStart;
            break;
        case Placement::Insert:
            start = std::max(time, 0.0f);
            break;
    }
    Entry entry;
    entry.type = Entry::Type::Tween;
    entry.start = start + child->delay;
    // All rounds count, so a 0.5 s tween with two loops takes 1 s of the timeline.
    entry.length = child->duration * static_cast<float>(Rounds(child->loops));
    entry.child = tween._slot;
    InsertEntry(timeline, std::move(entry));
}

void TweenManager::AddCallbackToSequence(const Tween& sequence, Placement placement, float time,
                                         std::function<void()> callback) {
    if (!Resolve(sequence)) return;
    Slot& owner = SequenceSlotFor(sequence, "Sequence::AppendCallback");
    Timeline& timeline = _timelines[static_cast<std::size_t>(owner.sequence)];
    Entry entry;
    entry.type = Entry::Type::Callback;
    // Any placement other than Insert puts the callback at the current end of the timeline.
    entry.start = placement == Placement::Insert ? std::max(time, 0.0f) : timeline.duration;
    entry.callback = std::move(callback);
    InsertEntry(timeline, std::move(entry));
}

void TweenManager::AddIntervalToSequence(const Tween& sequence, float seconds) {
    if (!Resolve(sequence)) return;
    Slot& owner = SequenceSlotFor(sequence, "Sequence::AppendInterval");
    Timeline& timeline = _timelines[static_cast<std::size_t>(owner.sequence)];
    // A pause needs no entry: later steps are appended at the longer duration, and a pause at the
    // end lengthens the round itself.
    timeline.duration += seconds > 0.0f ? seconds : 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Playing

TweenManager::Slot* TweenManager::Resolve(const Tween& tween) {
    // An id of 0 is an inert handle. The range test matters after a reset, when _slots is empty
    // and older handles still carry their index.
    if (tween._id == 0 || tween._slot >= _slots.size()) return nullptr;
    Slot& slot = _slots[tween._slot];
    // A dead slot does not resolve even before the sweep, so a killed tween's handle is inert at
    // once.
    return slot.id == tween._id && !slot.dead ? &slot : nullptr;
}

const TweenManager::Slot* TweenManager::Resolve(const Tween& tween) const {
    // The other overload changes nothing, so the cast merely shares its code.
    return const_cast<TweenManager*>(this)->Resolve(tween);
}

// True while the target and link that were set still exist. A tween with neither, such as a bare
// value tween, is tied for as long as it lives.
bool TweenManager::Tied(const Slot& slot) {
    return (!slot.hasTarget || slot.target.Get()) && (!slot.hasLink || slot.link.Get());
}

// Runs at the first sample, not at creation, so the start value is where the target stands after
// any delay or earlier sequence steps. `started` stays set, so looping sequences reuse the same
// start value in later rounds.
void TweenManager::Begin(Slot& slot) {
    slot.started = true;
    if (slot.hasFrom) return;
    if (slot.kind == Kind::Float) {
        slot.start.x = slot.getter();
        return;
    }
    auto* transform = static_cast<Transform*>(slot.target.Get());
    if (!transform) return;
    switch (slot.kind) {
        case Kind::Move:
        case Kind::Jump:
            slot.start = transform->Position();
            break;
        case Kind::LocalMove:
            slot.start = transform->LocalPosition();
            break;
        case Kind::Scale:
            slot.start = transform->LocalScale();
            break;
        case Kind::LocalRotate:
            slot.startRotation = transform->LocalRotation();
            break;
        case Kind::Rotate:
            slot.startRotation = transform->Rotation();
            break;
        case Kind::Float:
        case Kind::Sequence:
            break;
    }
}

// Takes linear progress and applies the ease here, so callers must not ease it beforehand.
void TweenManager::ApplyFraction(Slot& slot, float fraction) {
    const float eased = Easing::Evaluate(slot.ease, fraction);
    if (slot.kind == Kind::Float) {
        slot.setter(Mix(slot.start, slot.end, eased).x);
        return;
    }
    auto* transform = static_cast<Transform*>(slot.target.Get());
    if (!transform) return;
    switch (slot.kind) {
        case Kind::Move:
            transform->SetPosition(Mix(slot.start, slot.end, eased));
            break;
        case Kind::LocalMove:
            transform->SetLocalPosition(Mix(slot.start, slot.end, eased));
            break;
        case Kind::Scale:
            transform->SetLocalScale(Mix(slot.start, slot.end, eased));
            break;
        case Kind::Jump: {
            Vector3 position = Mix(slot.start, slot.end, eased);
            // Each hop is a parabola over its share of the linear time, 0 at both feet and
            // `jumpPower` at its top, so hops keep their rhythm whatever the ease does.
            if (fraction > 0.0f && fraction < 1.0f) {
                // With two jumps of power 2, a fraction of 0.25 gives hops = 0.5 and hop = 0.5,
                // and adds 2 * 4 * 0.25 = 2, the top of the first arc.
                const float hops = fraction * static_cast<float>(slot.jumps);
                const float hop = hops - std::floor(hops);
                position.y += slot.jumpPower * 4.0f * hop * (1.0f - hop);
            }
            transform->SetPosition(position);
            break;
        }
        case Kind::LocalRotate:
        case Kind::Rotate: {
            // The ends use the stored rotations exactly. In between, glm::slerp takes the shorter
            // way round, so a tween from 0 to 270 degrees turns 90 degrees backwards.
            Quaternion rotation = eased >= 1.0f   ? slot.endRotation
                                  : eased <= 0.0f ? slot.startRotation
                                                  : glm::slerp(slot.startRotation, slot.endRotation, eased);
            if (slot.kind == Kind::LocalRotate) {
                transform->SetLocalRotation(rotation);
            } else {
                transform->SetRotation(rotation);
            }
            break;
        }
        case Kind::Float:
        case Kind::Sequence:
            break;
    }
}

// The linear progress at which a completed tween rests. A yoyo of two rounds rests at 0 and one of
// three at 1; an endless tween that is killed with completion also goes to 1.
float TweenManager::EndFraction(const Slot& slot) const {
    // A yoyo with an even number of rounds ends where it began.
    if (slot.loopType == LoopType::Yoyo && slot.loops > 0 && slot.loops % 2 == 0) return 0.0f;
    return 1.0f;
}

// Puts the tween where it stands after `run` seconds in total, counted without delay and over its
// rounds, and returns true once the last round is over. It does not run onComplete; callers do
// that. At 0.7 s with a 0.5 s duration, one round is done and the fraction is 0.4, which a yoyo
// turns into 0.6.
bool TweenManager::SampleRun(Slot& slot, double run) {
    if (!slot.started) Begin(slot);
    const double duration = slot.duration;
    const int rounds = Rounds(slot.loops);
    // Endless tweens have -1 rounds and must skip this test, which they would pass at once.
    if (rounds > 0 && run + kTimeSlack >= duration * rounds) {
        ApplyFraction(slot, EndFraction(slot));
        slot.loopsDone = rounds;
        return true;
    }
    // Only endless tweens of no duration get here, as finite ones ended above. They hold the end
    // value, and the division below is avoided.
    if (duration <= 0.0) {
        ApplyFraction(slot, 1.0f);
        return false;
    }
    // The same slack as at the end, so that round k begins on the frame where k rounds' time
    // has passed, even when the float duration is a hair longer than it reads.
    const double pass = std::floor((run + kTimeSlack) / duration);
    // The slack can count a round slightly early: for a 1 s tween at 0.999995 s, pass is 1 and the
    // difference is just below 0, so it is raised to 0.
    float fraction = static_cast<float>(std::max(run / duration - pass, 0.0));
    // Capped because converting a double too large for int is undefined.
    slot.loopsDone = static_cast<int>(std::min(pass, double(std::numeric_limits<int>::max())));
    if (slot.loopType == LoopType::Yoyo && slot.loopsDone % 2 == 1) fraction = 1.0f - fraction;
    ApplyFraction(slot, fraction);
    return false;
}

void TweenManager::AdvanceTweener(Slot& slot, float step) {
    if (slot.delayLeft > 0.0f) {
        // With 0.01 s of delay left, a step of 0.016 s ends the wait and plays the remaining 0.006
        // s in the same frame.
        if (step + kTimeSlack < slot.delayLeft) {
            slot.delayLeft -= step;
            return;
        }
        // The slack can end the delay when the step is a hair too short, which would leave a
        // negative step.
        step = std::max(step - slot.delayLeft, 0.0f);
        slot.delayLeft = 0.0f;
    }
    // Keeps the total over all rounds; SampleRun() splits it into rounds.
    slot.position += step;
    if (SampleRun(slot, slot.position)) Finish(slot);
}

// Plays a timeline forward by `step`, one round per pass of the loop. Entries run in start order,
// and time left over at the end of a round carries into the next.
void TweenManager::AdvanceSequence(std::uint32_t index, float step) {
    Slot& sequence = _slots[index];
    const std::uint64_t id = sequence.id;
    // A callback may kill this sequence, so it is checked again after each one before anything
    // more is played.
    auto alive = [this, index, id] { return _slots[index].id == id && !_slots[index].dead; };
    if (sequence.delayLeft > 0.0f) {
        if (step + kTimeSlack < sequence.delayLeft) {
            sequence.delayLeft -= step;
            return;
        }
        step = std::max(step - sequence.delayLeft, 0.0f);
        sequence.delayLeft = 0.0f;
    }
    sequence.started = true;
    // The timeline is not reshaped while it plays (a begun sequence takes no new steps) and its
    // storage is kept until after the turn, so the entries stay put under the callbacks.
    Timeline& timeline = _timelines[static_cast<std::size_t>(sequence.sequence)];
    const double length = timeline.duration;
    double remaining = step;
    while (true) {
        // With a 1 s timeline at 0.9 s and a step of 0.3 s, wanted is 1.2 and until is 1. The 0.2
        // s left over starts the next round.
        const double wanted = sequence.position + remaining;
        const double until = wanted + kTimeSlack >= length ? length : wanted;
        for (std::size_t e = 0; e < timeline.entries.size(); ++e) {
            Entry& entry = timeline.entries[e];
            if (entry.done) continue;
            // Entries are sorted by start, so the ones after this are not due either.
            if (entry.start > until + kTimeSlack) break;
            switch (entry.type) {
                case Entry::Type::Callback:
                    // Set before the call, so a callback that pauses or completes its own sequence
                    // does not cause itself to run again.
                    entry.done = true;
                    RunCallback(entry.callback);
                    if (!alive()) return;
                    if (!sequence.playing) return HoldAt(sequence, entry.start);
                    break;
                case Entry::Type::Interval:
                    if (until + kTimeSlack >= entry.start + entry.length) entry.done = true;
                    break;
                case Entry::Type::Tween: {
                    Slot& child = _slots[entry.child];
                    if (child.dead) {  // killed on its own: the rest of the timeline goes on
                        entry.done = true;
                        break;
                    }
                    if (!Tied(child)) {  // its object is gone, and the sequence with it
                        // Also marks the other children dead, and no completion callback runs.
                        MarkDead(sequence);
                        return;
                    }
                    const double end = entry.start + entry.length;
                    // Time within the entry, held between 0 and its length: for one that starts at
                    // 0.5 s and lasts 0.2 s, until = 0.6 gives 0.1. A finished entry gets its full
                    // length, even if the frame went far past it.
                    const double run =
                        until + kTimeSlack >= end ? entry.length : std::max(until - entry.start, 0.0);
                    // An unfinished tween keeps its entry open and is sampled again on the next
                    // turn.
                    if (!SampleRun(child, run)) break;
                    entry.done = true;
                    if (child.onComplete) {
                        // Moved out while it runs, so the callback may give the tween a new one;
                        // put back for the next round unless it did.
                        const std::uint64_t childId = child.id;
                        std::function<void()> callback = std::move(child.onComplete);
                        child.onComplete = nullptr;
                        RunCallback(callback);
                        if (child.id == childId && !child.onComplete) child.onComplete = std::move(callback);
                        // The child's callback can kill or pause the sequence just as a callback
                        // entry can.
                        if (!alive()) return;
                        if (!sequence.playing) return HoldAt(sequence, end);
                    }
                    break;
                }
            }
        }
        sequence.position = until;
        if (until < length) return;
        // The end of a round.
        remaining = std::max(wanted - length, 0.0);
        ++sequence.loopsDone;
        const int rounds = Rounds(sequence.loops);
        // An endless sequence has -1 rounds and goes on to rewind.
        if (rounds > 0 && sequence.loopsDone >= rounds) {
            Finish(sequence);
            return;
        }
        // Reopens each entry for the next round. The children stay started, so Begin() does not
        // read new start values.
        for (Entry& entry : timeline.entries) entry.done = false;
        sequence.position = 0.0;
        // An empty endless timeline goes round once a frame rather than for ever.
        if (length <= kTimeSlack || remaining <= 0.0) return;
    }
}

// A callback at 0.4 s that pauses during a step from 0.3 s to 0.5 s leaves the position at 0.4.
// Entries not yet done are picked up from there after Play().
void TweenManager::HoldAt(Slot& sequence, double time) {
    // A callback paused its own sequence (a guest stopping beside a bed): it stands at the
    // moment of that callback, and the rest of the frame's step is not played.
    sequence.position = std::max(sequence.position, time);
}

// Takes a tween to its end and runs its completion callback. Callers hold _busy, because those
// callbacks may touch other tweens.
void TweenManager::CompleteNow(std::uint32_t index) {
    Slot& slot = _slots[index];
    if (slot.dead) return;
    // With its object gone there is nothing left to write to, so the tween ends without calling
    // back.
    if (!Tied(slot)) {
        MarkDead(slot);
        return;
    }
    if (slot.kind == Kind::Sequence) {
        // Through the rest of this round as if it were the last one.
        slot.loops = slot.loopsDone + 1;
        slot.delayLeft = 0.0f;
        slot.playing = true;
        // An infinite step is cut to the timeline's length, so the remaining entries and callbacks
        // run in order, and the loop count set above stops it after this round.
        AdvanceSequence(index, std::numeric_limits<float>::infinity());
        return;
    }
    if (!slot.started) Begin(slot);
    ApplyFraction(slot, EndFraction(slot));
    Finish(slot);
}

// Only sets flags, since callers may still be using the slot or walking _active. A sequence takes
// its tweens with it; the recursion stops there because sequences do not nest.
void TweenManager::MarkDead(Slot& slot) {
    if (slot.dead) return;
    slot.dead = true;
    _hasDead = true;
    if (slot.kind == Kind::Sequence && slot.sequence >= 0) {
        for (Entry& entry : _timelines[static_cast<std::size_t>(slot.sequence)].entries) {
            if (entry.type == Entry::Type::Tween) MarkDead(_slots[entry.child]);
        }
    }
}

// The callback is moved out and the slot marked dead before it runs. From inside it the handle
// already reads as inactive, and another Kill(true) cannot complete the tween twice.
void TweenManager::Finish(Slot& slot) {
    std::function<void()> callback = std::move(slot.onComplete);
    slot.onComplete = nullptr;
    MarkDead(slot);
    RunCallback(callback);
}

// An exception is logged and goes no further. If it escaped, the turn would skip EndBusy(), _busy
// would stay raised and dead slots would not be freed.
void TweenManager::RunCallback(const std::function<void()>& callback) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& error) {
        Log::Error("tween", std::string("a tween callback threw: ") + error.what());
    } catch (...) {
        Log::Error("tween", "a tween callback threw a non-standard exception");
    }
}

// ---------------------------------------------------------------------------------------------
// Killing and the pools

void TweenManager::Kill(const Tween& tween, bool complete) {
    if (!Resolve(tween)) return;
    if (complete) {
        ++_busy;
        CompleteNow(tween._slot);
        EndBusy();
    } else {
        // Without completion nothing is swept here; the slot is freed the next time _busy returns
        // to 0.
        MarkDead(_slots[tween._slot]);
    }
}

// Unlike KillAll(), this also picks tweens out of sequences, and the rest of such a timeline plays
// on.
int TweenManager::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    ++_busy;
    // The count is taken first, so tweens that completion callbacks create on the same target are
    // spared.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count && !_resetPending; ++i) {
        const std::uint32_t index = _active[i];
        Slot& slot = _slots[index];
        if (slot.dead || !slot.hasTarget || slot.target.Get() != target) continue;
        ++killed;
        Kill(HandleOf(index), complete);
    }
    EndBusy();
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    ++_busy;
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count && !_resetPending; ++i) {
        const std::uint32_t index = _active[i];
        Slot& slot = _slots[index];
        // Children are skipped because they end with their sequence, so a sequence counts as one.
        if (slot.dead || slot.parent >= 0) continue;
        ++killed;
        Kill(HandleOf(index), complete);
    }
    EndBusy();
    return killed;
}

// Paused tweens and ones still waiting in a sequence count too, as long as they are not dead.
bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    for (std::uint32_t index : _active) {
        const Slot& slot = _slots[index];
        if (!slot.dead && slot.hasTarget && slot.target.Get() == target) return true;
    }
    return false;
}

// A sequence and each of its tweens count separately; slots awaiting the sweep and tweens whose
// object is gone do not.
int TweenManager::ActiveCount() const {
    int count = 0;
    for (std::uint32_t index : _active) {
        const Slot& slot = _slots[index];
        if (!slot.dead && Tied(slot)) ++count;
    }
    return count;
}

// Fills the free lists in advance so that later tweens need not grow the pools. The numbers are
// totals, not additions, and a sequence needs a slot as well as a timeline: Reserve(20, 4) ensures
// 24 slots and 4 timelines.
void TweenManager::Reserve(int tweeners, int sequences) {
    tweeners = std::max(tweeners, 0);
    sequences = std::max(sequences, 0);
    const std::size_t slots = static_cast<std::size_t>(tweeners) + static_cast<std::size_t>(sequences);
    _active.reserve(slots);
    _freeSlots.reserve(slots);
    while (_slots.size() < slots) {
        _freeSlots.push_back(static_cast<std::uint32_t>(_slots.size()));
        _slots.emplace_back();
    }
    _freeTimelines.reserve(static_cast<std::size_t>(sequences));
    while (_timelines.size() < static_cast<std::size_t>(sequences)) {
        _freeTimelines.push_back(static_cast<std::int32_t>(_timelines.size()));
        _timelines.emplace_back().entries.reserve(8);
    }
}

void TweenManager::Reset() {
    // Marking first makes existing handles inert at once, even when the pools cannot be cleared
    // until the running turn ends.
    for (std::uint32_t index : _active) MarkDead(_slots[index]);
    _defaultEase = Ease::OutQuad;
    // Stops the loops in Advance(), KillTarget() and KillAll(). Tweens made between a reset and
    // the end of the running turn are cleared with the rest.
    _resetPending = true;
    if (_busy == 0) Compact();
}

// May run only while _busy is 0, because it renumbers _active and hands slots back for reuse.
void TweenManager::Compact() {
    if (_resetPending) {
        _resetPending = false;
        _hasDead = false;
        _active.clear();
        _freeSlots.clear();
        _freeTimelines.clear();
        _slots.clear();
        _timelines.clear();
        return;
    }
    if (!_hasDead) return;
    _hasDead = false;
    std::size_t kept = 0;
    for (std::uint32_t index : _active) {
        if (_slots[index].dead) {
            ReleaseSlot(index);
        } else {
            // Moves survivors forward in place and keeps their order: with 7 dead, the list 4, 7,
            // 2 becomes 4, 2.
            _active[kept++] = index;
        }
    }
    _active.resize(kept);
}

// The id and the dead flag stay as they are, so old handles keep failing to resolve until
// AcquireSlot() gives the slot a new id.
void TweenManager::ReleaseSlot(std::uint32_t index) {
    Slot& slot = _slots[index];
    // Let go of what the tween held (captured objects in callbacks, the target's lifeline).
    slot.target.Reset();
    slot.link.Reset();
    slot.onComplete = nullptr;
    slot.getter = nullptr;
    slot.setter = nullptr;
    if (slot.sequence >= 0) {
        Timeline& timeline = _timelines[static_cast<std::size_t>(slot.sequence)];
        timeline.entries.clear();
        timeline.duration = 0.0f;
        timeline.lastStart = 0.0f;
        _freeTimelines.push_back(slot.sequence);
        // Cleared so that the timeline is not put on the free list a second time.
        slot.sequence = -1;
    }
    _freeSlots.push_back(index);
}

}  // namespace engine
