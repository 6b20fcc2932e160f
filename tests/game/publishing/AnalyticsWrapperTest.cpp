// The analytics wrapper holds back what is raised before the analytics service has started and
// sends it, in the order raised, when it starts; attribution never waits for analytics.

#include "game/publishing/AnalyticsWrapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "game/publishing/VantorPublishing.h"
#include "tests/game/publishing/PublishingTestSupport.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AnalyticsWrapperTest : public test::PublishingTest {};

TEST_F(AnalyticsWrapperTest, EventsRaisedBeforeTheStartArriveAfterItInOrderAheadOfLaterOnes) {
    NotStartedYet();
    engine::LogCapture log;
    AnalyticsWrapper::TrackProgressEvent(ProgressionStatus::Start, "1", std::nullopt);
    AnalyticsWrapper::TrackDesignEvent("Progress:AssistantOpen:StageNumber_1", std::nullopt);
    AnalyticsWrapper::TrackProgressEvent(ProgressionStatus::Fail, "1", 40);
    AnalyticsWrapper::TrackDesignEvent("Progress:Bonus", 0.5f);

    EXPECT_FALSE(AnalyticsWrapper::IsInitialized());
    EXPECT_EQ(AnalyticsWrapper::QueuedCount(), 4u);
    EXPECT_THAT(Summary(), IsEmpty()) << "nothing reaches the service before it starts";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "and nothing is refused by it";

    AnalyticsWrapper::Initialize();
    EXPECT_TRUE(AnalyticsWrapper::IsInitialized());
    EXPECT_TRUE(engine::Analytics::IsInitialized());
    EXPECT_EQ(AnalyticsWrapper::QueuedCount(), 0u);
    AnalyticsWrapper::TrackProgressEvent(ProgressionStatus::Complete, "1", std::nullopt);

    EXPECT_THAT(Summary(),
                ElementsAre("analytics-start", "progression Start 1",
                            "design Progress:AssistantOpen:StageNumber_1", "progression Fail 1 score=40",
                            "design Progress:Bonus value=0.5", "progression Complete 1"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

// The service alone starting does not start the wrapper: only the facade's start-up (the
// wrapper's Initialize) does, and the events wait for it.
TEST_F(AnalyticsWrapperTest, OnlyTheWrappersStartLetsEventsThrough) {
    NotStartedYet();
    engine::Analytics::Initialize();
    AnalyticsWrapper::TrackDesignEvent("first", std::nullopt);
    EXPECT_FALSE(AnalyticsWrapper::IsInitialized());
    EXPECT_EQ(AnalyticsWrapper::QueuedCount(), 1u);
    EXPECT_THAT(Summary(), ElementsAre("analytics-start"));

    AnalyticsWrapper::Initialize();
    AnalyticsWrapper::Initialize();  // a second start sends nothing twice
    AnalyticsWrapper::TrackDesignEvent("second", std::nullopt);
    EXPECT_THAT(Summary(), ElementsAre("analytics-start", "design first", "design second"));
}

TEST_F(AnalyticsWrapperTest, AttributionEventsDoNotWaitForAnalytics) {
    NotStartedYet();
    VantorPublishing::TrackProgressEvent(ProgressionStatus::Complete, "2");
    VantorPublishing::TrackEvent("a1a1a1");
    EXPECT_THAT(Summary(), ElementsAre("attribution a1a1a1"));

    AnalyticsWrapper::Initialize();
    EXPECT_THAT(Summary(), ElementsAre("attribution a1a1a1", "analytics-start", "progression Complete 2"));
}

}  // namespace
