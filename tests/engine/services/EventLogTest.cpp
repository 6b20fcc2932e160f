// The event log the attribution and analytics stand-ins write: what a line holds, that every
// event stays one whole line whatever its texts, the order of events, events the services
// refuse, and a log that cannot be written, which must never stop the game.

#include "engine/services/EventLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <ctime>
#include <limits>
#include <regex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/EventLogReader.h"
#include "engine/storage/JsonError.h"
#include "tests/engine/services/EventLogTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::Analytics;
using engine::AnalyticsProgression;
using engine::Attribution;
using engine::LogCapture;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Cuts at each line break and drops it. Text after the last break is kept with a marker, so an
// unfinished last line cannot pass for a whole one: "a\nb" gives "a" and "b<no line break>", while
// "a\n" gives just "a" and an empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1)
        lines.push_back(text.substr(begin, end - begin));
    if (begin < text.size()) lines.push_back(text.substr(begin) + "<no line break>");
    return lines;
}

// The line with its wall-clock moment blanked, which no test can know in advance.
std::string WithoutUtc(const std::string& line) {
    // Matches up to the next quote, which is enough because the moment itself holds none. Being
    // static, the pattern is compiled once for all lines.
    static const std::regex utc(R"re("utc":"[^"]*")re");
    return std::regex_replace(line, utc, R"("utc":"…")");
}

// Both services are started when a test begins, but their start lines are already deleted, so
// event 0 is the first one the test tracks.
class EventLogLines : public test::EventLogTest {};

TEST_F(EventLogLines, EachKindWritesItsMembersInOrderWithScoreAndValueOnlyWhenGiven) {
    // The first event therefore has to create the folder as well as the file.
    ASSERT_FALSE(fs::exists(root / "data")) << "a fresh install has no data folder yet";
    auto clock = std::make_shared<engine::ManualClock>();
    engine::EngineSettings settings;
    // While this engine lives, event times come from its clock, which moves only by Advance. That
    // makes the times below exact.
    settings.clock = clock;
    engine::Engine engine(settings);

    clock->Advance(2.5);
    ASSERT_TRUE(Attribution::TrackEvent("a1b2c3"));
    clock->Advance(0.25);
    ASSERT_TRUE(Analytics::TrackProgressionEvent(AnalyticsProgression::Start, "1"));
    ASSERT_TRUE(Analytics::TrackProgressionEvent(AnalyticsProgression::Fail, "3", 120));
    // The clock now stands at 2.5 + 0.25 + 0.333… = 3.0833…, which the log writes with three
    // decimals as 3.083.
    clock->Advance(1.0 / 3.0);
    ASSERT_TRUE(Analytics::TrackDesignEvent("Progress:AssistantOpen:StageNumber_2"));
    ASSERT_TRUE(Analytics::TrackDesignEvent("Progress:Bonus", 2.5f));
    // A score of 0 must still be written: what counts is whether a score was given, not whether it
    // differs from zero.
    ASSERT_TRUE(Analytics::TrackProgressionEvent(AnalyticsProgression::Complete, "1", 0));

    std::vector<std::string> lines = SplitLines(LogText());
    for (std::string& line : lines) line = WithoutUtc(line);
    EXPECT_THAT(
        lines,
        ElementsAre(
            R"({"time":2.5,"utc":"…","kind":"attribution","token":"a1b2c3"})",
            R"({"time":2.75,"utc":"…","kind":"progression","status":"Start","progress":"1"})",
            R"({"time":2.75,"utc":"…","kind":"progression","status":"Fail","progress":"3","score":120})",
            R"({"time":3.083,"utc":"…","kind":"design","name":"Progress:AssistantOpen:StageNumber_2"})",
            R"({"time":3.083,"utc":"…","kind":"design","name":"Progress:Bonus","value":2.5})",
            R"({"time":3.083,"utc":"…","kind":"progression","status":"Complete","progress":"1","score":0})"));

    const std::vector<engine::LoggedEvent> events = Events();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].kind, "attribution");
    EXPECT_EQ(events[0].token, "a1b2c3");
    EXPECT_DOUBLE_EQ(events[0].time, 2.5);
    EXPECT_EQ(events[1].status, "Start");
    EXPECT_EQ(events[1].progress, "1");
    EXPECT_FALSE(events[1].score.has_value());
    // An empty optional never equals a number, so this checks that the score is present as well as
    // its value.
    EXPECT_EQ(events[2].score, 120);
    EXPECT_EQ(events[3].name, "Progress:AssistantOpen:StageNumber_2");
    EXPECT_FALSE(events[3].value.has_value());
    EXPECT_EQ(events[4].value, 2.5f);
    EXPECT_EQ(events[5].score, 0) << "a score of zero is a score";
}

