// The facade's start-up: the mediation service first, the consent dialog when it applies, then
// attribution, analytics and the ads (in development builds only once the advertising-id step
// has answered); one facade for the whole run however often the stage loads; missing settings
// switch off only their own part; and no key, token or id ever reaches a log.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "game/publishing/AnalyticsSettings.h"
#include "game/publishing/AnalyticsWrapper.h"
#include "tests/game/publishing/FacadeTestSupport.h"

namespace {

using engine::AdFormat;
using engine::LogCapture;
using engine::LogLevel;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Attribution and analytics that write their starts into the calls, so the whole start-up
// reads as one sequence.
class NotedAttribution final : public engine::AttributionSdk {
public:
    // Only a reference to the caller's vector is kept, so that vector has to outlive the installed
    // service. Sharing the vector the mediation double writes to is what makes the order across
    // services comparable.
    explicit NotedAttribution(std::vector<std::string>& calls) : _calls(calls) {}
    engine::AttributionConfig config;
    void Start(const engine::AttributionConfig& c) override {
        // The copy is what the tests inspect afterwards, and it also drives IsStarted.
        config = c;
        _calls.push_back("attribution.Start");
    }
    // Started is read off the stored token, so a Start with an empty token still counts as not
    // started.
    bool IsStarted() const override { return !config.appToken.empty(); }
    // Events are accepted without a note, so only starts show up in the compared sequence.
    bool TrackEvent(std::string_view) override { return true; }

private:
    std::vector<std::string>& _calls;
};
class NotedAnalytics final : public engine::AnalyticsSdk {
public:
    explicit NotedAnalytics(std::vector<std::string>& calls) : _calls(calls) {}
    void Initialize() override { _calls.push_back("analytics.Initialize"); }
    // True even before Initialize, so the wrapper's own state has to come from the wrapper and not
    // from this answer.
    bool IsInitialized() const override { return true; }
    bool TrackProgressionEvent(engine::AnalyticsProgression, std::string_view, std::optional<int>) override {
        return true;
    }
    bool TrackDesignEvent(std::string_view, std::optional<float>) override { return true; }
    bool TrackAdImpression(AdFormat, const engine::AdInfo&) override { return true; }

private:
    std::vector<std::string>& _calls;
};

class FacadeStartupTest : public test::FacadeTest {};

TEST_F(FacadeStartupTest, StartsMediationThenConsentThenAttributionAnalyticsAndTheAds) {
    auto attributionService = std::make_unique<NotedAttribution>(calls);
    // The raw pointer is taken before the move, because the unique_ptr is null afterwards. Install
    // owns the object from then on and the test only looks at it.
    NotedAttribution* attribution = attributionService.get();
    engine::Attribution::Install(std::move(attributionService));
    engine::Analytics::Install(std::make_unique<NotedAnalytics>(calls));

    // Verbose logging adds the "SetVerboseLogging on" entry expected below.
    BuildFacade([](VantorPublishing& facade) { facade.mediationVerboseLogging = true; });
    RunFrames(1, kStep);
    // ElementsAre fixes the order as well as the content: options, key and verbosity have to be
    // set before InitializeSdk.
    EXPECT_THAT(calls, ElementsAre("mediation.SetDataProcessingOptions 0", "mediation.SetSdkKey",
                                   "mediation.SetVerboseLogging on", "mediation.InitializeSdk"));
    // The note for SetSdkKey leaves out the key, so the value is compared here separately.
    EXPECT_EQ(mediation->sdkKey, "sdkkey-secret-2");
    // Emptying the notes after each step lets the next expectation name just what that step
    // caused.
    calls.clear();

    // The argument says whether the consent dialog applies: true brings it up, false goes straight
    // on, as the next test shows.
    mediation->AnswerInitialized(true);
    EXPECT_THAT(calls, ElementsAre("mediation.ShowConsentDialog")) << "nothing else starts before consent";
    calls.clear();
    // Frames pass without an answer to show that the start waits for the dismissal and not for
    // time.
    RunFrames(3, kStep);
    EXPECT_THAT(calls, IsEmpty());

    // No frame runs between the dismissal and the checks, so the calls expected next have to be
    // made from within this call.
    mediation->DismissConsent();
    // A development build has a fourth entry, the identifier request, after the three common ones.
    const std::vector<std::string> beforeAds =
        engine::Application::IsDevelopmentBuild()
            ? std::vector<std::string>{"attribution.Start", "analytics.Initialize",
                                       "mediation.SubscribeToAdRevenue", "advertisingId.RequestAsync"}
            : std::vector<std::string>{"attribution.Start", "analytics.Initialize",
                                       "mediation.SubscribeToAdRevenue"};
    // This has to stop the test on failure: with fewer notes, the iterator range on the next line
    // would run past the end of the vector.
    ASSERT_GE(calls.size(), beforeAds.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + beforeAds.size()), beforeAds);
    EXPECT_TRUE(AnalyticsWrapper::IsInitialized());
    EXPECT_EQ(attribution->config.appToken, "apptoken-secret-1");
    EXPECT_EQ(attribution->config.environment, engine::Application::IsDevelopmentBuild()
                                                   ? engine::AttributionEnvironment::Sandbox
                                                   : engine::AttributionEnvironment::Production);
    EXPECT_EQ(attribution->config.logLevel, engine::AttributionLogLevel::Info);
    // Suppressing is allowed only when the configured level asks for it. Here the level is Info,
    // so the flag stays false; the next test covers Suppress.
    EXPECT_FALSE(attribution->config.allowSuppressLogLevel);
    if (engine::Application::IsDevelopmentBuild()) {
        EXPECT_EQ(mediation->loads[AdFormat::Interstitial].size(), 0u) << "the ads wait for the identifier";
        calls.clear();
        // An answer with no identifier and no error still counts as an answer and releases the
        // ads.
        advertisingId->Answer({"", false, ""});
    }
    // The order is interstitial, banner, rewarded. The banner has no LoadAd entry, since creating
    // it takes the place of a load call.
    EXPECT_THAT(calls, ElementsAre("mediation.LoadAd interstitial inter-unit-secret",
                                   "mediation.CreateBanner banner-unit-secret bottom-centre",
                                   "mediation.SetBannerBackgroundColor banner-unit-secret white",
                                   "mediation.LoadAd rewarded reward-unit-secret"));
}

