// The program with --ads, as a tester runs it: the bot meets the simulated ads (the consent
// question, interstitials at the ad timer), closes them like a person and plays on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/EventLogReader.h"
#include "engine/storage/JsonValue.h"
#include "tests/support/Program.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using test::ProgramRun;
using test::RunProgram;

using engine::LoggedEvent;

// A text member of an ad service's event line ("format", "answer", "event"); empty when absent.
std::string Text(const LoggedEvent& event, const char* key) {
    const engine::JsonValue* value = event.json.Find(key);
    return value && value->IsString() ? value->AsString() : std::string();
}

class AdsProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = test::TestTempPath("motel-ads-program");
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Long enough for the first interstitial (at two minutes of play) and more than a minute of
    // play after it; the sanitizer build runs this too, so not much longer.
    ProgramRun Play(int seconds, const std::string& more = {}) {
        return RunProgram("--headless --autoplay --ads --seed 2 --seconds " + std::to_string(seconds) +
                          " --data-dir '" + (root / "data").string() + "' " + more);
    }
    fs::path EventFile() const { return root / "data" / "events.jsonl"; }

    fs::path root;
};

TEST_F(AdsProgramTest, TheBotClosesTheInterstitialsAndPlaysOnAndConsentIsAskedOnce) {
    const fs::path report = root / "report.json";
    const ProgramRun first = Play(210, "--report '" + report.string() + "'");
    ASSERT_EQ(first.status, 0) << first.output;
    const std::vector<LoggedEvent> events = engine::EventLogReader::Read(EventFile());
    ASSERT_FALSE(events.empty());

    // The consent question came up at start-up, and the bot accepted it.
    int consents = 0;
    for (const LoggedEvent& e : events) {
        if (e.kind != "ad-consent") continue;
        ++consents;
        EXPECT_EQ(Text(e, "answer"), "granted");
    }
    EXPECT_EQ(consents, 1);

    // Interstitials came at the timer; each one shown was closed before the next, and the last
    // one closed was followed by more play.
    double firstShown = -1.0, lastHidden = -1.0;
    int shown = 0, hidden = 0;
    for (const LoggedEvent& e : events) {
        if (Text(e, "format") != "interstitial") continue;
        if (e.kind == "ad-displayed") {
            EXPECT_EQ(shown, hidden) << "an interstitial over another one, at " << e.time;
            ++shown;
            if (firstShown < 0.0) firstShown = e.time;
        } else if (e.kind == "ad-hidden") {
            ++hidden;
            EXPECT_EQ(hidden, shown) << "hidden without being shown, at " << e.time;
            lastHidden = e.time;
        }
    }
    ASSERT_GE(shown, 1) << test::ReadText(EventFile());
    ASSERT_GE(hidden, 1) << "the bot never closed an interstitial";
    EXPECT_LE(shown - hidden, 1);
    // Not before two minutes of play.
    EXPECT_GE(firstShown, 120.0);
    // The stage went on after the close: the game reported more of it.
    int progressAfter = 0;
    for (const LoggedEvent& e : events) {
        if (e.time > lastHidden && !e.kind.starts_with("ad-")) ++progressAfter;
    }
    const engine::JsonValue json = engine::JsonValue::Parse(test::ReadText(report));
    const engine::JsonValue& stages = json.At("stages");
    ASSERT_GE(stages.Size(), 1u);
    const engine::JsonValue& curve = stages.At(stages.Size() - 1).At("moneyCurve");
    // Whatever stage it is on, it earned after the first interstitial had gone (a bot stuck
    // behind an ad earns nothing): from the first sample ten game seconds after the close to
    // the last one.
    if (stages.Size() == 1) {
        const double afterAd = lastHidden - (firstShown - 120.0) + 10.0;
        std::optional<std::size_t> from;
        for (std::size_t i = 0; i < curve.Size() && !from; ++i)
            if (curve.At(i).At("at").AsDouble() >= afterAd) from = i;
        ASSERT_TRUE(from.has_value()) << "no sample after the ad";
        ASSERT_GE(curve.Size() - *from, 4u) << "too little play after the ad";
        EXPECT_GT(curve.At(curve.Size() - 1).At("earned").AsInt(), curve.At(*from).At("earned").AsInt());
    } else {
        EXPECT_GT(progressAfter, 0);
    }

    // The same save again: the answer is remembered, nobody is asked.
    const std::size_t before = events.size();
    const ProgramRun second = Play(5);
    ASSERT_EQ(second.status, 0) << second.output;
    const std::vector<LoggedEvent> again = engine::EventLogReader::Read(EventFile());
    ASSERT_GT(again.size(), before);
    bool started = false;
    for (std::size_t i = before; i < again.size(); ++i) {
        EXPECT_NE(again[i].kind, "ad-consent");
        if (again[i].kind == "ad-mediation" && Text(again[i], "event") == "initialized") {
            started = true;
            const engine::JsonValue* dialog = again[i].json.Find("consentDialog");
            ASSERT_NE(dialog, nullptr);
            EXPECT_FALSE(dialog->AsBool());
        }
    }
    EXPECT_TRUE(started);
}

TEST_F(AdsProgramTest, WithoutAdsNoAdIsShownNorConsentAsked) {
    const ProgramRun run = RunProgram("--headless --autoplay --seed 2 --seconds 130 --data-dir '" +
                                      (root / "data").string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    for (const LoggedEvent& e : engine::EventLogReader::Read(EventFile())) {
        EXPECT_NE(e.kind, "ad-displayed");
        EXPECT_NE(e.kind, "ad-consent");
    }
}

}  // namespace