TEST_F(EventLogLines, TheWallClockIsUtcInIsoFormNearNow) {
    using namespace std::chrono;
    // Cut down to whole seconds because the moment is read back without its milliseconds. An event
    // written at 12:00:00.700 reads as 12:00:00, which would seem earlier than an uncut start of
    // 12:00:00.600.
    const auto before = floor<seconds>(system_clock::now());
    ASSERT_TRUE(Attribution::TrackEvent("zz9900"));
    const auto after = system_clock::now();

    const std::vector<engine::LoggedEvent> events = Events();
    ASSERT_EQ(events.size(), 1u);
    const std::string& utc = events[0].utc;
    ASSERT_TRUE(std::regex_match(utc, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)"))) << utc;
    std::tm parts{};
    // The format ends at the seconds, so strptime stops before the milliseconds and still
    // succeeds; it returns null only when the text does not match.
    ASSERT_NE(strptime(utc.c_str(), "%Y-%m-%dT%H:%M:%S", &parts), nullptr);
    // timegm takes the fields as UTC. mktime would take them as local time and shift the result by
    // the machine's offset.
    const auto written = system_clock::from_time_t(timegm(&parts));
    EXPECT_LE(before, written);
    EXPECT_LE(written, after);
    // With no engine running, the time counts from the program's start.
    EXPECT_GE(events[0].time, 0.0);
}

TEST_F(EventLogLines, EveryStatusHasItsNameAndAStrayValueIsUndefined) {
    // The last two values lie above and below the named ones, so a lookup that checks only one end
    // of the range would not pass.
    const std::vector<std::pair<AnalyticsProgression, std::string>> cases = {
        {AnalyticsProgression::Undefined, "Undefined"},
        {AnalyticsProgression::Start, "Start"},
        {AnalyticsProgression::Complete, "Complete"},
        {AnalyticsProgression::Fail, "Fail"},
        {static_cast<AnalyticsProgression>(9), "Undefined"},
        {static_cast<AnalyticsProgression>(-1), "Undefined"},
    };
    for (const auto& [status, name] : cases) ASSERT_TRUE(Analytics::TrackProgressionEvent(status, "2"));
    const std::vector<engine::LoggedEvent> events = Events();
    // Stops the test on a wrong count, since the loop below indexes the events by case.
    ASSERT_EQ(events.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(events[i].status, cases[i].second) << i;
    }
}

// Texts the game or a designer might hand over: each must come back as it went in and stay on
// its one line, so a reader can never take part of a name for the next event.
TEST_F(EventLogLines, OddTextsAreEscapedAndEachEventStaysOneLine) {
    // The two texts differ only where the given bytes are not valid UTF-8.
    struct Case {
        std::string given;
        std::string readBack;
    };
    // The sixth text closes a string and goes on with members of its own. Left unescaped, it would
    // make a design event read as an attribution event.
    const std::vector<Case> cases = {
        {R"(say "hello")", R"(say "hello")"},
        {R"(C:\motel\new)", R"(C:\motel\new)"},
        {"two\nlines\r\n", "two\nlines\r\n"},
        {"tab\there, bell\a, nul-free\x01\x1f", "tab\there, bell\a, nul-free\x01\x1f"},
        {"Übernachtung ☕ 日本語 🛏️", "Übernachtung ☕ 日本語 🛏️"},
        {R"(","kind":"attribution","token":"evil00)", R"(","kind":"attribution","token":"evil00)"},
        {"{}[],:", "{}[],:"},
        {"", ""},
        {"broken \xff\xfe bytes", "broken \xEF\xBF\xBD\xEF\xBF\xBD bytes"},  // U+FFFD for each
    };
    LogCapture log;
    for (const Case& c : cases) {
        // Each text goes through two different members, name and progress. Case i therefore ends
        // up as events 2i and 2i + 1.
        ASSERT_TRUE(Analytics::TrackDesignEvent(c.given));
        ASSERT_TRUE(Analytics::TrackProgressionEvent(AnalyticsProgression::Start, c.given));
    }

    const std::string text = LogText();
    // Nine texts make 18 lines. A raw line break from the third text would raise that number.
    EXPECT_EQ(SplitLines(text).size(), 2 * cases.size());
    for (const char byte : text) {
        if (byte == '\n') continue;
        // The cast matters where char is signed: the bytes of "Ü" or "日" would be negative there
        // and fail the comparison, though they may stand in the file as they are.
        ASSERT_GE(static_cast<unsigned char>(byte), 0x20u) << "a raw control character in the file";
    }
    const std::vector<engine::LoggedEvent> events = Events();
    ASSERT_EQ(events.size(), 2 * cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(events[2 * i].kind, "design");
        EXPECT_EQ(events[2 * i].name, cases[i].readBack) << i;
        EXPECT_EQ(events[2 * i + 1].kind, "progression");
        EXPECT_EQ(events[2 * i + 1].progress, cases[i].readBack) << i;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "U+FFFD")) << "bytes that are not UTF-8 are reported";
}

