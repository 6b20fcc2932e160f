/*
 * Feeds hand-built SDL events to a translator and checks the engine-side result: pointer events in
 * frame buffer pixels, a pause notice, and flags for quitting and resizing. Small builders fill
 * the union member that belongs to the event type, and the fixture supplies the window and frame
 * buffer sizes before each test because positions are scaled by them. The translator remembers
 * which fingers are down and whether the game is in the background. In the finger and window tests
 * the order of the Translate calls is therefore part of what is checked.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <optional>
#include <vector>

#include "engine/platform/EventTranslator.h"

namespace {

using engine::PointerEvent;
using engine::Vector2;

// SDL_Event is a union, so the type must be a mouse button one for the button fields to mean
// anything. A which of SDL_TOUCH_MOUSEID marks a click synthesised from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class EventTranslatorTest : public ::testing::Test {
protected:
    // Window points are doubled and y is flipped: (10, 20) becomes x = 20 and y = 600 - 40 = 560.
    void SetUp() override { events.SetSizes(400, 300, 800, 600); }  // a 2x high-density window
    engine::EventTranslator events;
};

TEST_F(EventTranslatorTest, MouseBecomesFrameBufferPixelsFromTheLowerLeft) {
    struct Case {
        SDL_Event event;
        std::optional<PointerEvent> expected;
    };
    // The engine counts left, right, middle as 0, 1, 2, while SDL has middle before right, so the
    // number cannot simply be shifted by one. A nullopt means the event must yield no pointer
    // event.
    const std::vector<Case> cases = {
        {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), PointerEvent::MouseDown({20, 560}, 0)},
        {MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 0, 0), PointerEvent::MouseUp({0, 600}, 0)},
        {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 400, 300), PointerEvent::MouseDown({800, 0}, 1)},
        {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 1), PointerEvent::MouseDown({2, 598}, 2)},
        {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1), std::nullopt},
        {Motion(100, 150), PointerEvent::MouseMove({200, 300})},
        // What SDL makes up from a touch: the touch itself arrives as well.
        {MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20, SDL_TOUCH_MOUSEID), std::nullopt},
        {Motion(100, 150, SDL_TOUCH_MOUSEID), std::nullopt},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto result = events.Translate(cases[i].event);
        if (!cases[i].expected) {
            EXPECT_TRUE(result.pointer.empty()) << "case " << i;
        } else {
            // Must be an ASSERT: reading element 0 of an empty vector below would be undefined
            // behaviour.
            ASSERT_EQ(result.pointer.size(), 1u) << "case " << i;
            EXPECT_EQ(result.pointer[0], *cases[i].expected)
                << "case " << i << ": " << engine::ToString(result.pointer[0]);
        }
    }
}

TEST_F(EventTranslatorTest, FingersGetTheLowestFreeSmallIdForTheirWholeTouch) {
    // One id needs more than 32 bits and one is negative, so a translator that narrowed the ids or
    // used them as indices would show up.
    const SDL_FingerID a = 0x7fff000012345678, b = 99, c = -5;
    // SDL gives finger positions as fractions of the window from the upper left: 0.5 * 800 = 400
    // and (1 - 0.25) * 600 = 450.
    EXPECT_EQ(events.Translate(Finger(SDL_FINGERDOWN, a, 0.5f, 0.25f)).pointer.at(0),
              PointerEvent::TouchBegan(0, {400, 450}));
    EXPECT_EQ(events.Translate(Finger(SDL_FINGERDOWN, b, 0.0f, 1.0f)).pointer.at(0),
              PointerEvent::TouchBegan(1, {0, 0}));
    EXPECT_EQ(events.Translate(Finger(SDL_FINGERMOTION, a, 1.0f, 0.0f)).pointer.at(0),
              PointerEvent::TouchMoved(0, {800, 600}));
    EXPECT_EQ(events.Translate(Finger(SDL_FINGERUP, a, 1.0f, 0.0f)).pointer.at(0),
              PointerEvent::TouchEnded(0, {800, 600}));
    // 0 is free again; 1 is still down.
    EXPECT_EQ(events.Translate(Finger(SDL_FINGERDOWN, c, 0.5f, 0.5f)).pointer.at(0).id, 0);
    EXPECT_EQ(events.Translate(Finger(SDL_FINGERMOTION, b, 0.5f, 0.5f)).pointer.at(0).id, 1);
    EXPECT_EQ(events.FingersDown(), 2);
    // A finger never seen going down (it landed before the window looked) is left out.
    EXPECT_TRUE(events.Translate(Finger(SDL_FINGERMOTION, 1234, 0.5f, 0.5f)).pointer.empty());
    EXPECT_TRUE(events.Translate(Finger(SDL_FINGERUP, 1234, 0.5f, 0.5f)).pointer.empty());
}

TEST_F(EventTranslatorTest, BackgroundWhileMinimisedOrOutOfFocus) {
    struct Step {
        Uint8 window;
        std::optional<bool> paused;  // the notice, only when the state changes
    };
    // Lost focus and minimising are separate reasons to pause. After both, RESTORED removes just
    // one, so the game stays paused until FOCUS_GAINED; a second FOCUS_GAINED changes nothing and
    // gives no notice.
    const std::vector<Step> steps = {
        {SDL_WINDOWEVENT_FOCUS_LOST, true},
        {SDL_WINDOWEVENT_MINIMIZED, std::nullopt},
        {SDL_WINDOWEVENT_RESTORED, std::nullopt},
        {SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {SDL_WINDOWEVENT_FOCUS_GAINED, std::nullopt},
        {SDL_WINDOWEVENT_MINIMIZED, true},
        {SDL_WINDOWEVENT_RESTORED, false},
        {SDL_WINDOWEVENT_MOVED, std::nullopt},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // The optionals are compared whole, so "no notice" (nullopt) and "resumed" (false) count
        // as different results.
        EXPECT_EQ(events.Translate(Window(steps[i].window)).paused, steps[i].paused) << "step " << i;
    }
}

TEST_F(EventTranslatorTest, ClosingAndResizing) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(events.Translate(quit).quit);
    EXPECT_TRUE(events.Translate(Window(SDL_WINDOWEVENT_CLOSE)).quit);
    EXPECT_TRUE(events.Translate(Window(SDL_WINDOWEVENT_SIZE_CHANGED)).resized);
    EXPECT_FALSE(events.Translate(Window(SDL_WINDOWEVENT_MOVED)).resized);
}

}  // namespace
