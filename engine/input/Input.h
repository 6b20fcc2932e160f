#pragma once

#include <filesystem>

#include "engine/core/Math.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/Touch.h"

namespace engine {

// The pointer as the game reads it: the primary pointer (left mouse button or the first
// touch), the touches, and the way in for injected input. Everything reads the running
// engine's InputSystem, which is made on first use; see InputSystem for the rules.
class Input {
public:
    // True in the one frame the button went down / while it is held / in the one frame it came
    // up. Button 0 is the primary pointer.
    static bool GetMouseButtonDown(int button) { return InputSystem::Get().GetMouseButtonDown(button); }
    static bool GetMouseButton(int button) { return InputSystem::Get().GetMouseButton(button); }
    static bool GetMouseButtonUp(int button) { return InputSystem::Get().GetMouseButtonUp(button); }
    // Pixels from the screen's lower left corner, y up.
    static Vector2 MousePosition() { return InputSystem::Get().MousePosition(); }

    static int TouchCount() { return InputSystem::Get().TouchCount(); }
    static Touch GetTouch(int index) { return InputSystem::Get().GetTouch(index); }
    static bool MultiTouchEnabled() { return InputSystem::Get().MultiTouchEnabled(); }
    static void SetMultiTouchEnabled(bool enabled) { InputSystem::Get().SetMultiTouchEnabled(enabled); }

    // Queues an event for the start of the next frame (the platform, tests, the autoplay).
    static void Push(const PointerEvent& event) { InputSystem::Get().Push(event); }

    // --record FILE / --replay FILE.
    static void StartRecording(const std::filesystem::path& file) { InputSystem::Get().StartRecording(file); }
    static void StopRecording() { InputSystem::Get().StopRecording(); }
    static void StartReplay(const std::filesystem::path& file) { InputSystem::Get().StartReplay(file); }
    static bool IsReplaying() { return InputSystem::Get().IsReplaying(); }
};

}  // namespace engine
