// The facade's tracking calls reach the attribution and analytics services with what they were
// given; a progression status the services do not know goes out as Undefined.

#include "game/publishing/VantorPublishing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/game/publishing/PublishingTestSupport.h"

namespace {

using ::testing::ElementsAre;

// Sends events through the static facade and reads them back from the event log as text lines. The
// inherited SetUp starts analytics first, and Summary() renders the log in order, so a missing,
// extra or swapped event fails the comparison.
class VantorPublishingTest : public test::PublishingTest {};

// Both calls must log the same kind of event, differing only in the token.
TEST_F(VantorPublishingTest, TrackEventIsAnAttributionEventOfTheToken) {
    VantorPublishing::TrackEvent("x9y8z7");
    VantorPublishing::TrackAttributionEvent("p0o9i8");
    EXPECT_THAT(Summary(), ElementsAre("attribution x9y8z7", "attribution p0o9i8"));
}

TEST_F(VantorPublishingTest, ProgressEventsKeepTheirStatusProgressAndScore) {
    struct Case {
        ProgressionStatus status;
        // An empty score leaves out the "score=" part altogether; it is not logged as 0.
        std::optional<int> score;
        const char* expected;
    };
    // The 4 in each expected text is the progress string, not the status: the cast status 4 with
    // score 1 gives "Undefined 4 score=1".
    const std::vector<Case> cases = {
        {ProgressionStatus::Start, std::nullopt, "progression Start 4"},
        {ProgressionStatus::Complete, 250, "progression Complete 4 score=250"},
        {ProgressionStatus::Fail, -3, "progression Fail 4 score=-3"},
        {ProgressionStatus::Undefined, std::nullopt, "progression Undefined 4"},
        {static_cast<ProgressionStatus>(4), 1, "progression Undefined 4 score=1"},
        {static_cast<ProgressionStatus>(-2), std::nullopt, "progression Undefined 4"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        VantorPublishing::TrackProgressEvent(c.status, "4", c.score);
        expected.push_back(c.expected);
    }
    EXPECT_EQ(Summary(), expected);
}

TEST_F(VantorPublishingTest, CustomEventsKeepTheirNameAndValueOnlyWhenGiven) {
    VantorPublishing::TrackCustomEvent("Progress:UpdatePlayerMaxStock:TargetGrade_2");
    VantorPublishing::TrackCustomEvent("Progress:Coins", 12.75f);
    // Zero is a given value, so "value=0" must still appear.
    VantorPublishing::TrackCustomEvent("Progress:Zero", 0.0f);
    EXPECT_THAT(Summary(), ElementsAre("design Progress:UpdatePlayerMaxStock:TargetGrade_2",
                                       "design Progress:Coins value=12.75", "design Progress:Zero value=0"));
}

}  // namespace
