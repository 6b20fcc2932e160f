// Recording the applied input and playing it back into a fresh engine.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Input;
using engine::PointerEvent;

// Writes the whole pointer state seen by each Update, touches included.
class StateProbe : public engine::Component {
public:
    // One entry per Update, oldest first, so comparing two sessions with a single vector equality
    // covers the number of frames as well as what each one saw.
    std::vector<std::string> frames;

protected:
    // Each button gives three digits in the order down, held, up. Positions go through the
    // stream's default six significant digits, so 1e-3f is written as 0.001 and differences beyond
    // the sixth digit don't show.
    void Update() override {
        std::ostringstream line;
        for (int button = 0; button < 3; ++button) {
            line << Input::GetMouseButtonDown(button) << Input::GetMouseButton(button)
                 << Input::GetMouseButtonUp(button) << ' ';
        }
        line << Input::MousePosition().x << ',' << Input::MousePosition().y;
        // Touches are written in index order, so a replay has to bring back their order too, not
        // just the same set of fingers.
        for (int i = 0; i < Input::TouchCount(); ++i) {
            const engine::Touch touch = Input::GetTouch(i);
            line << " [" << touch.fingerId << ' ' << static_cast<int>(touch.phase) << ' ' << touch.position.x
                 << ',' << touch.position.y << ' ' << touch.deltaPosition.x << ',' << touch.deltaPosition.y
                 << ']';
        }
        frames.push_back(line.str());
    }
};

// A file that can't be opened reads as an empty string, so a comparison with the expected text
// fails instead of throwing.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ReplayTest : public test::EngineTest {
protected:
    // The base teardown comes first, so the files are still there for whatever it does. Removing a
    // path that doesn't exist is no error, so names that were handed out but never written can
    // stay in the list.
    void TearDown() override {
        EngineTest::TearDown();
        for (const auto& file : _files) std::filesystem::remove(file);
    }

    // The probe belongs to the engine running at the time, so a test that calls StartEngine has to
    // make another one afterwards.
    StateProbe* MakeProbe() { return engine::GameObject::Create("probe")->AddComponent<StateProbe>(); }

    // A file of this test's own: CTest runs tests side by side, and other builds may run theirs.
    std::filesystem::path TempFile(const std::string& name) {
        // The process id keeps parallel runs apart; within one process only the name does, so each
        // test must pick a different one.
        auto file = std::filesystem::path(::testing::TempDir()) /
                    ("motel-input-" + std::to_string(getpid()) + "-" + name);
        // Noted before anything is written, so a test that fails halfway still has its file
        // removed.
        _files.push_back(file);
        return file;
    }

private:
    std::vector<std::filesystem::path> _files;
};