TEST_F(FacadeStartupTest, WithoutAConsentDialogTheStartGoesOnAtOnceAndSuppressAllowsSuppressing) {
    auto attributionService = std::make_unique<NotedAttribution>(calls);
    NotedAttribution* attribution = attributionService.get();
    engine::Attribution::Install(std::move(attributionService));
    BuildFacade(
        [](VantorPublishing& facade) { facade.attributionLogLevel = engine::AttributionLogLevel::Suppress; });
    RunFrames(1, kStep);
    mediation->AnswerInitialized(false);
    EXPECT_THAT(calls, Not(Contains("mediation.ShowConsentDialog")));
    EXPECT_THAT(calls, Contains("attribution.Start"));
    // Level and flag have to agree: the Suppress level is passed on together with the permission
    // to use it.
    EXPECT_TRUE(attribution->config.allowSuppressLogLevel);
    EXPECT_EQ(attribution->config.logLevel, engine::AttributionLogLevel::Suppress);
}

// The ads of a development build start only once the identifier request has answered; a device
// that cannot tell its identifier starts them at once.
TEST_F(FacadeStartupTest, InADevelopmentBuildTheAdsWaitForTheIdentifierOrStartAtOnceWhenUnsupported) {
    if (!engine::Application::IsDevelopmentBuild()) GTEST_SKIP() << "release builds skip the test-mode step";
    {
        BuildFacade();
        RunFrames(1, kStep);
        mediation->AnswerInitialized(false);
        // The request has to be pending before it can be answered, so the test stops here if it
        // was not made.
        ASSERT_TRUE(advertisingId->Asked());
        // Time alone must not release the ads, however many frames go by without an answer.
        RunFrames(40, kStep);
        EXPECT_TRUE(mediation->loads[AdFormat::Interstitial].empty());
        EXPECT_TRUE(mediation->loads[AdFormat::Rewarded].empty());
        EXPECT_THAT(calls, Not(Contains(HasSubstr("CreateBanner"))));
        // A failed request releases the ads too, or an error would leave the build without any.
        // All three formats start within this call.
        advertisingId->Answer({"", false, "no service"});
        EXPECT_EQ(mediation->loads[AdFormat::Interstitial].size(), 1u);
        EXPECT_EQ(mediation->loads[AdFormat::Rewarded].size(), 1u);
        EXPECT_THAT(calls, Contains(HasSubstr("CreateBanner")));
        EXPECT_THAT(calls, Not(Contains("mediation.SetTestDeviceAdvertisingIds")))
            << "no identifier, no test device";
    }
    // The first facade has to be gone before the second is built, or the second would be the copy
    // that destroys itself. The frame lets the destruction take effect.
    engine::Destroy(VantorPublishing::Instance()->GetGameObject());
    RunFrames(1, kStep);
    ASSERT_EQ(VantorPublishing::Instance(), nullptr);
    // Loads from the first half would otherwise add to the count of 1 expected below.
    mediation->loads.clear();
    // Set before the start-up reaches the identifier step. No Answer follows in this half, so a
    // facade that still waited would load nothing.
    advertisingId->supported = false;
    LogCapture log;
    BuildFacade();
    RunFrames(1, kStep);
    mediation->AnswerInitialized(false);
    EXPECT_EQ(mediation->loads[AdFormat::Interstitial].size(), 1u) << "unsupported: the ads start at once";
    EXPECT_TRUE(log.Contains(LogLevel::Info, "isSupportedAdvertisingId: false"));
}

