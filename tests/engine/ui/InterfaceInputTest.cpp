// The interface fed by the player's input, as the program connects it: a finger or the mouse
// pushed into the input queue reaches the button under it.

#include "engine/ui/InterfaceInput.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputReplayer.h"
#include "engine/input/InputSystem.h"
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
    EXPECT_TRUE(engine::EventSystem::Get().IsPointerOverGameObject());
    Input::Push(PointerEvent::MouseUp({700, 160}));
    RunFrames(1);
    EXPECT_EQ(settings, 1);

    Input::Push(PointerEvent::MouseDown({50, 1000}));
    RunFrames(1);
    EXPECT_FALSE(engine::EventSystem::Get().IsPointerOverGameObject()) << "a tap on the world is the game's";
    Input::Push(PointerEvent::MouseUp({50, 1000}));
    RunFrames(1);
    EXPECT_EQ(start + settings, 2);
}

// A session recorded in a 1280 x 720 window and replayed on a screen of the size its recording
// names (as a headless replay plays it) taps the same button. The program asks to record
// before its window opens; the recording must name the window's size, not the screen's size
// before it. The button sits in the top right corner, where the two sizes put it apart.
TEST_F(InterfaceInputTest, ATapRecordedInAWindowReplaysOntoTheSameButton) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("motel-interface-replay-" + std::to_string(::getpid()) + ".txt");
    struct Corner {
        int clicks = 0;
        int others = 0;
    };
    const auto build = [this](Corner& corner) {
        engine::Canvas* canvas = MakeCanvas(engine::Screen::Width(), engine::Screen::Height());
        engine::Button* close = MakeButton("Close", canvas, 0, 0, 200, 100, &corner.clicks);
        auto* rect = close->GetGameObject()->GetComponent<engine::RectTransform>();
        rect->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
        rect->SetPivot({1.0f, 1.0f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
        MakeButton("Elsewhere", canvas, 0, 0, 400, 300, &corner.others);
        engine::ConnectInterfaceToInput(*engine);
    };

    Input::StartRecording(file);
    engine::Screen::SetSize(1280, 720);  // the window opens
    Corner recorded;
    build(recorded);
    RunFrames(1);
    Input::Push(PointerEvent::MouseDown({1180, 670}));
    RunFrames(1);
    Input::Push(PointerEvent::MouseUp({1180, 670}));
    RunFrames(2);
    Input::StopRecording();
    ASSERT_EQ(recorded.clicks, 1);

    StartEngine({});
    engine::Screen::Reset();
    engine::InputReplayer replay = engine::InputReplayer::Load(file);
    EXPECT_EQ(replay.ScreenWidth(), 1280);
    EXPECT_EQ(replay.ScreenHeight(), 720);
    engine::Screen::SetSize(replay.ScreenWidth(), replay.ScreenHeight());
    Corner replayed;
    build(replayed);
    engine::InputSystem::Get().StartReplay(std::move(replay));
    RunFrames(5);
    EXPECT_EQ(replayed.clicks, 1);
    EXPECT_EQ(replayed.others, 0);
    std::filesystem::remove(file);
}

}  // namespace
