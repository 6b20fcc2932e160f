/*
 * Maps one SDL event at a time to a fresh result holding pointer events, a pause change, a quit or
 * a resize. What carries over between calls is the window and frame buffer sizes, the two flags
 * behind Paused() and the map of fingers now down. The sizes start at 1 x 1, so SetSizes has to
 * run before the first pointer event and again after a result with `resized`, or positions come
 * out in the wrong scale.
 */
#include "engine/platform/EventTranslator.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <set>

namespace engine {

// Sizes are held at 1 or more, because FromWindow divides by the window's and a window may report
// 0.
void EventTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    _windowWidth = std::max(1, windowWidth);
    _windowHeight = std::max(1, windowHeight);
    _drawableWidth = std::max(1, drawableWidth);
    _drawableHeight = std::max(1, drawableHeight);
}

// With a 400 x 866 window on an 800 x 1732 frame buffer, the point (100, 200) becomes (200, 1732 -
// 400) = (200, 1332).
Vector2 EventTranslator::FromWindow(int x, int y) const {
    const float sx = float(_drawableWidth) / float(_windowWidth);
    const float sy = float(_drawableHeight) / float(_windowHeight);
    return {float(x) * sx, float(_drawableHeight) - float(y) * sy};
}

// SDL gives touches as fractions of the window, 0 to 1, so only the frame buffer's size matters
// here.
Vector2 EventTranslator::FromTouch(float x, float y) const {
    return {x * float(_drawableWidth), float(_drawableHeight) - y * float(_drawableHeight)};
}

// A finger already in the map keeps its number. With 0, 1 and 2 down, lifting 1 frees it, and the
// next new finger gets 1 while the others stay as they are.
int EventTranslator::FingerFor(std::int64_t sdlFinger) {
    auto found = _fingers.find(sdlFinger);
    if (found != _fingers.end()) return found->second;
    std::set<int> used;
    for (const auto& [id, small] : _fingers) used.insert(small);
    int next = 0;
    while (used.count(next)) ++next;
    _fingers.emplace(sdlFinger, next);
    return next;
}

// Reports only a real change of the combined state: minimising a window that has already lost the
// focus leaves `paused` empty.
void EventTranslator::PauseChange(bool wasPaused, PlatformEventResult& result) const {
    if (Paused() != wasPaused) result.paused = Paused();
}

PlatformEventResult EventTranslator::Translate(const SDL_Event& event) {
    PlatformEventResult result;
    // Taken before the switch changes the flags, since PauseChange compares against it.
    const bool wasPaused = Paused();
    switch (event.type) {
        case SDL_QUIT:
            result.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            _minimised = true;
            PauseChange(wasPaused, result);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            _minimised = false;
            PauseChange(wasPaused, result);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    _minimised = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    _minimised = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    _focused = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _focused = true;
                    break;
                // One resize can raise both events; the result only flags it, and the caller reads
                // the sizes afresh.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    result.resized = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    result.quit = true;
                    break;
                default:
                    break;
            }
            PauseChange(wasPaused, result);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            int button = -1;
            if (event.button.button == SDL_BUTTON_LEFT) button = 0;
            if (event.button.button == SDL_BUTTON_RIGHT) button = 1;
            if (event.button.button == SDL_BUTTON_MIDDLE) button = 2;
            // Other buttons, such as the side ones, give no pointer event.
            if (button < 0) break;
            const Vector2 at = FromWindow(event.button.x, event.button.y);
            result.pointer.push_back(event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::MouseDown(at, button)
                                                                       : PointerEvent::MouseUp(at, button));
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            result.pointer.push_back(PointerEvent::MouseMove(FromWindow(event.motion.x, event.motion.y)));
            break;
        case SDL_FINGERDOWN: {
            const int id = FingerFor(event.tfinger.fingerId);
            result.pointer.push_back(
                PointerEvent::TouchBegan(id, FromTouch(event.tfinger.x, event.tfinger.y)));
            break;
        }
        case SDL_FINGERMOTION: {
            auto found = _fingers.find(event.tfinger.fingerId);
            if (found == _fingers.end()) break;  // a finger that landed before we looked
            result.pointer.push_back(
                PointerEvent::TouchMoved(found->second, FromTouch(event.tfinger.x, event.tfinger.y)));
            break;
        }
        case SDL_FINGERUP: {
            auto found = _fingers.find(event.tfinger.fingerId);
            if (found == _fingers.end()) break;
            result.pointer.push_back(
                PointerEvent::TouchEnded(found->second, FromTouch(event.tfinger.x, event.tfinger.y)));
            // Erased last, because the event above still reads the number through `found`.
            _fingers.erase(found);
            break;
        }
        default:
            break;
    }
    return result;
}

}  // namespace engine
