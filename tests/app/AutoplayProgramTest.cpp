// The program's --autoplay, run as a tester or CI runs it: progress once a simulated minute, a
// summary, and a report that reads back as JSON.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/JsonValue.h"
#include "tests/support/Program.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using test::ProgramRun;
using test::RunProgram;

class AutoplayProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = test::TestTempPath("motel-autoplay-program");
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
};

TEST_F(AutoplayProgramTest, AMinuteOfAutoplayWritesItsProgressAndAReport) {
    const fs::path report = root / "report.json";
    const ProgramRun run = RunProgram("--headless --autoplay --seconds 60 --seed 3 --report '" +
                                      report.string() + "' --data-dir '" + (root / "data").string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("autoplay: stage 1, money "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(", 1:00 played\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("autoplay: stage 1 not cleared after 1:00"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("x real time"), std::string::npos) << run.output;

    const engine::JsonValue json = engine::JsonValue::Parse(test::ReadText(report));
    EXPECT_EQ(json.At("seed").AsInt(), 3);
    const engine::JsonValue& stage = json.At("stages").At(0);
    EXPECT_EQ(stage.At("stage").AsInt(), 1);
    EXPECT_FALSE(stage.At("cleared").AsBool());
    EXPECT_TRUE(stage.At("clearSeconds").IsNull());
    EXPECT_GT(stage.At("guestsServed").AsInt(), 0);
    EXPECT_GT(stage.At("moneyEarned").AsInt(), 0);
    EXPECT_TRUE(stage.At("unlocks").IsArray());
    // The money curve: a sample every 10 s, each with the five numbers.
    const engine::JsonValue& curve = stage.At("moneyCurve");
    ASSERT_GE(curve.Size(), 6u);
    for (std::size_t i = 0; i < curve.Size(); ++i) {
        const engine::JsonValue& sample = curve.At(i);
        EXPECT_DOUBLE_EQ(sample.At("at").AsDouble(), 10.0 * static_cast<double>(i));
        for (const char* key : {"money", "earned", "spent", "sold"})
            EXPECT_GE(sample.At(key).AsInt(), 0) << key;
    }
    EXPECT_EQ(
        curve.At(curve.Size() - 1).At("earned").AsInt() - curve.At(curve.Size() - 1).At("spent").AsInt(),
        curve.At(curve.Size() - 1).At("money").AsInt() - curve.At(0).At("money").AsInt());
    const engine::JsonValue& speed = json.At("run");
    EXPECT_EQ(speed.At("frames").AsInt(), 3600);
    EXPECT_DOUBLE_EQ(speed.At("simulatedSeconds").AsDouble(), 60.0);
    EXPECT_GT(speed.At("wallSeconds").AsDouble(), 0.0);
    EXPECT_GT(speed.At("speedRatio").AsDouble(), 0.0);
}

TEST_F(AutoplayProgramTest, AReportThatCannotBeWrittenFailsTheRun) {
    const ProgramRun run = RunProgram("--headless --autoplay --frames 10 --report '" +
                                      (root / "no-such-folder" / "report.json").string() + "' --data-dir '" +
                                      (root / "data").string() + "'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("--report: cannot write"), std::string::npos) << run.output;
}

TEST_F(AutoplayProgramTest, AReportWithoutTheBotIsRefused) {
    const ProgramRun run =
        RunProgram("--headless --frames 10 --report '" + (root / "report.json").string() + "'");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("--report writes the bot's report: it needs --autoplay"), std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(root / "report.json"));
}

// Stopped by SIGTERM (a service manager, a CI time-out) in the middle of play, the run saves
// the progress of its last frame: the money saved is the money the bot's report ends on, not
// the once-a-second save before it. Stopped at a few moments after the first minute (a signal
// comes when it comes: some of them fall just after a payment).
TEST_F(AutoplayProgramTest, AStopBySigtermSavesTheProgressOfTheLastFrame) {
    for (int moment = 0; moment < 6; ++moment) {
        SCOPED_TRACE(moment);
        const fs::path folder = root / std::to_string(moment);
        const fs::path data = folder / "data";
        const fs::path report = folder / "report.json";
        fs::create_directories(folder);
        const std::string program = MOTEL_PROGRAM;
        const std::vector<std::string> args = {
            program, "--headless", "--autoplay",  "--seconds", "600",          "--seed",
            "3",     "--data-dir", data.string(), "--report",  report.string()};
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<char*> argv;
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // Once the bot has played a minute, stop it a little later while it plays on.
        const std::string line = ", 1:00 played\n";
        std::string output;
        bool signalled = false;
        char buffer[4096];
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
            output.append(buffer, static_cast<std::size_t>(n));
            if (!signalled && output.find(line) != std::string::npos) {
                std::this_thread::sleep_for(std::chrono::milliseconds(23 * moment));
                ::kill(child, SIGTERM);
                signalled = true;
            }
        }
        ::close(out[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(signalled) << output;
        ASSERT_TRUE(WIFEXITED(status)) << output;
        EXPECT_EQ(WEXITSTATUS(status), 0) << output;

        const engine::JsonValue json = engine::JsonValue::Parse(test::ReadText(report));
        EXPECT_LT(json.At("run").At("simulatedSeconds").AsDouble(), 600.0) << "it stopped on the signal";
        // What the character holds at the end: what it started with, plus earned, less spent.
        const engine::JsonValue& stages = json.At("stages");
        const engine::JsonValue& stage = stages.At(stages.Size() - 1);
        const int money = stage.At("moneyCurve").At(0).At("money").AsInt() + stage.At("moneyEarned").AsInt() -
                          stage.At("moneySpent").AsInt();
        const ProgramRun saved = RunProgram("--print-pref PermanentStore --data-dir '" + data.string() + "'");
        ASSERT_EQ(saved.status, 0) << saved.output;
        EXPECT_NE(saved.output.find("\"stock\":{\"money\":" + std::to_string(money) + ","), std::string::npos)
            << "money " << money << " in " << saved.output;
    }
}

}  // namespace
