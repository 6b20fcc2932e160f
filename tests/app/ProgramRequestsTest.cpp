// What the program does with requests it cannot carry out as asked: a run too long to count, a
// replay that is not a file of its own, a picture that cannot be written. And what it leaves
// behind: a recording that names the window it was made in, no save folders of killed runs.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/InputReplayer.h"
#include "tests/support/Program.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using test::Contains;
using test::ProgramRun;
using test::RunProgram;

class ProgramRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = test::TestTempPath("motel-requests");
        fs::remove_all(root);
        fs::create_directories(root);
        data = root / "data";
        // Pictures are drawn off screen, display or not.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Mesa's software driver keeps a few hundred bytes at exit, outside our code, which the
        // leak checker of the sanitizer build would count in the programs these tests run (as for
        // the screenshot program test); the GL unit tests check our own leaks.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    }
    void TearDown() override { fs::remove_all(root); }

    std::string DataDir() const { return " --data-dir '" + data.string() + "'"; }

    fs::path root;
    fs::path data;
};

TEST_F(ProgramRequestsTest, ARunTooLongForTheFrameCounterIsRefused) {
    for (const char* limit : {"--seconds 1e300", "--seconds 2e9", "--frames 100000000000"}) {
        SCOPED_TRACE(limit);
        const ProgramRun run = RunProgram(std::string("--headless ") + limit + DataDir());
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_TRUE(Contains(run.output, "takes at most")) << run.output;
        EXPECT_TRUE(Contains(run.output, "about 31 years")) << run.output;
        EXPECT_FALSE(fs::exists(data)) << "nothing ran";
    }
}

TEST_F(ProgramRequestsTest, AReplayMustBeARegularFileOfBoundedSize) {
    const fs::path fifo = root / "input.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path huge = root / "huge.input";
    { std::ofstream(huge) << "motel-input 1\nscreen 1080 1920\n"; }
    fs::resize_file(huge, engine::InputReplayer::kMaxFileBytes + 1);  // sparse: no disk used
    struct Case {
        fs::path file;
        const char* said;
    };
    const Case cases[] = {
        {fifo, "an input recording must be a regular file"},
        {"/dev/zero", "an input recording must be a regular file"},
        {root, "an input recording must be a regular file"},
        {huge, "an input recording may be at most 64 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        const ProgramRun run =
            RunProgram("--headless --frames 5 --replay '" + c.file.string() + "'" + DataDir());
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_TRUE(Contains(run.output, c.file.string() + ": " + c.said)) << run.output;
    }
}

TEST_F(ProgramRequestsTest, APictureThatCannotBeWrittenIsAnErrorNamingTheFile) {
    for (const char* file : {"/dev/full", "/proc/no-such-place/shot.png"}) {
        SCOPED_TRACE(file);
        const ProgramRun run = RunProgram(std::string("--screenshot '") + file + "' --frames 2" + DataDir());
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_TRUE(Contains(run.output, std::string("cannot write the picture ") + file)) << run.output;
        EXPECT_FALSE(Contains(run.output, "wrote")) << run.output;
    }
}

TEST_F(ProgramRequestsTest, ARecordingNamesTheWindowItWasMadeIn) {
    struct Case {
        const char* window;
        const char* screen;
    };
    for (const Case& c : {Case{"", "screen 1280 720\n"}, Case{"--phone", "screen 400 866\n"}}) {
        SCOPED_TRACE(c.window);
        const fs::path record = root / "session.input";
        const ProgramRun run = RunProgram("--screenshot '" + (root / "shot.png").string() + "' --frames 3 " +
                                          c.window + " --record '" + record.string() + "'" + DataDir());
        ASSERT_EQ(run.status, 0) << run.output;
        std::ifstream in(record);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), std::string("motel-input 1\n") + c.screen);
        // Played back headless, or in a window of the same kind, it plays on the same screen.
        for (const std::string& replay :
             {std::string("--headless"),
              "--screenshot '" + (root / "again.png").string() + "' " + c.window}) {
            SCOPED_TRACE(replay);
            const ProgramRun again =
                RunProgram(replay + " --frames 3 --replay '" + record.string() + "'" + DataDir());
            EXPECT_EQ(again.status, 0) << again.output;
            EXPECT_FALSE(Contains(again.output, "was recorded on a")) << again.output;
        }
    }
}