// The live session is kept twice: as the recording on disk and as the probe's lines. The second
// engine gets only the file. No bot is made there, so the button 1 press and release must come out
// of the recording.
TEST_F(ReplayTest, AReplayedSessionRepeatsEveryFrameInAFreshEngine) {
    const auto file = TempFile("session.txt");
    StateProbe* probe = MakeProbe();
    // A bot that pushes from its Update, as the autoplay does, on top of the scripted input.
    auto* bot = engine::GameObject::Create("bot")->AddComponent<test::Recorder>(journal, "bot");
    // The script covers the first seven frames, so these pushes at the bot's updates 9 and 12 land
    // after it has run out, with frames in between where the button is simply held.
    bot->onUpdate = [](test::Recorder& self) {
        if (self.updates == 9) Input::Push(PointerEvent::MouseDown({1.25f, 2.5f}, 1));
        if (self.updates == 12) Input::Push(PointerEvent::MouseUp({1.25f, 2.5f}, 1));
    };
    Input::StartRecording(file);
    // Entry i is pushed just before frame i runs. The cases are a press and release within one
    // frame, an idle frame, two overlapping touches, a cancelled touch, and fractions that must
    // survive being written as text.
    const std::vector<std::vector<PointerEvent>> script = {
        {PointerEvent::MouseDown({100.1f, 200.2f}), PointerEvent::MouseUp({100.1f, 200.2f})},
        {},
        {PointerEvent::TouchBegan(3, {540.0f, 960.0f})},
        {PointerEvent::TouchMoved(3, {541.5f, 970.25f}), PointerEvent::TouchBegan(8, {10.0f, 10.0f})},
        {PointerEvent::TouchMoved(8, {12.0f, 9.0f})},
        {PointerEvent::TouchEnded(3, {541.5f, 980.0f})},
        {PointerEvent::TouchCanceled(8, {12.0f, 9.0f}), PointerEvent::MouseMove({0.1f, 1e-3f})},
    };
    constexpr int kFrames = 16;
    for (int frame = 0; frame < kFrames; ++frame) {
        if (frame < static_cast<int>(script.size())) {
            for (const PointerEvent& event : script[static_cast<std::size_t>(frame)]) Input::Push(event);
        }
        RunFrames(1);
    }
    Input::StopRecording();
    // Copied before StartEngine below replaces the engine this probe lives in.
    const std::vector<std::string> recorded = probe->frames;

    StartEngine({});
    StateProbe* replayed = MakeProbe();
    // Started before the first frame runs, so frame 1 of the file meets frame 1 of the new probe.
    Input::StartReplay(file);
    RunFrames(kFrames);
    EXPECT_EQ(replayed->frames, recorded);
    // Nobody stops the replay: it ends by itself once the recorded events are used up.
    EXPECT_FALSE(Input::IsReplaying());
}

TEST_F(ReplayTest, OtherInputIsDroppedWhileAReplayRuns) {
    const auto file = TempFile("dropped.txt");
    {
        // The inner scope closes the stream, so the text is on disk before StartReplay opens the
        // file.
        std::ofstream out(file);
        out << "motel-input 1\nscreen 1080 1920\n3 mouse-down 0 5 5\n";
    }
    Input::StartReplay(file);
    // Dropped, not queued: if it were kept, button 0 would be held during the two empty frames
    // that follow.
    Input::Push(PointerEvent::MouseDown({9, 9}));
    RunFrames(2);
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The third frame applies the recorded press, at 5,5 and not at the 9,9 pushed earlier. As it
    // is the last event, the replay is over within the same frame.
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), engine::Vector2(5, 5));
    EXPECT_FALSE(Input::IsReplaying());
    // Once the recording is spent, live input counts again.
    Input::Push(PointerEvent::MouseUp({7, 7}));
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(ReplayTest, TheRecordingListsAppliedEventsByFrameFromTheStartOfRecording) {
    const auto file = TempFile("format.txt");
    // Frames run before the recording starts must not count: numbered from the engine's start, the
    // press would be on frame 4 instead of 1.
    RunFrames(3);
    Input::StartRecording(file);
    // Both are pushed before the same frame, yet the file lists the release on frame 2. A press
    // and release of one button are applied a frame apart, and the recording holds the frame of
    // applying, not of pushing.
    Input::Push(PointerEvent::MouseDown({10.5f, 20.0f}));
    Input::Push(PointerEvent::MouseUp({10.5f, 20.0f}));
    RunFrames(2);
    Input::Push(PointerEvent::TouchBegan(2, {0.1f, 1919.0f}));
    RunFrames(1);
    Input::StopRecording();
    // Numbers are written short: 20.0f as 20 and 0.1f as 0.1, without the digits of the nearest
    // float.
    EXPECT_EQ(ReadAll(file),
              "motel-input 1\n"
              "screen 1080 1920\n"
              "1 mouse-down 0 10.5 20\n"
              "2 mouse-up 0 10.5 20\n"
              "3 touch-began 2 0.1 1919\n");
}