// Test mode tells whether an identifier was found and registers it, never showing its value.
TEST_F(FacadeStartupTest, NoKeyTokenOrIdReachesAnyLogLine) {
    if (!engine::Application::IsDevelopmentBuild()) GTEST_SKIP() << "release builds skip the test-mode step";
    // The capture begins before the facade is built, so lines logged while it is set up are
    // examined too.
    LogCapture log;
    BuildFacade();
    RunFrames(1, kStep);
    mediation->AnswerInitialized(false);
    advertisingId->Answer({"38400000-8cf0-11bd-b23e-10b96e40000d", true, ""});
    // The identifier does have to reach the mediation service in full; it is only the logs that
    // must not hold it.
    EXPECT_THAT(mediation->testDevices, ElementsAre("38400000-8cf0-11bd-b23e-10b96e40000d"));
    // These calls take the paths that handle unit ids after the start: a load, a paid impression,
    // a readiness query and a show request.
    mediation->Loaded(AdFormat::Banner, "banner-unit-secret");
    mediation->Paid(AdFormat::Banner, "banner-unit-secret", {"Net", 0.02});
    VantorPublishing::IsInterstitialAdReady();
    VantorPublishing::ShowRewardedAd();
    RunFrames(20, kStep);

    EXPECT_TRUE(log.Contains(LogLevel::Info, "isSupportedAdvertisingId: true"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "advertisingId: found, trackingEnabled: true, error: "));
    const std::vector<std::string> secrets = {"apptoken-secret-1",
                                              "sdkkey-secret-2",
                                              "inter-unit-secret",
                                              "banner-unit-secret",
                                              "reward-unit-secret",
                                              "ios-inter-secret",
                                              "38400000-8cf0-11bd-b23e-10b96e40000d"};
    // The event log is a file of its own, apart from the captured log lines, so it is read back
    // and searched as well.
    std::ifstream in(engine::EventLog::FilePath());
    const std::string events((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Shows that the file was read and holds the paid impression; without this, an empty file
    // would pass every absence check below.
    EXPECT_THAT(events, HasSubstr("ad-impression"));
    for (const std::string& secret : secrets) {
        EXPECT_THAT(events, Not(HasSubstr(secret)));
        for (const engine::LogEntry& entry : log.Entries())
            EXPECT_THAT(entry.message, Not(HasSubstr(secret)));
    }
}

TEST_F(FacadeStartupTest, AMissingAdUnitIdSwitchesOffOnlyThatFormatWithItsLogLine) {
    struct Case {
        const char* what;
        // A pointer to member lets one loop empty a different setting in each round, through
        // f.*c.id.
        std::string VantorPublishing::*id;
        const char* line;
        // Has to match one of the three strings in the loop below exactly, since it is compared
        // for equality there.
        const char* absentCall;
    };
    const Case cases[] = {
        {"interstitial", &VantorPublishing::androidInterstitialAdUnitId, "InterstitialAdUnitId is not set",
         "LoadAd interstitial"},
        {"banner", &VantorPublishing::androidBannerAdUnitId, "BannerAdUnitId is not set", "CreateBanner"},
        {"rewarded", &VantorPublishing::androidRewardedAdUnitId, "RewardedAdUnitId is not set",
         "LoadAd rewarded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        LogCapture log;
        VantorPublishing* facade = BuildFacade([&](VantorPublishing& f) { f.*c.id = ""; });
        RunFrames(1, kStep);
        StartUp();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.line));
        int present = 0;
        for (const char* call : {"LoadAd interstitial", "CreateBanner", "LoadAd rewarded"}) {
            // A substring search is enough because a note carries more text: "mediation.LoadAd
            // interstitial inter-unit-secret" contains "LoadAd interstitial".
            const bool made = std::any_of(calls.begin(), calls.end(), [&](const std::string& s) {
                return s.find(call) != std::string::npos;
            });
            // The std::string makes this a comparison of text; two const char pointers would be
            // compared by address.
            if (std::string(call) == c.absentCall) {
                EXPECT_FALSE(made) << call;
            } else {
                EXPECT_TRUE(made) << call;
                ++present;
            }
        }
        // Three formats less the one switched off leaves 2.
        EXPECT_EQ(present, 2);
        // Each round needs the previous facade gone, or its own would give way to the one already
        // there.
        engine::Destroy(facade->GetGameObject());
        RunFrames(1, kStep);
    }
}

TEST_F(FacadeStartupTest, AMissingAttributionTokenIsAWarningAndTheRestStarts) {
    LogCapture log;
    // Clearing the token after the facade has its usual settings leaves everything else in place,
    // so what still starts can be checked.
    BuildFacade([](VantorPublishing& facade) { facade.attributionAppToken.clear(); });
    RunFrames(1, kStep);
    StartUp();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the attribution app token is not set"));
    EXPECT_FALSE(engine::Attribution::IsStarted());
    EXPECT_TRUE(AnalyticsWrapper::IsInitialized());
    EXPECT_EQ(mediation->loads[AdFormat::Interstitial].size(), 1u);
}

// An event raised before analytics starts goes out after the start and before later ones.
TEST_F(FacadeStartupTest, AnEventRaisedBeforeTheStartArrivesAfterItAndBeforeLaterOnes) {
    // Raised before a facade exists: the waiting events do not depend on the object being there.
    VantorPublishing::TrackProgressEvent(ProgressionStatus::Start, "1");
    VantorPublishing::TrackEvent("k3v9qa");  // attribution is not started yet either: refused
    BuildFacade();
    RunFrames(1, kStep);
    // The facade has run a frame by now, but mediation has not answered, so this event joins the
    // first one in the queue.
    VantorPublishing::TrackCustomEvent("Progress:AssistantOpen:StageNumber_1");
    EXPECT_TRUE(EventKinds().empty());
    StartUp();
    VantorPublishing::TrackProgressEvent(ProgressionStatus::Complete, "1");
    VantorPublishing::TrackEvent("p7m2xd");
    // "k3v9qa" is absent because attribution keeps no queue: an event raised too early is dropped,
    // while the early progress and design events follow the analytics start.
    EXPECT_THAT(EventKinds(), ElementsAre("attribution-start", "analytics-start", "progression Start 1",
                                          "design Progress:AssistantOpen:StageNumber_1",
                                          "progression Complete 1", "attribution p7m2xd"));
}

// The stage builds a facade on every load; the first stays for the whole run and the copies go.
TEST_F(FacadeStartupTest, ASecondFacadeDestroysItselfAndTheStartRunsOnceAcrossReloads) {
    // The builder runs on each load of the scene, so every reload makes another facade.
    engine->RegisterScene("Stage", [this] { BuildFacade(); });
    engine->LoadScene("Stage");
    RunFrames(2, kStep);
    VantorPublishing* first = VantorPublishing::Instance();
    ASSERT_NE(first, nullptr);
    // The static accessor has to lead to the surviving facade's own component, not to one on a
    // copy.
    EXPECT_EQ(VantorPublishing::GetAdTimer(), first->GetComponent<AdTimer>());
    StartUp();
    // With the first load this makes four facades built in all, of which one may remain. The
    // frames give each copy time to go.
    for (int load = 0; load < 3; ++load) {
        engine->LoadScene("Stage");
        RunFrames(3, kStep);
    }
    EXPECT_EQ(VantorPublishing::Instance(), first);
    EXPECT_FALSE(first->IsDestroyed());
    int facades = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (engine::GameObject* object : engine->AllObjects()) facades += object->Name() == "VantorPublishing";
    EXPECT_EQ(facades, 1);
    // One initialization and one interstitial load over four stage loads: the copies start nothing
    // before they go.
    EXPECT_EQ(CountCalls("mediation.InitializeSdk"), 1u);
    EXPECT_EQ(mediation->loads[AdFormat::Interstitial].size(), 1u);
}

// --- settings files ---

class FacadeSettingsTest : public test::FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        _assets = test::TestTempPath("motel-facade-assets");
        // Opening an ofstream does not create directories, so the folder has to exist before Write
        // is called.
        std::filesystem::create_directories(_assets / "TextAssets/VantorPublishing");
        engine::Application::SetAssetsPath(_assets.string());
    }
    void TearDown() override {
        FacadeTest::TearDown();
        std::filesystem::remove_all(_assets);
    }
    void Write(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // LoadSettings reads it. Opening it also replaces what an earlier round wrote.
        std::ofstream(_assets / "TextAssets/VantorPublishing/PublishingSettings.json") << text;
    }
    std::filesystem::path _assets;
};

