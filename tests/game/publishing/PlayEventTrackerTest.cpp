// The game's catalogue of play events: each attribution event has a token of its own in the
// attribution account's form, the stage events carry the stage number as their progress, and
// custom events go out under exactly the name the game built.

#include "game/publishing/PlayEventTracker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "tests/game/publishing/PublishingTestSupport.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class PlayEventTrackerTest : public test::PublishingTest {};

// The names serve only to label failures. An attribution event added to the tracker has to be
// added here too, or its token escapes the checks for form and uniqueness.
const std::vector<std::pair<const char*, void (*)()>> kAttributionEvents = {
    {"Stage01Clear", PlayEventTracker::Stage01Clear},
    {"Stage02Clear", PlayEventTracker::Stage02Clear},
    {"Stage03Clear", PlayEventTracker::Stage03Clear},
    {"Stage04Clear", PlayEventTracker::Stage04Clear},
    {"Stage05Clear", PlayEventTracker::Stage05Clear},
    {"Stage01BedAreaOpen01", PlayEventTracker::Stage01BedAreaOpen01},
    {"Stage01BedAreaOpen02", PlayEventTracker::Stage01BedAreaOpen02},
    {"Stage01BedAreaOpen03", PlayEventTracker::Stage01BedAreaOpen03},
    {"Stage02BedAreaOpen01", PlayEventTracker::Stage02BedAreaOpen01},
    {"Stage02BedAreaOpen02", PlayEventTracker::Stage02BedAreaOpen02},
    {"Stage02BedAreaOpen03", PlayEventTracker::Stage02BedAreaOpen03},
};

// Sends each event twice: the first round checks the count, form and uniqueness of the tokens, the
// second that they don't change between calls.
TEST_F(PlayEventTrackerTest, EveryAttributionEventSendsOneWellFormedTokenOfItsOwn) {
    // Starts capturing before the first send, so the check at the end covers the messages of both
    // rounds.
    engine::LogCapture log;
    std::set<std::string> tokens;
    for (const auto& [name, send] : kAttributionEvents) {
        SCOPED_TRACE(name);
        const std::size_t before = Events().size();
        send();
        const std::vector<engine::LoggedEvent> events = Events();
        // Has to stop the test here, because reading the last event below makes sense only if this
        // call added exactly one.
        ASSERT_EQ(events.size(), before + 1) << "one event per call";
        const engine::LoggedEvent& event = events.back();
        EXPECT_EQ(event.kind, "attribution");
        EXPECT_TRUE(engine::Attribution::IsValidToken(event.token)) << event.token;
        // Inserting into a set reports false for a value already there, so a token copied from
        // another event fails at the second event that uses it.
        EXPECT_TRUE(tokens.insert(event.token).second) << event.token << " is another event's token";
    }
    EXPECT_EQ(tokens.size(), kAttributionEvents.size());

    // A second round sends the same tokens again: they are constants.
    for (const auto& [name, send] : kAttributionEvents) send();
    const std::vector<engine::LoggedEvent> events = Events();
    for (std::size_t i = 0; i < kAttributionEvents.size(); ++i) {
        // With 11 events per round, entry 0 is compared with entry 11 and entry 10 with entry 21.
        // The indexes count from the start of the log, so nothing else may be logged before or
        // between the rounds.
        EXPECT_EQ(events[i].token, events[i + kAttributionEvents.size()].token)
            << kAttributionEvents[i].first;
    }
    for (const engine::LogEntry& entry : log.Entries()) {
        // Tokens belong in the event log only; a log message that contains one anywhere in its
        // text fails.
        for (const std::string& token : tokens) EXPECT_THAT(entry.message, Not(HasSubstr(token)));
    }
}

TEST_F(PlayEventTrackerTest, StageEventsCarryTheStageNumberInDecimalAndNoScore) {
    std::vector<std::string> expected;
    // Stage 5 is the last with a clear event of its own and 6 the first without, so progression
    // events must not depend on that list. 10 and 123 show that the number is neither padded nor
    // cut.
    for (const int stage : {1, 5, 6, 10, 123}) {
        PlayEventTracker::SendStartEventToAnalytics(stage);
        PlayEventTracker::SendCompleteEventToAnalytics(stage);
        expected.push_back("progression Start " + std::to_string(stage));
        expected.push_back("progression Complete " + std::to_string(stage));
    }
    EXPECT_EQ(Summary(), expected);
    // A null result means the field is absent, which is stricter than a score of zero.
    for (const engine::LoggedEvent& event : Events()) EXPECT_EQ(event.json.Find("score"), nullptr);
}

TEST_F(PlayEventTrackerTest, CustomEventsGoOutUnderTheNameGivenWithNoValue) {
    // Besides ordinary names, the list has outer and doubled spaces, quotes, a backslash, a line
    // break and non-ASCII text, so trimming or faulty escaping on the way to the log and back
    // would show.
    const std::vector<std::string> names = {
        "Progress:AreaOpen:StageNumber_1:AreaNumber_2",
        "Progress:AssistantOpen:StageNumber_3",
        "Progress:UpdateAssistStockTime:TargetGrade_10",
        " spaced  out ",
        "quote\" and \\ and\nbreak",
        "ホテル:StageNumber_1",
    };
    for (const std::string& name : names) PlayEventTracker::SendCustomEventToAnalytics(name);
    const std::vector<engine::LoggedEvent> events = Events();
    // Guards the indexing below and shows that no name was dropped, merged or split in two.
    ASSERT_EQ(events.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(events[i].kind, "design");
        EXPECT_EQ(events[i].name, names[i]);
        EXPECT_EQ(events[i].json.Find("value"), nullptr);
    }
}

// A stage cleared while analytics is still starting: the clear's attribution event goes out at
// once, the progression events follow when analytics starts, in the order they were raised.
TEST_F(PlayEventTrackerTest, StageEventsRaisedBeforeAnalyticsStartsArriveLaterInOrder) {
    // Has to come before the first event, so that the analytics events are raised while there is
    // nothing to send them yet.
    NotStartedYet();
    PlayEventTracker::SendStartEventToAnalytics(1);
    PlayEventTracker::Stage01Clear();
    PlayEventTracker::SendCompleteEventToAnalytics(1);
    PlayEventTracker::SendCustomEventToAnalytics("Progress:AssistantOpen:StageNumber_2");
    // Four events were raised but only the attribution one is in the log; the three analytics
    // events are still held back.
    ASSERT_EQ(Summary().size(), 1u);
    EXPECT_EQ(Events()[0].kind, "attribution");

    AnalyticsWrapper::Initialize();
    // Raised after the start, so it must land behind the events that were held and not overtake
    // them.
    PlayEventTracker::SendStartEventToAnalytics(2);
    const std::vector<std::string> summary = Summary();
    // One attribution event, the analytics start, three held events and the new one make six; a
    // held event sent twice or lost would change the count.
    ASSERT_EQ(summary.size(), 6u);
    // Skips the first entry, whose text includes the token; its kind was checked above.
    EXPECT_THAT(std::vector<std::string>(summary.begin() + 1, summary.end()),
                ElementsAre("analytics-start", "progression Start 1", "progression Complete 1",
                            "design Progress:AssistantOpen:StageNumber_2", "progression Start 2"));
}

}  // namespace
