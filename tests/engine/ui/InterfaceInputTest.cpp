// The interface fed by the player's input, as the program connects it: a finger or the mouse
// pushed into the input queue reaches the button under it.

#include "engine/ui/InterfaceInput.h"

#include "engine/input/Input.h"
#include "tests/engine/ui/UiTest.h"

namespace {

using engine::Input;
using engine::PointerEvent;

class InterfaceInputTest : public test::UiTest {};

TEST_F(InterfaceInputTest, APushedTapClicksTheButtonUnderItAndOnlyThatOne) {
    engine::Canvas* canvas = MakeCanvas();
    int start = 0, settings = 0;
    MakeButton("Start", canvas, 100, 100, 300, 120, &start);
    MakeButton("Settings", canvas, 600, 100, 300, 120, &settings);
    engine::ConnectInterfaceToInput(*engine);
    engine::ConnectInterfaceToInput(*engine);  // once is enough; twice changes nothing
    RunFrames(1);

    Input::Push(PointerEvent::TouchBegan(0, {200, 150}));
    Input::Push(PointerEvent::TouchEnded(0, {200, 150}));
    RunFrames(3);
    EXPECT_EQ(start, 1) << "a tap inside one frame still clicks, once";
    EXPECT_EQ(settings, 0);

    Input::Push(PointerEvent::MouseDown({700, 160}));
    RunFrames(1);
    EXPECT_TRUE(engine::EventSystem::Current().IsPointerOverGameObject());
    Input::Push(PointerEvent::MouseUp({700, 160}));
    RunFrames(1);
    EXPECT_EQ(settings, 1);

    Input::Push(PointerEvent::MouseDown({50, 1000}));
    RunFrames(1);
    EXPECT_FALSE(engine::EventSystem::Current().IsPointerOverGameObject())
        << "a tap on the world is the game's";
    Input::Push(PointerEvent::MouseUp({50, 1000}));
    RunFrames(1);
    EXPECT_EQ(start + settings, 2);
}

}  // namespace
