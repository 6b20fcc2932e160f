#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/Touch.h"

namespace engine {

// The pointer state of the running engine. Every source of input (the platform's events,
// tests, the autoplay, a replay) pushes PointerEvents into one queue; the queue is applied at
// the start of each frame (EarlyUpdate), so the whole frame sees one state.
//
// A press and its release are each seen for exactly one frame: an event that would press or
// release again a button or finger already pressed or released in this frame waits for the next
// frame, and so does everything queued after it (the order of events is kept). A tap that fits
// between two frames therefore reads as down in one frame and up in the next.
//
// The primary pointer (button 0 of the GetMouseButton family) is the left mouse button or the
// primary touch: a touch that begins while no touch is the primary one. With multi-touch off
// only the first touch counts: a finger that lands while another counted finger is down is
// ignored for its whole life.
class InputSystem final : public Subsystem {
public:
    static constexpr SubsystemSlot kSlot = SubsystemSlot::Input;
    static constexpr int kMouseButtonCount = 3;

    // The running engine's input, made on first use.
    static InputSystem& Get();
    // The running engine's input if it has one; never adds it.
    static InputSystem* Find();

    // Queues an event for the start of the next frame. While a replay runs, the replay is the
    // only source and other events are dropped. A mouse button outside 0..2 throws
    // ArgumentOutOfRangeException naming "button"; a position that is not a finite number is
    // logged and dropped.
    void Push(const PointerEvent& event);
    std::size_t QueuedCount() const { return _queue.size(); }

    // Buttons: 0 is the primary pointer (left button or primary touch), 1 right, 2 middle;
    // others throw ArgumentOutOfRangeException naming "button".
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    // The pointer's last position in pixels (origin lower left, y up): the mouse's, or the
    // primary touch's when that moved last.
    Vector2 MousePosition() const { return _mousePosition; }

    // The counted touches, in the order they began; an index outside 0..TouchCount()-1 throws
    // ArgumentOutOfRangeException naming "index".
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    const Touch& GetTouch(int index) const;
    bool MultiTouchEnabled() const { return _multiTouchEnabled; }
    // Switching off keeps only the first counted touch that is down; switching on counts the
    // fingers that land from then on.
    void SetMultiTouchEnabled(bool enabled);

    // Writes every frame's applied events to `file` (format in InputRecorder.h) from the next
    // frame on; a file that cannot be written throws std::runtime_error.
    void StartRecording(const std::filesystem::path& file);
    void StopRecording();
    bool IsRecording() const { return _recorder != nullptr; }

    // Replays a recording from the next frame on: the events recorded for frame n are applied
    // at the n-th frame from now. Throws InputRecordingError (file and line) for a bad file.
    // Anything already queued is dropped.
    void StartReplay(const std::filesystem::path& file);
    void StartReplay(InputReplayer replay);
    bool IsReplaying() const { return _replay.has_value(); }
    // The running replay; none when there is none.
    const InputReplayer* Replay() const { return _replay ? &*_replay : nullptr; }

    // The events applied at the start of this frame, in order (what a recording writes).
    const std::vector<PointerEvent>& FrameEvents() const { return _frameEvents; }

    // Keeps the pointer from the game and the interface, for something that takes the screen
    // over (an ad): from this frame on, until every button and finger is up at the start of a
    // frame, the pointer reads as free: no press, hold or release, no touches. A press the
    // game saw before reads as released in this frame, so nothing is left dragging; a press
    // made while the pointer is kept stays kept until it lets go. FrameEvents() still tells
    // what happened. Called again in later frames, it keeps the pointer on.
    void WithholdPointer();
    bool PointerWithheld() const { return _withheld; }

    void EarlyUpdate() override;
    // Going to the background releases whatever is held (buttons up, touches canceled) in
    // the next frame, so no drag is left hanging when the game comes back.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    struct Finger {
        Touch touch;
        bool counted = true;
        bool primary = false;
    };

    void BeginFrame();
    // Applies one event; false when it must wait for the next frame (see the class comment).
    bool Apply(const PointerEvent& event);
    bool ApplyTouch(const PointerEvent& event);
    Finger* FindDown(int fingerId);
    void RebuildTouches();
    void CheckButton(int button) const;

    std::vector<PointerEvent> _queue;
    std::array<bool, kMouseButtonCount> _held{};
    std::array<bool, kMouseButtonCount> _down{};
    std::array<bool, kMouseButtonCount> _up{};
    bool _primaryTouchDown = false;  // the primary touch began in this frame
    bool _primaryTouchUp = false;    // the primary touch ended in this frame
    Vector2 _mousePosition{0.0f, 0.0f};
    std::vector<Finger> _fingers;  // in the order they began, ignored ones included
    std::vector<Touch> _touches;   // the counted fingers, as the game reads them
    bool _multiTouchEnabled = true;

    std::vector<PointerEvent> _frameEvents;
    bool _withheld = false;
    // The first withheld frame: the release of a press the game saw before.
    std::array<bool, kMouseButtonCount> _releaseShown{};
    bool _primaryReleaseShown = false;

    std::unique_ptr<InputRecorder> _recorder;
    std::int64_t _recordedFrames = 0;
    std::optional<InputReplayer> _replay;
    std::int64_t _replayedFrames = 0;
};

}  // namespace engine
