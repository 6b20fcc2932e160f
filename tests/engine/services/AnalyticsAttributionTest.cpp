// The attribution and analytics stand-ins: both start not started and refuse events until the
// game starts them, each writes its start line once, the attribution app token is written
// nowhere, ad impressions carry the network and revenue, and another service can be installed
// in their place (the phone port's).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "tests/engine/services/EventLogTestSupport.h"

namespace {

using engine::Analytics;
using engine::Attribution;
using engine::LogCapture;
using engine::LogLevel;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Both services are process-wide and reached through static calls, and the base fixture hands them
// over already started. This fixture swaps in fresh ones, so a test can watch the start itself and
// has to start whatever service it wants to use.
class ServiceStandInsTest : public test::EventLogTest {
protected:
    void SetUp() override {
        // The base must run first: it points the data folder at a temporary one and starts both
        // services. In the other order its start would undo the two Install calls, and the tests
        // would begin with started services.
        EventLogTest::SetUp();
        // A fresh program's services: not started.
        Analytics::Install(nullptr);
        Attribution::Install(nullptr);
    }
    // Reads the file anew on each call and keeps its order, so one ElementsAre can check the
    // number and the sequence of events together.
    std::vector<std::string> Kinds() {
        std::vector<std::string> kinds;
        for (const engine::LoggedEvent& event : Events()) kinds.push_back(event.kind);
        return kinds;
    }
};

TEST_F(ServiceStandInsTest, BothRefuseEventsUntilStartedAndWriteTheirStartLineOnce) {
    LogCapture log;
    EXPECT_FALSE(Attribution::IsStarted());
    EXPECT_FALSE(Analytics::IsInitialized());
    EXPECT_FALSE(Attribution::TrackEvent("a1b2c3"));
    EXPECT_FALSE(Analytics::TrackDesignEvent("early"));
    EXPECT_FALSE(Analytics::TrackAdImpression(engine::AdFormat::Banner, {"Net", 0.5}));
    // One warning for each of the three refused events; asking whether a service is started adds
    // none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    // The base removed the data folder along with its start lines, so a file here could only come
    // from a refused event.
    EXPECT_FALSE(std::filesystem::exists(LogFile()));

    engine::AttributionConfig config;
    config.appToken = "app-token-never-written";
    config.environment = engine::AttributionEnvironment::Production;
    config.logLevel = engine::AttributionLogLevel::Suppress;
    config.allowSuppressLogLevel = true;
    Attribution::Start(config);
    Attribution::Start(config);
    Analytics::Initialize();
    Analytics::Initialize();
    // The same token was refused above, so the start alone makes the difference.
    ASSERT_TRUE(Attribution::TrackEvent("a1b2c3"));
    ASSERT_TRUE(Analytics::TrackDesignEvent("in time"));

    // The exact list shows both that the second start of each service wrote nothing and that the
    // refused events were not kept back and written later.
    EXPECT_THAT(Kinds(), ElementsAre("attribution-start", "analytics-start", "attribution", "design"));
    const std::vector<engine::LoggedEvent> events = Events();
    EXPECT_EQ(events[0].json.At("environment").AsString(), "production");
    EXPECT_EQ(events[0].json.At("logLevel").AsString(), "suppress");
    EXPECT_EQ(events[1].json.Members().size(), 3u) << "time, utc and kind only";
    // Searches the raw text instead of known members, so the token would be found under whatever
    // key it was written.
    EXPECT_THAT(LogText(), Not(HasSubstr("app-token-never-written")));
    for (const engine::LogEntry& entry : log.Entries())
        EXPECT_THAT(entry.message, Not(HasSubstr("app-token-never-written")));
}

TEST_F(ServiceStandInsTest, AttributionWithoutAnAppTokenStaysUnstarted) {
    LogCapture log;
    // An empty config has no app token. The start is then refused with a warning and leaves no
    // start line.
    Attribution::Start({});
    EXPECT_FALSE(Attribution::IsStarted());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "app token"));
    EXPECT_FALSE(std::filesystem::exists(LogFile()));
}