TEST_F(FacadeSettingsTest, TheShippedSettingsHoldStandInsAndTheAnalyticsKeysAreEmpty) {
    // Replaces the temporary folder from SetUp with the source tree's assets, so the files checked
    // are the real ones.
    engine::Application::SetAssetsPath(MOTEL_SOURCE_ASSETS_DIR);
    LogCapture log;
    // LoadSettings runs inside the adjustment, before the facade's first frame, so the start-up
    // would use the loaded values.
    VantorPublishing* facade = BuildFacade([](VantorPublishing& f) { EXPECT_TRUE(f.LoadSettings()); });
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_FALSE(facade->attributionAppToken.empty());
    EXPECT_FALSE(facade->mediationSdkKey.empty());
    EXPECT_FALSE(facade->androidInterstitialAdUnitId.empty());
    EXPECT_FALSE(facade->androidBannerAdUnitId.empty());
    EXPECT_FALSE(facade->androidRewardedAdUnitId.empty());
    const std::optional<AnalyticsSettings> analytics = AnalyticsSettings::Load();
    // Empty keys are a valid file, not a failed load. The test stops here without a value because
    // the next lines dereference it.
    ASSERT_TRUE(analytics.has_value());
    EXPECT_TRUE(analytics->androidGameKey.empty() && analytics->androidSecretKey.empty() &&
                analytics->iosGameKey.empty() && analytics->iosSecretKey.empty())
        << "the real keys are the phone port's";
}

