// The program's --autoplay, run as a tester or CI runs it: progress once a simulated minute, a
// summary, and a report that reads back as JSON.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/storage/JsonValue.h"
#include "tests/support/Program.h"

namespace {

namespace fs = std::filesystem;

using test::ProgramRun;
using test::RunProgram;

class AutoplayProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("motel-autoplay-program-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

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

    const engine::JsonValue json = engine::JsonValue::Parse(Read(report));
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
        for (const char* key : {"money", "earned", "spent", "sold"}) EXPECT_GE(sample.At(key).AsInt(), 0) << key;
    }
    EXPECT_EQ(curve.At(curve.Size() - 1).At("earned").AsInt() - curve.At(curve.Size() - 1).At("spent").AsInt(),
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

}  // namespace