TEST_F(EventLogLines, EventsStayInOrderAfterWhatEarlierRunsWrote) {
    // The base removed the data folder, and an ofstream does not create missing folders.
    fs::create_directories(LogFile().parent_path());
    const std::string earlier =
        R"({"time":1,"utc":"2020-01-01T00:00:00.000Z","kind":"attribution","token":"old000"})"
        "\n";
    {
        // The inner block closes the stream, so the earlier line is in the file before the
        // services append to it.
        std::ofstream out(LogFile(), std::ios::binary);
        out << earlier;
    }
    for (int i = 0; i < 60; ++i) {
        const std::string number = std::to_string(i);
        // Takes the three kinds in turn, so the order is checked across both services, which share
        // one file.
        switch (i % 3) {
            case 0:
                // Pads the number to four digits so that the token always has six characters: 3
                // gives "ev0003" and 57 gives "ev0057".
                ASSERT_TRUE(Attribution::TrackEvent("ev" + std::string(4 - number.size(), '0') + number));
                break;
            case 1:
                ASSERT_TRUE(Analytics::TrackProgressionEvent(AnalyticsProgression::Start, number));
                break;
            default:
                ASSERT_TRUE(Analytics::TrackDesignEvent(number));
                break;
        }
    }
    EXPECT_EQ(LogText().substr(0, earlier.size()), earlier) << "append, never truncate";
    const std::vector<engine::LoggedEvent> events = Events();
    // The 60 new events and the one from the earlier run.
    ASSERT_EQ(events.size(), 61u);
    EXPECT_EQ(events[0].token, "old000");
    for (int i = 0; i < 60; ++i) {
        const engine::LoggedEvent& event = events[static_cast<std::size_t>(i) + 1];
        // Fetches the number from the member its kind carries. For a token, "ev" is cut off first,
        // and stoi reads the remaining "0003" as decimal 3.
        const std::string seen = event.kind == "attribution"   ? event.token.substr(2)
                                 : event.kind == "progression" ? event.progress
                                                               : event.name;
        EXPECT_EQ(std::stoi(seen), i) << event.kind;
    }
}

TEST_F(EventLogLines, TheLogFollowsTheDataFolder) {
    ASSERT_TRUE(Attribution::TrackEvent("first0"));
    // Kept as a copy, because LogFile() gives another path once the data folder has moved.
    const fs::path firstLog = LogFile();
    engine::Application::SetPersistentDataPath(root / "other");
    ASSERT_TRUE(Attribution::TrackEvent("second"));
    EXPECT_EQ(LogFile(), root / "other" / "events.jsonl");
    // Reads the old file by its path: it must still hold its one event and must not have received
    // the second.
    ASSERT_EQ(engine::EventLogReader::Read(firstLog).size(), 1u);
    EXPECT_EQ(engine::EventLogReader::Read(firstLog)[0].token, "first0");
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].token, "second");
}

class RefusedEvents : public test::EventLogTest {};

