#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;
class Transform;

// The subsystem behind Tweens and the tween handles: it owns every tween of the running engine
// and advances them in its AfterUpdate turn.
//
// Tweens live in slots that are made once and reused, so a frame allocates nothing. A killed
// tween's slot is marked at once (its handle goes inert) and given back to the pool only after
// the turn, so a callback may kill, complete or start tweens while the turn walks the list:
// tweens started during the turn first move in the next frame's turn.
class TweenManager final : public Subsystem {
public:
    static constexpr SubsystemSlot kSlot = SubsystemSlot::Tweens;
    enum class Kind : std::uint8_t { Move, LocalMove, Jump, Scale, LocalRotate, Rotate, Float, Sequence };

    TweenManager();
    ~TweenManager() override;

    // The running engine's tween engine, added to it on first use.
    static TweenManager& Get();
    // The running engine's tween engine, or none (then handles do nothing).
    static TweenManager* Find();

    void AfterUpdate() override;
    // One tween turn: every playing tween advances by the frame's step (scaled, or unscaled for
    // those that ignore the time scale).
    void Advance(float deltaTime, float unscaledDeltaTime);

    Tween CreateTransformTween(Kind kind, Transform* target, const Vector3& end, float duration);
    Tween CreateFloatTween(std::function<float()> getter, std::function<void(float)> setter, float end,
                           float duration);
    Sequence CreateSequence();
    void SetJump(const Tween& tween, float power, int jumps);

    // Where a tween goes in a sequence's timeline: after its end, beside the last one, at a time.
    enum class Placement { Append, Join, Insert };
    void AddToSequence(const Tween& sequence, Placement placement, float time, const Tween& tween);
    void AddCallbackToSequence(const Tween& sequence, Placement placement, float time,
                               std::function<void()> callback);
    void AddIntervalToSequence(const Tween& sequence, float seconds);

    void Kill(const Tween& tween, bool complete);
    int KillTarget(const Object* target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object* target) const;
    int ActiveCount() const;

    void Reserve(int tweeners, int sequences);
    // Kills everything without completing and frees the pools (after the turn, if inside it).
    void Reset();

    Ease DefaultEase() const { return _defaultEase; }
    void SetDefaultEase(Ease ease) { _defaultEase = ease; }

private:
    friend class Tween;

    struct Slot {
        std::uint64_t id = 0;  // the handle's key; a new one for every use of the slot
        bool dead = true;      // killed or finished (or never used): the handle is inert
        Kind kind = Kind::Move;
        bool playing = true;
        bool started = false;  // the start values are taken
        bool hasFrom = false;
        bool ignoreTimeScale = false;
        bool hasTarget = false;
        bool hasLink = false;
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::OutQuad;
        int loops = 1;  // -1: for ever
        int loopsDone = 0;
        int jumps = 1;
        std::int32_t parent = -1;    // the sequence's slot while inside one
        std::int32_t sequence = -1;  // for a sequence: its timeline
        float duration = 0.0f;
        float delay = 0.0f;
        float delayLeft = 0.0f;
        double position = 0.0;  // run time since the delay (a sequence: within its round)
        float jumpPower = 0.0f;
        Vector3 start{0.0f};
        Vector3 end{0.0f};
        Quaternion startRotation = QuaternionIdentity();
        Quaternion endRotation = QuaternionIdentity();
        Ref<Object> target;
        Ref<GameObject> link;
        std::function<void()> onComplete;
        std::function<float()> getter;
        std::function<void(float)> setter;
    };

    struct Entry {
        enum class Type : std::uint8_t { Tween, Callback, Interval };
        Type type = Type::Interval;
        bool done = false;
        float start = 0.0f;
        float length = 0.0f;
        std::uint32_t child = 0;
        std::function<void()> callback;
    };

    struct Timeline {
        std::vector<Entry> entries;  // by start time; equal starts in the order they were added
        float duration = 0.0f;
        float lastStart = 0.0f;  // start of the last tween appended, for Join
    };

    Slot* Resolve(const Tween& tween);
    const Slot* Resolve(const Tween& tween) const;
    Slot& SlotAt(std::uint32_t index) { return _slots[index]; }
    std::uint32_t AcquireSlot();
    std::int32_t AcquireTimeline();
    Tween HandleOf(std::uint32_t index) const { return Tween(index, _slots[index].id); }

    // Still tied to live objects (its target and its link).
    static bool Tied(const Slot& slot);
    void Begin(Slot& slot);
    void ApplyFraction(Slot& slot, float fraction);
    float EndFraction(const Slot& slot) const;
    // Plays a tweener at `run` seconds after its delay; true once its last round is over.
    bool SampleRun(Slot& slot, double run);
    void AdvanceTweener(Slot& slot, float step);
    void AdvanceSequence(std::uint32_t index, float step);
    void HoldAt(Slot& sequence, double time);
    void CompleteNow(std::uint32_t index);
    // Marks the tween (and a sequence's tweens) dead; the slot is reused after the turn.
    void MarkDead(Slot& slot);
    // Marks it dead, then runs its completion callback.
    void Finish(Slot& slot);
    void RunCallback(const std::function<void()>& callback);
    void Compact();
    void EndBusy();
    void ReleaseSlot(std::uint32_t index);
    Entry& InsertEntry(Timeline& timeline, Entry entry);
    Slot& SequenceSlotFor(const Tween& sequence, const char* operation);

    std::deque<Slot> _slots;  // a deque: slots keep their address while new ones are made
    std::vector<std::uint32_t> _freeSlots;
    std::vector<std::uint32_t> _active;  // every used slot, in the order the tweens were made
    std::deque<Timeline> _timelines;
    std::vector<std::int32_t> _freeTimelines;
    Ease _defaultEase = Ease::OutQuad;
    // Inside the turn or a kill that runs callbacks: the pools are not reshaped until it ends.
    int _busy = 0;
    bool _resetPending = false;
    bool _hasDead = false;
};

}  // namespace engine