TEST_F(ReplayTest, ARecordingThatCannotBeWrittenNamesTheFile) {
    // TempFile only hands out a path and creates nothing, so the parent folder is missing and
    // opening the file must fail.
    const auto file = TempFile("no-such-folder") / "run.txt";
    try {
        Input::StartRecording(file);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
}

// The name doubles as the test's suffix, so it has to be unique and made of letters, digits and
// underscores. The line counts from 1, and the message is a fragment to be found somewhere in the
// error text.
struct BadFile {
    const char* name;
    const char* text;
    int line;
    const char* message;
};

// GoogleTest finds this by argument lookup and prints the name of a failing case; without it the
// struct would be shown as raw bytes.
void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.name;
}

class MalformedReplayTest : public ReplayTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(MalformedReplayTest, TheErrorNamesFileAndLine) {
    const BadFile& bad = GetParam();
    const auto file = TempFile(std::string(bad.name) + ".txt");
    {
        // Binary mode keeps the "\r\n" of the missing_value case as written, also where text mode
        // would translate line ends.
        std::ofstream out(file, std::ios::binary);
        out << bad.text;
    }
    try {
        Input::StartReplay(file);
        FAIL() << "accepted";
    } catch (const engine::InputRecordingError& error) {
        EXPECT_EQ(error.File(), file.string());
        EXPECT_EQ(error.Line(), bad.line);
        const std::string what = error.what();
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with "file:line: ".
        EXPECT_EQ(what.rfind(file.string() + ":" + std::to_string(bad.line) + ": ", 0), 0u) << what;
        EXPECT_NE(what.find(bad.message), std::string::npos) << what;
    }
    // A refused file must not leave a replay half started, or live input would go on being
    // dropped.
    EXPECT_FALSE(Input::IsReplaying());
}

constexpr const char* kHead = "motel-input 1\nscreen 1080 1920\n";

INSTANTIATE_TEST_SUITE_P(
    Input, MalformedReplayTest,
    ::testing::Values(
        BadFile{"empty", "", 1, "empty file"},
        BadFile{"not_a_recording", "frames 1\n", 1, "not an input recording"},
        BadFile{"newer_version", "# made tomorrow\nmotel-input 2\n", 2, "format version 2"},
        BadFile{"no_screen", "motel-input 1\n1 mouse-down 0 1 1\n", 2, "screen"},
        BadFile{"screen_too_large", "motel-input 1\nscreen 1080 20000\n", 2, "from 1 to 16384"},
        BadFile{"unknown_event", "motel-input 1\nscreen 1080 1920\n\n# taps\n4 mouse-dwn 0 1 1\n", 5,
                "unknown event 'mouse-dwn'"},
        BadFile{"missing_value", "motel-input 1\r\nscreen 1080 1920\r\n1 touch-began 3 1\r\n", 3,
                "takes an id, x and y"},
        BadFile{"frame_going_back", "motel-input 1\nscreen 1080 1920\n5 mouse-down 0 1 1\n4 mouse-up 0 1 1\n",
                4, "frame 4 comes after frame 5"},
        BadFile{"frame_zero", "motel-input 1\nscreen 1080 1920\n0 mouse-move 1 1\n", 3, "frame '0'"},
        BadFile{"bad_number", "motel-input 1\nscreen 1080 1920\n2 mouse-move 1 nan\n", 3, "y 'nan'"},
        BadFile{"bad_button", "motel-input 1\nscreen 1080 1920\n2 mouse-up 7 1 1\n", 3, "mouse button 7"},
        BadFile{"escape_codes", "motel-input 1\nscreen 1080 1920\n2 \x1b[2J\x1b[31mmouse-up 0 1 1\n", 3,
                "unknown event '\\x1b[2J\\x1b[31mmouse-up'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplayTest, AMissingReplayFileIsNamed) {
    const auto file = TempFile("never-written.txt");
    try {
        Input::StartReplay(file);
        FAIL() << "accepted";
    } catch (const engine::InputRecordingError& error) {
        // Compared whole: with no file there is no line to name, so the path is followed directly
        // by the reason.
        EXPECT_EQ(std::string(error.what()), file.string() + ": cannot open the input recording");
    }
}

}  // namespace