TEST_F(RefusedEvents, AnalyticsTakesNoEventBeforeItIsInitialised) {
    // The base fixture has already started analytics, so a fresh service is needed to see the
    // refusals.
    Analytics::Install(nullptr);  // a fresh program's service, not started yet
    LogCapture log;
    EXPECT_FALSE(Analytics::IsInitialized());
    EXPECT_FALSE(Analytics::TrackProgressionEvent(AnalyticsProgression::Start, "1"));
    EXPECT_FALSE(Analytics::TrackDesignEvent("early"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_FALSE(fs::exists(LogFile()));

    Analytics::Initialize();
    Analytics::Initialize();
    EXPECT_TRUE(Analytics::IsInitialized());
    ASSERT_TRUE(Analytics::TrackDesignEvent("in time"));
    // One start line, although Initialize ran twice, and one design event; the two refused events
    // do not turn up later.
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0].kind, "analytics-start") << "written once, however often it is started";
    EXPECT_EQ(Events()[1].name, "in time");
}

TEST_F(RefusedEvents, AttributionRefusesMalformedTokensWithoutNamingThem) {
    // Empty, too short, too long, capitals, a hyphen, a space, a quote, and a last one whose "é"
    // takes two bytes. That one is six bytes long, so a check of the length alone would accept it.
    for (const std::string token :
         {"", "ab12c", "ab12cd3", "AB12CD", "ab-12c", "ab 12c", "ab\"12c", "ab12\xc3\xa9"}) {
        // A new capture for each token, so the count and the first entry belong to this token
        // only.
        LogCapture log;
        EXPECT_FALSE(Attribution::TrackEvent(token)) << token;
        ASSERT_EQ(log.Count(LogLevel::Warning), 1) << token;
        // Every string contains the empty string, so the check below could never hold for the
        // empty token.
        if (!token.empty()) {
            EXPECT_THAT(log.Entries()[0].message, Not(HasSubstr(token)));
        }
    }
    EXPECT_FALSE(fs::exists(LogFile()));
    EXPECT_TRUE(Attribution::IsValidToken("0a9z5k"));
}