// --fast-forward leaves the frames before the picture's undrawn: the same picture, far sooner.
// A walk makes sure there is something that moves in it.
TEST_F(ProgramRequestsTest, AFastForwardedPictureIsTheOneEveryFrameDrawnGives) {
    const fs::path walk = root / "walk.input";
    std::ofstream(walk) << "motel-input 1\nscreen 1280 720\n"
                           "5 mouse-down 0 640 360\n6 mouse-move 640 500\n80 mouse-up 0 640 500\n";
    struct Case {
        const char* what;
        const char* how;
    };
    const Case cases[] = {{"every frame drawn", ""}, {"only the last", " --fast-forward"}};
    std::string pictures[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].what);
        const fs::path shot = root / ("walk-" + std::to_string(i) + ".png");
        const ProgramRun run = RunProgram(
            "--screenshot '" + shot.string() + "' --seconds 1.5 --skip-start --replay '" + walk.string() +
            "' --data-dir '" + (root / std::to_string(i)).string() + "'" + cases[i].how);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(Contains(run.output, "(1280 x 720) after 90 frames")) << run.output;
        pictures[i] = test::ReadText(shot);
    }
    ASSERT_FALSE(pictures[0].empty());
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the fast-forwarded picture differs";
}

// --skip-start: the picture shows the stage in play, and a later one the stage moved on.
TEST_F(ProgramRequestsTest, PicturesPastTheStartPanelShowTheStageRunning) {
    const fs::path walk = root / "walk.input";
    std::ofstream(walk) << "motel-input 1\nscreen 1280 720\n"
                           "200 mouse-down 0 640 360\n201 mouse-move 384 360\n320 mouse-up 0 384 360\n";
    struct Case {
        std::string name;
        std::string how;
    };
    const Case cases[] = {
        {"start panel", "--seconds 3"},
        {"skipped", "--seconds 3 --skip-start"},
        {"skipped, later", "--seconds 6 --skip-start"},
        {"skipped, later, walked", "--seconds 6 --skip-start --replay '" + walk.string() + "'"},
    };
    std::vector<std::string> pictures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path shot = root / (c.name + ".png");
        const ProgramRun run = RunProgram("--screenshot '" + shot.string() + "' --fast-forward " + c.how +
                                          " --data-dir '" + (root / c.name).string() + "'");
        ASSERT_EQ(run.status, 0) << run.output;
        pictures.push_back(test::ReadText(shot));
        ASSERT_FALSE(pictures.back().empty());
    }
    for (std::size_t i = 1; i < pictures.size(); ++i) {
        EXPECT_FALSE(pictures[i] == pictures[i - 1]) << cases[i].name << " looks as " << cases[i - 1].name;
    }
}

// The bot's run without --data-dir plays on a save folder of its own, "motel-autoplay-<pid>";
// a run that was killed leaves it behind, and the next run clears it away.
TEST_F(ProgramRequestsTest, TheBotClearsTheSaveFoldersOfKilledRuns) {
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string deadName = "motel-autoplay-" + std::to_string(dead);
    const fs::path temp = root / "tmp";
    const fs::path stale = temp / deadName;
    fs::create_directories(stale / "nested");
    std::ofstream(stale / "nested" / "prefs.sqlite3") << "left behind";
    // Not the bot's, or not of a dead run: they stay.
    const fs::path live = temp / ("motel-autoplay-" + std::to_string(::getpid()));
    const fs::path otherName = temp / (deadName + "-notes");
    const fs::path notAFolder = temp / ("motel-autoplay-" + std::to_string(dead + 1));
    fs::create_directories(live);
    fs::create_directories(otherName);
    std::ofstream(notAFolder) << "a file";

    const char* previous = std::getenv("TMPDIR");
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("TMPDIR", temp.c_str(), 1);
    const ProgramRun run = RunProgram("--headless --autoplay --frames 2");
    if (saved) {
        setenv("TMPDIR", saved->c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "saves in " + temp.string() + "/motel-autoplay-")) << run.output;
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live)) << "its process lives";
    EXPECT_TRUE(fs::exists(otherName));
    EXPECT_TRUE(fs::exists(notAFolder));
    // And the run's own folder went when it ended: only the three kept ones are left.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp), fs::directory_iterator()), 3);
}

}  // namespace
