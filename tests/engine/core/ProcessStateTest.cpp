// The process-wide state in one place: every piece the engine keeps for the whole program says
// where it differs from a fresh program and goes back to fresh with one call; the test programs
// fail a test that leaves any of it changed.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "tests/support/ProcessStateGuard.h"

namespace {

using engine::ProcessState;

bool AnyLineHas(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

int g_heardByLeakedSink = 0;

struct Leak {
    const char* what;
    std::function<void()> change;
    const char* reported;           // part of the line that names it
    std::function<bool()> isFresh;  // the piece as a fresh program has it
};

const Leak kEngineLeaks[] = {
    {"screen size", [] { engine::Screen::SetSize(800, 600); }, "Screen size left at 800x600",
     [] { return engine::Screen::Width() == 1080 && engine::Screen::Height() == 1920; }},
    {"screen density", [] { engine::Screen::SetDpi(96.0f); }, "Screen density left at 96",
     [] { return engine::Screen::Dpi() == 440.0f; }},
    {"safe area",
     [] {
         engine::Screen::SetSafeArea({0.0f, 100.0f, 1080.0f, 1700.0f});
     },
     "Screen safe area left at 0,100 1080x1700",
     [] {
         return engine::Screen::SafeArea() == engine::PixelRect{0.0f, 0.0f, 1080.0f, 1920.0f};
     }},
    {"assets path", [] { engine::Application::SetAssetsPath("/tmp/elsewhere"); },
     "Assets path left at /tmp/elsewhere", [] { return engine::Application::AssetsPath() == "assets"; }},
    {"data path", [] { engine::Application::SetPersistentDataPath("/tmp/saves"); },
     "Data path left at /tmp/saves",
     [] { return engine::Application::PersistentDataPath() == engine::Application::DefaultDataPath(); }},
    {"fatal error", [] { engine::Application::ReportFatalError("stages.json is broken"); },
     "Fatal error left reported: stages.json is broken",
     [] { return !engine::Application::FatalError().has_value(); }},
    {"log sink", [] { engine::Log::AddSink([](const engine::LogEntry&) { ++g_heardByLeakedSink; }); },
     "1 log sink(s) left registered",
     [] {
         const int before = g_heardByLeakedSink;
         engine::LogCapture quiet;
         engine::Log::Info("test", "after the reset");
         return g_heardByLeakedSink == before;
     }},
    {"log level", [] { engine::Log::SetStderrLevel(engine::LogLevel::Error); }, "Log stderr level left at",
     [] { return engine::Log::StderrLevel() == engine::LogLevel::Info; }},
};

class ProcessStateLeak : public ::testing::TestWithParam<Leak> {};

TEST_P(ProcessStateLeak, IsNamedUntilOneCallPutsItBack) {
    const Leak& leak = GetParam();
    ASSERT_TRUE(ProcessState::Differences().empty()) << "the test starts fresh";
    {
        engine::LogCapture quiet;  // the fatal error is logged too
        leak.change();
    }
    const std::vector<std::string> left = ProcessState::Differences();
    EXPECT_TRUE(AnyLineHas(left, leak.reported)) << leak.what << ": " << ::testing::PrintToString(left);
    EXPECT_EQ(left.size(), 1u) << "only the piece changed is named: " << ::testing::PrintToString(left);

    ProcessState::ResetAll();
    EXPECT_TRUE(ProcessState::Differences().empty()) << ::testing::PrintToString(ProcessState::Differences());
    EXPECT_TRUE(leak.isFresh()) << leak.what;
}

INSTANTIATE_TEST_SUITE_P(EnginePieces, ProcessStateLeak, ::testing::ValuesIn(kEngineLeaks),
                         [](const ::testing::TestParamInfo<Leak>& info) {
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(ProcessStateTest, TheRandomGeneratorGoesBackToItsFreshSequenceWithoutBeingReported) {
    ProcessState::ResetAll();
    std::vector<float> fresh;
    for (int i = 0; i < 5; ++i) fresh.push_back(engine::Random::Value());
    engine::Random::InitState(42);
    engine::Random::Value();
    EXPECT_TRUE(ProcessState::Differences().empty()) << "drawing numbers is ordinary use";

    ProcessState::ResetAll();
    std::vector<float> again;
    for (int i = 0; i < 5; ++i) again.push_back(engine::Random::Value());
    EXPECT_EQ(again, fresh);
}

TEST(ProcessStateTest, PiecesOfOtherLayersRegisterTheSameWayAndCountersAreOnlyReported) {
    static int setting = 0;
    static int counter = 7;
    static bool registered = false;
    if (!registered) {
        ProcessState::Register(
            {"Test setting", ProcessState::Kind::State,
             [] { return setting ? "Test setting left at " + std::to_string(setting) : std::string(); },
             [] { setting = 0; }});
        ProcessState::Register({"Test counter", ProcessState::Kind::Counter,
                                [] { return "next " + std::to_string(counter); }, [] { counter = 1; }});
        registered = true;
    }
    const std::vector<std::string> names = ProcessState::Names();
    EXPECT_TRUE(AnyLineHas(names, "Test setting"));
    EXPECT_TRUE(AnyLineHas(names, "Screen"));

    setting = 3;
    counter = 12;
    EXPECT_EQ(ProcessState::Differences(), std::vector<std::string>{"Test setting left at 3"});
    ProcessState::ResetAll();
    EXPECT_EQ(setting, 0);
    EXPECT_EQ(counter, 12) << "ids are never handed out twice";
    EXPECT_TRUE(AnyLineHas(ProcessState::Counters(), "Test counter: next 12"));
    EXPECT_TRUE(AnyLineHas(ProcessState::Counters(), "Log sink id: next"));
    EXPECT_FALSE(AnyLineHas(ProcessState::Counters(), "Test setting"));
}

// The check the test programs run after every test.
TEST(ProcessStateGuardTest, FailsTheTestThatLeftStateChangedNamingItAndPutsItBack) {
    EXPECT_NONFATAL_FAILURE(
        {
            engine::Screen::SetSize(800, 600);
            test::ProcessStateGuard::Check();
        },
        "Screen size left at 800x600");
    EXPECT_EQ(engine::Screen::Width(), 1080);

    // One failure per piece: a second piece left changed is named in a line of its own.
    EXPECT_NONFATAL_FAILURE(
        {
            engine::Application::SetAssetsPath("/tmp/elsewhere");
            test::ProcessStateGuard::Check();
        },
        "Assets path left at /tmp/elsewhere");
    EXPECT_EQ(engine::Application::AssetsPath(), "assets");
}

TEST(ProcessStateGuardTest, StaysQuietAboutATestThatCleanedUp) {
    engine::Screen::SetSize(800, 600);
    engine::Screen::Reset();
    test::ProcessStateGuard::Check();  // no failure: this test passes
}

// Run only by the CTest entry below it (see CMakeLists.txt): the guard of the real test program
// fails the first test, naming what it left, and the second still starts on a fresh screen.
TEST(ProcessStateGuardTest, DISABLED_LeavesTheScreenSmall) {
    engine::Screen::SetSize(800, 600);
}
TEST(ProcessStateGuardTest, DISABLED_ThenFindsTheScreenFresh) {
    EXPECT_EQ(engine::Screen::Width(), 1080);
    EXPECT_EQ(engine::Screen::Height(), 1920);
}

}  // namespace