TEST_F(FacadeSettingsTest, ABrokenFileIsAnErrorNamingFileAndFieldAndLeavesEverySettingEmpty) {
    struct Case {
        const char* what;
        const char* text;  // empty: no file
        const char* named;
    };
    // All fields but attributionAppToken, without the braces, so each broken text below can be
    // built by adding to this one.
    const std::string good =
        R"("attributionLogLevel":"info","mediationSdkKey":"k","iosInterstitialAdUnitId":"a",)"
        R"("iosBannerAdUnitId":"a","iosRewardedAdUnitId":"a","androidInterstitialAdUnitId":"a",)"
        R"("androidBannerAdUnitId":"a","androidRewardedAdUnitId":"a","showBannerAd":true,)"
        R"("mediationVerboseLogging":false)";
    const std::string missingToken = "{" + good + "}";
    const std::string wrongType = R"({"attributionAppToken":5,)" + good + "}";
    // The first "info" is the log level's value. The text before it is kept, "loud" goes in, and
    // the rest resumes 4 characters on, the length of "info", so the JSON stays well formed and
    // only the level is unknown.
    const std::string badLevel = R"({"attributionAppToken":"t",)" + good.substr(0, good.find("info")) +
                                 "loud" + good.substr(good.find("info") + 4) + "}";
    // The cases hold pointers into the strings above, so those strings have to live as long as the
    // loop.
    const Case cases[] = {
        {"no file", "", "PublishingSettings.json"},
        {"not JSON", "{ secret-value", "PublishingSettings.json"},
        {"missing field", missingToken.c_str(), "'attributionAppToken'"},
        {"wrong type", wrongType.c_str(), "'attributionAppToken'"},
        {"unknown level", badLevel.c_str(), "'attributionLogLevel'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing a file that is not there is no error, so this also works in the first round and
        // leaves the "no file" case truly without one.
        std::filesystem::remove(_assets / "TextAssets/VantorPublishing/PublishingSettings.json");
        if (*c.text) Write(c.text);
        LogCapture log;
        VantorPublishing* facade = BuildFacade([](VantorPublishing& f) { EXPECT_FALSE(f.LoadSettings()); });
        EXPECT_TRUE(log.Contains(LogLevel::Error, "TextAssets/VantorPublishing/PublishingSettings.json"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.named));
        EXPECT_TRUE(facade->attributionAppToken.empty());
        EXPECT_TRUE(facade->mediationSdkKey.empty());
        EXPECT_TRUE(facade->androidInterstitialAdUnitId.empty());
        EXPECT_TRUE(facade->androidBannerAdUnitId.empty());
        // The texts built from the good fields say true here, so false shows that a file with one
        // bad field is not applied in part.
        EXPECT_FALSE(facade->showBannerAd);
        // The "not JSON" text contains "secret-value", so an error that quoted the file's content
        // would be caught here.
        for (const engine::LogEntry& entry : log.Entries())
            EXPECT_THAT(entry.message, Not(HasSubstr("secret")));
        // Empty settings: every format is off with its line.
        RunFrames(1, kStep);
        StartUp();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "InterstitialAdUnitId is not set"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "BannerAdUnitId is not set"));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "RewardedAdUnitId is not set"));
        engine::Destroy(facade->GetGameObject());
        RunFrames(1, kStep);
        // The reset covers the whole process, so the paths and both scripted services are set up
        // again for the next round.
        engine::ProcessState::ResetAll();
        engine::Application::SetPersistentDataPath((_assets / "data").string());
        engine::Application::SetAssetsPath(_assets.string());
        engine::AdMediation::Install(std::make_unique<test::ScriptedMediation>(calls));
        // Install takes ownership, so the fixture's pointer is fetched back from the service. Left
        // alone, it would still refer to the previous round's object.
        mediation = static_cast<test::ScriptedMediation*>(&engine::AdMediation::Sdk());
        engine::AdvertisingId::Install(std::make_unique<test::ScriptedAdvertisingId>(calls));
        advertisingId = static_cast<test::ScriptedAdvertisingId*>(&engine::AdvertisingId::Source());
    }
}

}  // namespace
