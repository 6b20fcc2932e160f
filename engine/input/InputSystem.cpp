/*
 * Turns queued pointer events into the button and touch state that a frame reads. EarlyUpdate
 * drives it: BeginFrame ages last frame's state, a running replay adds its events, Apply consumes
 * the queue until an event has to wait, and RebuildTouches publishes the counted fingers. The
 * getters only read the result. Withholding is a filter over those getters and the touch list, so
 * the real state in _held and _fingers keeps following the events underneath.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace engine {
namespace {

bool IsOver(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

// Looks the subsystem up on the current engine at each call and adds it on a miss, so no pointer
// is cached here that could outlast an engine.
InputSystem& InputSystem::Get() {
    Engine& engine = Engine::Current();
    if (auto* input = engine.FindSubsystem<InputSystem>()) return *input;
    return engine.AddSubsystem(std::make_unique<InputSystem>());
}

InputSystem* InputSystem::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindSubsystem<InputSystem>() : nullptr;
}

void InputSystem::CheckButton(int button) const {
    if (button < 0 || button >= kMouseButtonCount) {
        throw ArgumentOutOfRangeException("button", std::to_string(button) + " is not 0, 1 or 2");
    }
}

void InputSystem::Push(const PointerEvent& event) {
    // Checked before queueing because Apply uses the id directly as an array index.
    if (event.IsMouse() && event.HasId()) CheckButton(event.id);
    if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) {
        Log::Warning("input", "dropped " + std::string(PointerEventName(event.type)) +
                                  ": its position is not a finite number");
        return;
    }
    // Tested last, so a bad button still throws while a replay is running.
    if (_replay) return;
    _queue.push_back(event);
}

bool InputSystem::GetMouseButtonDown(int button) const {
    CheckButton(button);
    if (_withheld) return false;
    return _down[button] || (button == 0 && _primaryTouchDown);
}

bool InputSystem::GetMouseButton(int button) const {
    CheckButton(button);
    if (_withheld) return false;
    if (_held[button]) return true;
    if (button != 0) return false;
    // A finger that ended this frame is still in the list, so its phase has to be tested too;
    // otherwise the button would read as held and released at once.
    return std::any_of(_fingers.begin(), _fingers.end(),
                       [](const Finger& finger) { return finger.primary && !IsOver(finger.touch.phase); });
}

bool InputSystem::GetMouseButtonUp(int button) const {
    CheckButton(button);
    // BeginFrame clears both flags, so this release shows only in the frame that WithholdPointer
    // was called in.
    if (_withheld) return _releaseShown[button] || (button == 0 && _primaryReleaseShown);
    return _up[button] || (button == 0 && _primaryTouchUp);
}

// The reference points into _touches, which RebuildTouches clears and refills, so it must not be
// kept past the frame.
const Touch& InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        throw ArgumentOutOfRangeException(
            "index", std::to_string(index) + " with " + std::to_string(TouchCount()) + " touches");
    }
    return _touches[static_cast<std::size_t>(index)];
}

void InputSystem::SetMultiTouchEnabled(bool enabled) {
    _multiTouchEnabled = enabled;
    if (enabled) return;
    bool keptOne = false;
    for (Finger& finger : _fingers) {
        // Fingers that ended this frame are skipped, so their last phase can still be read. With
        // fingers 4, 7 and 9 down, 4 stays counted while 7 and 9 drop out.
        if (!finger.counted || IsOver(finger.touch.phase)) continue;
        if (keptOne) finger.counted = false;
        keptOne = true;
    }
    RebuildTouches();
}

void InputSystem::WithholdPointer() {
    // A second call must not recompute the shown releases, or the game would see the same release
    // again in a later frame.
    if (_withheld) return;
    // Set before RebuildTouches runs below, which then leaves the touch list empty for the rest of
    // this frame.
    _withheld = true;
    // What the game saw held in the last frame lets go now; a press of this frame it never saw.
    for (int button = 0; button < kMouseButtonCount; ++button)
        _releaseShown[button] = (_held[button] && !_down[button]) || _up[button];
    _primaryReleaseShown = _primaryTouchUp;
    for (const Finger& finger : _fingers) {
        // Began is excluded for the same reason as _down above: a touch that landed this frame was
        // never seen as pressed, so it gets no release.
        if (finger.primary && !IsOver(finger.touch.phase) && finger.touch.phase != TouchPhase::Began)
            _primaryReleaseShown = true;
    }
    RebuildTouches();
}

void InputSystem::StartRecording(const std::filesystem::path& file) {
    // The header goes out with the first recorded frame, on the screen that frame is played on
    // (the desktop's window opens after the program asked to record).
    _recorder = std::make_unique<InputRecorder>(file);
    // EarlyUpdate increments before writing, so the first recorded frame is number 1, which is
    // also where a replay starts counting.
    _recordedFrames = 0;
}

void InputSystem::StopRecording() {
    // Reached when recording stops before any frame wrote the header. A failure is only logged,
    // since this also runs while the application quits.
    if (_recorder && !_recorder->HeaderWritten()) {
        try {
            _recorder->WriteHeader(Screen::Width(), Screen::Height());
        } catch (const std::exception& error) {
            Log::Error("input", error.what());
        }
    }
    _recorder.reset();
}

void InputSystem::StartReplay(const std::filesystem::path& file) {
    // Load runs first, so a file that throws leaves the queue and any running replay as they were.
    StartReplay(InputReplayer::Load(file));
}

void InputSystem::StartReplay(InputReplayer replay) {
    _queue.clear();
    _replay.emplace(std::move(replay));
    _replayedFrames = 0;
}

void InputSystem::EarlyUpdate() {
    BeginFrame();
    if (_replay) {
        // Checked on the first replayed frame, when the screen is the one played on.
        if (_replayedFrames == 0 &&
            (_replay->ScreenWidth() != Screen::Width() || _replay->ScreenHeight() != Screen::Height())) {
            Log::Warning("input", _replay->FileName() + " was recorded on a " +
                                      std::to_string(_replay->ScreenWidth()) + " x " +
                                      std::to_string(_replay->ScreenHeight()) + " screen, this one is " +
                                      std::to_string(Screen::Width()) + " x " +
                                      std::to_string(Screen::Height()) +
                                      ": the pointer lands elsewhere and the run will differ");
        }
        std::vector<PointerEvent> events = _replay->TakeFrame(++_replayedFrames);
        _queue.insert(_queue.end(), events.begin(), events.end());
        // The events just taken are already in the queue, so the replay can be dropped here. From
        // then on Push accepts live events again.
        if (_replay->Finished()) {
            Log::Info("input", "the replay of " + _replay->FileName() + " ended at its frame " +
                                   std::to_string(_replayedFrames));
            _replay.reset();
        }
    }

    // Stops at the first event that has to wait, even if later ones could be applied, because
    // skipping ahead would reorder them.
    std::size_t applied = 0;
    while (applied < _queue.size() && Apply(_queue[applied])) ++applied;
    RebuildTouches();
    // Copied before the erase below. A waiting event is left out and gets recorded in the frame
    // that finally applies it.
    _frameEvents.assign(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(applied));

    if (_recorder && !_recorder->HeaderWritten()) {
        try {
            _recorder->WriteHeader(Screen::Width(), Screen::Height());
        } catch (const std::exception& error) {
            Log::Error("input", error.what());
            _recorder.reset();
        }
    }
    // The number advances on frames without events too, which keeps the recording in step with the
    // frames a replay counts.
    if (_recorder) _recorder->Write(++_recordedFrames, _frameEvents);
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(applied));
}

// Nothing is released directly: the releases are queued at the last known positions and take
// effect in the next EarlyUpdate, like any other event.
void InputSystem::OnApplicationPause(bool paused) {
    if (!paused) return;
    for (int button = 0; button < kMouseButtonCount; ++button) {
        if (_held[button]) Push(PointerEvent::MouseUp(_mousePosition, button));
    }
    for (const Finger& finger : _fingers) {
        if (!IsOver(finger.touch.phase))
            Push(PointerEvent::TouchCanceled(finger.touch.fingerId, finger.touch.position));
    }
}

void InputSystem::OnApplicationQuit() {
    StopRecording();
}

void InputSystem::BeginFrame() {
    _releaseShown.fill(false);
    _primaryReleaseShown = false;
    // Judged before this frame's events are applied. If the last button lifts in frame 8, the
    // pointer is still withheld then, and frame 9 frees it here and clears _up below, so the game
    // never sees that release.
    if (_withheld) {
        // Kept until the pointer is wholly free at a frame's start.
        const bool held = std::any_of(_held.begin(), _held.end(), [](bool down) { return down; });
        const bool touching = std::any_of(_fingers.begin(), _fingers.end(),
                                          [](const Finger& finger) { return !IsOver(finger.touch.phase); });
        if (!held && !touching) _withheld = false;
    }
    _down.fill(false);
    _up.fill(false);
    _primaryTouchDown = false;
    _primaryTouchUp = false;
    // An ended finger is removed one frame after it lifted, which gives its final phase exactly
    // one frame to be seen.
    std::erase_if(_fingers, [](const Finger& finger) { return IsOver(finger.touch.phase); });
    for (Finger& finger : _fingers) {
        finger.touch.phase = TouchPhase::Stationary;
        finger.touch.deltaPosition = {0.0f, 0.0f};
    }
}

bool InputSystem::Apply(const PointerEvent& event) {
    switch (event.type) {
        case PointerEventType::MouseDown:
        case PointerEventType::MouseUp: {
            const auto button = static_cast<std::size_t>(event.id);
            // One change per button and frame. For a press and release queued together, the press
            // sets _down, the release returns false here, and the next frame applies it once
            // BeginFrame has cleared _down.
            if (_down[button] || _up[button]) return false;
            const bool press = event.type == PointerEventType::MouseDown;
            _mousePosition = event.position;
            // A press of a held button (or a release of a free one) changes nothing: the
            // platform lost the other half, e.g. the button went down outside the window.
            if (_held[button] == press) return true;
            _held[button] = press;
            (press ? _down : _up)[button] = true;
            return true;
        }
        case PointerEventType::MouseMove:
            _mousePosition = event.position;
            return true;
        default:
            return ApplyTouch(event);
    }
}

// Ended fingers are passed over because their id may already be in use again. The pointer is valid
// only until _fingers next changes.
InputSystem::Finger* InputSystem::FindDown(int fingerId) {
    for (Finger& finger : _fingers) {
        if (finger.touch.fingerId == fingerId && !IsOver(finger.touch.phase)) return &finger;
    }
    return nullptr;
}

bool InputSystem::ApplyTouch(const PointerEvent& event) {
    const std::string fingerText = "finger " + std::to_string(event.id);
    if (event.type == PointerEventType::TouchBegan) {
        const bool endedThisFrame = std::any_of(_fingers.begin(), _fingers.end(), [&](const Finger& finger) {
            return finger.touch.fingerId == event.id && IsOver(finger.touch.phase);
        });
        // The same id landing again waits a frame, so the ended touch and the new one never share
        // a frame.
        if (endedThisFrame) return false;
        if (FindDown(event.id)) {
            Log::Warning("input", "touch-began for " + fingerText + ", which is already down; ignored");
            return true;
        }
        auto anyDown = [this](bool primaryOnly) {
            return std::any_of(_fingers.begin(), _fingers.end(), [primaryOnly](const Finger& finger) {
                return finger.counted && (!primaryOnly || finger.primary) && !IsOver(finger.touch.phase);
            });
        };
        Finger finger;
        finger.touch = Touch{event.id, event.position, {0.0f, 0.0f}, TouchPhase::Began};
        // Decided once, at landing. With multi-touch off and finger 1 down, finger 2 is stored
        // uncounted and stays so after finger 1 lifts.
        finger.counted = _multiTouchEnabled || !anyDown(false);
        // A finger already down is never promoted: if primary finger 1 lifts while 2 stays, the
        // next finger to land becomes primary.
        finger.primary = finger.counted && !anyDown(true);
        if (finger.primary) {
            // Another finger already pressed or released the primary pointer in this frame.
            if (_primaryTouchDown || _primaryTouchUp) return false;
            // Nothing has been stored before this point, so an event that had to wait is evaluated
            // afresh next frame.
            _primaryTouchDown = true;
            _mousePosition = event.position;
        }
        _fingers.push_back(finger);
        return true;
    }

    Finger* finger = FindDown(event.id);
    if (!finger) {
        Log::Warning("input", std::string(PointerEventName(event.type)) + " for " + fingerText +
                                  ", which is not down; ignored");
        return true;
    }
    Touch& touch = finger->touch;
    if (event.type == PointerEventType::TouchMoved) {
        // A finger that landed in this frame keeps Began and no delta: it has no last frame.
        if (event.position != touch.position && touch.phase != TouchPhase::Began) {
            // Summed, since several moves can arrive in one frame: x going from 10 to 13 to 18
            // gives a delta of 8.
            touch.deltaPosition += event.position - touch.position;
            touch.phase = TouchPhase::Moved;
        }
        touch.position = event.position;
        if (finger->primary) _mousePosition = event.position;
        return true;
    }
    // Ended or canceled: a finger that landed in this frame lifts in the next.
    if (touch.phase == TouchPhase::Began) return false;
    // The lift may carry a new position, so its last stretch is added to this frame's delta.
    touch.deltaPosition += event.position - touch.position;
    touch.position = event.position;
    touch.phase = event.type == PointerEventType::TouchEnded ? TouchPhase::Ended : TouchPhase::Canceled;
    if (finger->primary) {
        _primaryTouchUp = true;
        _mousePosition = event.position;
    }
    return true;
}

void InputSystem::RebuildTouches() {
    _touches.clear();
    if (_withheld) return;
    for (const Finger& finger : _fingers) {
        if (finger.counted) _touches.push_back(finger.touch);
    }
}

}  // namespace engine