TEST_F(ServiceStandInsTest, TheStartLineNamesTheEnvironmentAndLevel) {
    struct Case {
        engine::AttributionEnvironment environment;
        engine::AttributionLogLevel level;
        const char* environmentName;
        const char* levelName;
    };
    const Case cases[] = {
        {engine::AttributionEnvironment::Sandbox, engine::AttributionLogLevel::Info, "sandbox", "info"},
        {engine::AttributionEnvironment::Sandbox, engine::AttributionLogLevel::Verbose, "sandbox", "verbose"},
        {engine::AttributionEnvironment::Production, engine::AttributionLogLevel::Warn, "production", "warn"},
    };
    for (const Case& c : cases) {
        // A service that is already started writes no second start line, so each case needs a
        // fresh one. The file goes too, or the second case would find two events and read the
        // first case's line at index 0.
        Attribution::Install(nullptr);
        std::filesystem::remove(LogFile());
        engine::AttributionConfig config;
        // One character is enough here: the app token is not held to the form that event tokens
        // must have.
        config.appToken = "x";
        config.environment = c.environment;
        config.logLevel = c.level;
        Attribution::Start(config);
        const std::vector<engine::LoggedEvent> events = Events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].json.At("environment").AsString(), c.environmentName);
        EXPECT_EQ(events[0].json.At("logLevel").AsString(), c.levelName);
    }
}

TEST_F(ServiceStandInsTest, AnAdImpressionCarriesFormatNetworkAndRevenueWhenKnown) {
    Analytics::Initialize();
    ASSERT_TRUE(Analytics::TrackAdImpression(engine::AdFormat::Interstitial, {"Stand-in Network", 0.0125}));
    // A negative revenue stands for one that is not known.
    ASSERT_TRUE(Analytics::TrackAdImpression(engine::AdFormat::Rewarded, {"Other", -1.0}));
    const std::vector<engine::LoggedEvent> events = Events();
    // The start line is event 0, so the two impressions are events 1 and 2.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].kind, "ad-impression");
    EXPECT_EQ(events[1].json.At("format").AsString(), "interstitial");
    EXPECT_EQ(events[1].json.At("network").AsString(), "Stand-in Network");
    EXPECT_DOUBLE_EQ(events[1].json.At("revenue").AsDouble(), 0.0125);
    EXPECT_EQ(events[2].json.At("format").AsString(), "rewarded");
    // Find gives null for an absent member, which tells a revenue left out from one written as 0
    // or -1.
    EXPECT_EQ(events[2].json.Find("revenue"), nullptr) << "an unknown revenue is left out";
}

// The phone port's services replace the stand-ins; the shorthands reach them.
class CountingAnalytics final : public engine::AnalyticsSdk {
public:
    // Keeps a reference to the caller's list, so the list must outlive the time this service is
    // installed.
    explicit CountingAnalytics(std::vector<std::string>& calls) : _calls(calls) {}
    void Initialize() override { _calls.push_back("Initialize"); }
    // True even before Initialize, so a later false can only come from another service.
    bool IsInitialized() const override { return true; }
    bool TrackProgressionEvent(engine::AnalyticsProgression, std::string_view progress,
                               std::optional<int>) override {
        _calls.push_back("progression " + std::string(progress));
        return true;
    }
    bool TrackDesignEvent(std::string_view name, std::optional<float>) override {
        _calls.push_back("design " + std::string(name));
        return true;
    }
    bool TrackAdImpression(engine::AdFormat format, const engine::AdInfo&) override {
        _calls.push_back(std::string("ad ") + engine::AdFormatName(format));
        return true;
    }

private:
    std::vector<std::string>& _calls;
};

TEST_F(ServiceStandInsTest, AnInstalledServiceTakesTheCallsAndIsNamedUntilPutBack) {
    std::vector<std::string> calls;
    // Install takes over the service, while the list stays with the test, which can still read it
    // afterwards.
    Analytics::Install(std::make_unique<CountingAnalytics>(calls));
    Analytics::Initialize();
    Analytics::TrackProgressionEvent(engine::AnalyticsProgression::Start, "2");
    Analytics::TrackDesignEvent("d");
    Analytics::TrackAdImpression(engine::AdFormat::Banner, {});
    EXPECT_THAT(calls, ElementsAre("Initialize", "progression 2", "design d", "ad banner"));
    EXPECT_FALSE(std::filesystem::exists(LogFile()));
    // Differences lists what departs from a fresh process, so a test that forgets to put the
    // service back can be named.
    EXPECT_THAT(engine::ProcessState::Differences(), Contains(HasSubstr("analytics service left installed")));

    Analytics::Install(nullptr);
    EXPECT_FALSE(Analytics::IsInitialized()) << "back to a fresh, unstarted stand-in";
    Analytics::Initialize();
    EXPECT_THAT(engine::ProcessState::Differences(), Contains(HasSubstr("Analytics left initialised")));
}

}  // namespace