TEST_F(RefusedEvents, AValueThatIsNotAFiniteNumberIsLeftOutOfItsEvent) {
    LogCapture log;
    // The event itself is still taken and the call returns true; only the value is dropped, with a
    // warning. JSON has no way to write NaN or infinity as a number.
    ASSERT_TRUE(Analytics::TrackDesignEvent("nan", std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(Analytics::TrackDesignEvent("inf", -std::numeric_limits<float>::infinity()));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'nan'"));
    const std::vector<engine::LoggedEvent> events = Events();
    ASSERT_EQ(events.size(), 2u);
    for (const engine::LoggedEvent& event : events) {
        EXPECT_FALSE(event.value.has_value());
        // Checks the JSON too: the member must be absent altogether, not present with some other
        // content such as null.
        EXPECT_EQ(event.json.Find("value"), nullptr);
    }
}

class UnwritableLog : public test::EventLogTest {
protected:
    // One of each kind; the results of the three calls.
    static std::vector<bool> TrackOneOfEach() {
        // The elements of a braced list are evaluated from left to right, so the three events are
        // tracked in the order written.
        return {Attribution::TrackEvent("q1w2e3"),
                Analytics::TrackProgressionEvent(AnalyticsProgression::Complete, "secret-progress", 7),
                Analytics::TrackDesignEvent("secret-name", 1.0f)};
    }
};

TEST_F(UnwritableLog, OneWarningNamingTheFileThenTheGameGoesOn) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& root)> breakIt;
    };
    // Both cases fail because of what stands at the path: a folder cannot be opened for writing,
    // and no folder can be made below a plain file. Neither relies on file permissions, which
    // would not stop a test run as root.
    const std::vector<Case> cases = {
        {"a folder where the log should be", [](const fs::path&) { fs::create_directories(LogFile()); }},
        {"a file where the data folder should be",
         [](const fs::path& root) {
             std::ofstream(root / "blocker") << "not a folder";
             engine::Application::SetPersistentDataPath(root / "blocker" / "data");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second case moves the data folder, so each round first sets it back and clears it,
        // and only then breaks it in its own way.
        engine::Application::SetPersistentDataPath(root / "data");
        fs::remove_all(root / "data");
        c.breakIt(root);
        LogCapture log;
        EXPECT_THAT(TrackOneOfEach(), ElementsAre(false, false, false));
        // The second round shows that the service keeps refusing without repeating its warning:
        // six lost events, one entry in the log.
        EXPECT_THAT(TrackOneOfEach(), ElementsAre(false, false, false));
        ASSERT_EQ(log.Count(LogLevel::Warning), 1) << "one warning, not one per event";
        const std::string& warning = log.Entries().at(0).message;
        // LogFile() follows the data folder, so in the second case this is the path below
        // "blocker". The first case's failure must not silence the warning for this other file.
        EXPECT_THAT(warning, HasSubstr(LogFile().string()));
        for (const char* secret : {"q1w2e3", "secret-progress", "secret-name"}) {
            EXPECT_THAT(warning, Not(HasSubstr(secret))) << "the events' contents stay out of the log";
        }
    }
}

TEST_F(UnwritableLog, ALogThatCanBeWrittenAgainTakesTheNextEventAndAFreshFailureIsReported) {
    fs::create_directories(LogFile());
    LogCapture log;
    EXPECT_FALSE(Attribution::TrackEvent("lost00"));
    // remove also takes away an empty folder, which clears the path for a real file.
    fs::remove(LogFile());
    // The service has to try the file again for each event; giving up after the first failure
    // would lose this one.
    EXPECT_TRUE(Attribution::TrackEvent("kept00"));
    ASSERT_EQ(Events().size(), 1u);
    EXPECT_EQ(Events()[0].token, "kept00");

    fs::remove(LogFile());
    fs::create_directories(LogFile());
    EXPECT_FALSE(Attribution::TrackEvent("lost11"));
    // One warning for "lost00" and one for "lost11". The successful write in between makes the
    // second failure a new one; two failures in a row would share a single warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

// A disk that fills up in the middle of a line: what went out of the line is cut back off, so
// the file holds whole events only and the next event can follow.
TEST_F(UnwritableLog, ALineThatDoesNotFitIsCutBackOffWhole) {
    ASSERT_TRUE(Attribution::TrackEvent("first0"));
    const std::string before = LogText();

    struct rlimit previous {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default this signal ends the process when a write passes the size limit. With the signal
    // ignored, the write fails with an error that the log can handle.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous;
    // The limit applies to the size of the file, not to a single write, so the bytes already there
    // are added. Only the soft limit is lowered, because a process may raise that again up to its
    // unchanged hard limit.
    small.rlim_cur = before.size() + 20;  // room for a part of the next line only
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture log;
    // The result is kept and checked later, because the limit holds for every file the process
    // writes. It has to be lifted before an assertion reports anything or the log is used again.
    const bool written = Analytics::TrackDesignEvent("a name long enough not to fit in twenty bytes");
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &previous), 0);
    std::signal(SIGXFSZ, previousSignal);

    EXPECT_FALSE(written);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // Compares the whole text: no part of the long line may remain, and the first event must be
    // untouched.
    EXPECT_EQ(LogText(), before);
    // A leftover piece would run into this line and make it unreadable, so reading both events
    // back shows that the cut was clean.
    ASSERT_TRUE(Attribution::TrackEvent("after0"));
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[1].token, "after0");
}

class EventLogReading : public test::EventLogTest {};

// The base has removed the data folder, so both file and folder are missing here. That counts as
// an empty log, not as an error.
TEST_F(EventLogReading, NoFileReadsAsNoEvents) {
    EXPECT_TRUE(Events().empty());
}

TEST_F(EventLogReading, ALineThatIsNotAnEventIsAnErrorNamingTheFileAndLine) {
    // The three fail at different stages: text cut off inside a string, valid JSON that is not an
    // object, and an object whose time has the wrong type. Each names the place in its own way.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"time":1,"utc":"x","kind":"design","na)", "line 2"},
        {"[1,2]", "line 2, column 1"},
        {R"({"time":"soon","kind":"design"})", "at time"},
    };
    for (const auto& [second, where] : cases) {
        fs::create_directories(LogFile().parent_path());
        std::ofstream(LogFile(), std::ios::binary | std::ios::trunc)
            << R"({"time":0.5,"utc":"x","kind":"design","name":"fine"})"
            << "\n"
            << second;
        try {
            Events();
            // Reached only when the bad line was read without an exception.
            ADD_FAILURE() << second << " was read";
        } catch (const engine::JsonError& error) {
            EXPECT_THAT(error.what(), HasSubstr("events.jsonl: "));
            EXPECT_THAT(error.what(), HasSubstr(where));
            // Holds for the third case too, where the text looked for above names the member and
            // not the line.
            EXPECT_EQ(error.Line(), 2);
        }
    }
}

}  // namespace
