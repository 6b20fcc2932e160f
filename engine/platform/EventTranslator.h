#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/input/PointerEvent.h"

union SDL_Event;

namespace engine {

// What one SDL event means to the game.
struct PlatformEventResult {
    std::vector<PointerEvent> pointer;  // for Input::Push, in order
    std::optional<bool> paused;         // the application went to the background / came back
    bool quit = false;                  // the window was closed
    bool resized = false;               // the frame buffer may have a new size
};

// Turns SDL's window, mouse and touch events into the engine's terms. Positions become frame
// buffer pixels from the lower left, y up (SDL counts window points from the top left); SDL's
// 64-bit finger ids become small numbers (the lowest free one), given back when the finger
// lifts; mouse events SDL makes up from touches are dropped, since the touch itself arrives.
// The game is in the background while the window is minimised or has lost the focus.
class EventTranslator {
public:
    // The window's size in points and its frame buffer's in pixels.
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    PlatformEventResult Translate(const SDL_Event& event);

    bool Paused() const { return _minimised || !_focused; }
    int FingersDown() const { return static_cast<int>(_fingers.size()); }

private:
    Vector2 FromWindow(int x, int y) const;
    Vector2 FromTouch(float x, float y) const;
    int FingerFor(std::int64_t sdlFinger);
    void PauseChange(bool wasPaused, PlatformEventResult& result) const;

    int _windowWidth = 1, _windowHeight = 1;
    int _drawableWidth = 1, _drawableHeight = 1;
    bool _minimised = false;
    bool _focused = true;
    std::map<std::int64_t, int> _fingers;
};

}  // namespace engine
