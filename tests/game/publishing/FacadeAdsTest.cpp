// The facade's ads once started: a failed load is tried again after 2, 4, 8, 16, 32 and then 64
// seconds of game time and a load starts the count afresh; the banner shows when wanted, even
// when wanted before it first loaded, and its height counts only while it is wanted; the ad
// timer shows an interstitial at its interval, loses an interval that finds none ready and
// stands still while the game does; the five events go to their subscribers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Screen.h"
#include "tests/game/publishing/FacadeTestSupport.h"

namespace {

using engine::AdFormat;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

class FacadeAdsTest : public test::FacadeTest {
protected:
    void Start(const std::function<void(VantorPublishing&)>& adjust = {}) {
        facade = BuildFacade(adjust);
        RunFrames(1, kStep);
        StartUp();
    }
    VantorPublishing* facade = nullptr;
};

// Each failed load of a full-screen format is tried again after 2^min(6, failures) seconds of
// game time, not earlier; a filled load starts the count again.
TEST_F(FacadeAdsTest, FailedLoadsRetryAfterADoublingDelayCappedAt64SecondsAndALoadResetsIt) {
    struct Format {
        AdFormat format;
        const char* id;
    };
    for (const Format f : {Format{AdFormat::Interstitial, "inter-unit-secret"},
                           Format{AdFormat::Rewarded, "reward-unit-secret"}}) {
        SCOPED_TRACE(engine::AdFormatName(f.format));
        mediation->loads.clear();
        Start();
        std::vector<double>& loads = mediation->loads[f.format];
        ASSERT_EQ(loads.size(), 1u);
        auto failAndTimeTheReload = [&]() -> double {
            const std::size_t before = loads.size();
            const double failedAt = engine::Time::GameTime();
            mediation->LoadFailed(f.format, f.id);
            EXPECT_EQ(loads.size(), before) << "no reload at once";
            if (!RunUntil([&] { return loads.size() > before; }, 70.0)) return -1.0;
            EXPECT_EQ(loads.size(), before + 1) << "one reload per failure";
            return loads.back() - failedAt;
        };
        const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
        for (const double delay : expected) {
            const double waited = failAndTimeTheReload();
            EXPECT_GE(waited, delay - 1e-3) << "reloaded before " << delay << " s";
            EXPECT_LT(waited, delay + kStep + 1e-3) << "expected after " << delay << " s";
        }
        mediation->Loaded(f.format, f.id);
        for (const double delay : {2.0, 4.0}) {
            const double waited = failAndTimeTheReload();
            EXPECT_NEAR(waited, delay, kStep + 1e-3) << "the sequence starts again after a load";
        }
        // Another unit's answers are not this behaviour's.
        const std::size_t before = loads.size();
        mediation->LoadFailed(f.format, "someone-elses-unit");
        RunFrames(static_cast<int>(5.0 / kStep), kStep);
        EXPECT_EQ(loads.size(), before);
        engine::Destroy(facade->GetGameObject());
        RunFrames(1, kStep);
    }
}

TEST_F(FacadeAdsTest, AHiddenAdIsReplacedAtOnceAndRaisesItsEvents) {
    std::vector<std::string> raised;
    VantorPublishing::OnBeforeShowInterstitialEvent.Subscribe(
        [&] { raised.push_back("before interstitial"); });
    VantorPublishing::OnAfterHideInterstitialEvent.Subscribe([&] { raised.push_back("after interstitial"); });
    VantorPublishing::OnBeforeShowRewardedAdEvent.Subscribe([&] { raised.push_back("before rewarded"); });
    const int afterRewarded =
        VantorPublishing::OnAfterHideRewardedAdEvent.Subscribe([&] { raised.push_back("after rewarded"); });
    VantorPublishing::OnReceiveRewardEvent.Subscribe([&] { raised.push_back("reward"); });
    Start();

    VantorPublishing::ShowInterstitialAd();
    VantorPublishing::ShowRewardedAd();
    EXPECT_THAT(raised, ElementsAre()) << "nothing ready, nothing shown";
    mediation->ready[AdFormat::Interstitial] = true;
    mediation->ready[AdFormat::Rewarded] = true;
    ASSERT_TRUE(VantorPublishing::IsInterstitialAdReady());
    VantorPublishing::ShowInterstitialAd();
    mediation->Hidden(AdFormat::Interstitial, "inter-unit-secret");
    EXPECT_EQ(mediation->loads[AdFormat::Interstitial].size(), 2u) << "the next one loads at once";
    VantorPublishing::ShowRewardedAd();
    mediation->Rewarded("reward-unit-secret");
    mediation->Hidden(AdFormat::Rewarded, "reward-unit-secret");
    EXPECT_EQ(mediation->loads[AdFormat::Rewarded].size(), 2u);
    EXPECT_THAT(raised, ElementsAre("before interstitial", "after interstitial", "before rewarded", "reward",
                                    "after rewarded"));
    EXPECT_THAT(calls, Contains("mediation.ShowAd interstitial inter-unit-secret"));
    EXPECT_THAT(calls, Contains("mediation.ShowAd rewarded reward-unit-secret"));

    EXPECT_TRUE(VantorPublishing::OnAfterHideRewardedAdEvent.Unsubscribe(afterRewarded));
    EXPECT_FALSE(VantorPublishing::OnAfterHideRewardedAdEvent.Unsubscribe(afterRewarded));
    raised.clear();
    mediation->Hidden(AdFormat::Rewarded, "reward-unit-secret");
    EXPECT_THAT(raised, ElementsAre());
    VantorPublishing::ShowMediationDebugger();
    EXPECT_THAT(calls, Contains("mediation.ShowMediationDebugger"));
}

TEST_F(FacadeAdsTest, TheBannerHeightIsTheAdaptiveHeightInPixelsOnlyWhileTheBannerIsWanted) {
    EXPECT_EQ(VantorPublishing::GetBannerAdHeight(), 0.0f) << "no facade";
    Start([](VantorPublishing& f) { f.showBannerAd = false; });
    mediation->Loaded(AdFormat::Banner, "banner-unit-secret");
    EXPECT_EQ(VantorPublishing::GetBannerAdHeight(), 0.0f) << "a banner exists but is not wanted";

    struct Case {
        int width;
        float density;
        float pixels;
    };
    // 1080 px at 2.75 is 392.7 points wide: a 50-point banner, 137.5 px. A tablet 2048 px wide
    // at 2 is 1024 points: a 90-point banner, 180 px.
    for (const Case c : {Case{1080, 2.75f, 137.5f}, Case{2048, 2.0f, 180.0f}}) {
        engine::Screen::SetSize(c.width, 1920);
        mediation->density = c.density;
        VantorPublishing::ShowBannerAd();
        EXPECT_FLOAT_EQ(VantorPublishing::GetBannerAdHeight(), c.pixels);
        EXPECT_NEAR(mediation->lastBannerWidthPoints, c.width / c.density, 1e-3);
    }
    VantorPublishing::HideBannerAd();
    EXPECT_EQ(VantorPublishing::GetBannerAdHeight(), 0.0f);
    EXPECT_THAT(calls, Contains("mediation.HideBanner banner-unit-secret"));
}

TEST_F(FacadeAdsTest, ABannerWantedBeforeItsFirstLoadShowsWhenItLoads) {
    Start([](VantorPublishing& f) { f.showBannerAd = false; });
    VantorPublishing::ShowBannerAd();
    EXPECT_EQ(CountCalls("mediation.ShowBanner banner-unit-secret"), 0u) << "nothing to show yet";
    EXPECT_FALSE(facade->_isBannerAdInitialized);
    mediation->Loaded(AdFormat::Banner, "banner-unit-secret");
    EXPECT_EQ(CountCalls("mediation.ShowBanner banner-unit-secret"), 1u);
    EXPECT_TRUE(facade->_isBannerAdInitialized);
    mediation->Loaded(AdFormat::Banner, "banner-unit-secret");  // a reload shows nothing again
    EXPECT_EQ(CountCalls("mediation.ShowBanner banner-unit-secret"), 1u);
}

TEST_F(FacadeAdsTest, ABannerNotWantedAtItsFirstLoadStaysHidden) {
    Start([](VantorPublishing& f) { f.showBannerAd = true; });
    VantorPublishing::HideBannerAd();
    EXPECT_EQ(CountCalls("mediation.HideBanner banner-unit-secret"), 0u) << "not loaded yet";
    mediation->Loaded(AdFormat::Banner, "banner-unit-secret");
    EXPECT_EQ(CountCalls("mediation.ShowBanner banner-unit-secret"), 0u);
    EXPECT_TRUE(facade->_isBannerAdInitialized);
}

// The timer counts game time; at its interval it shows a ready ad. An interval that finds none
// ready is lost: the next try is a full interval later, even if an ad gets ready meanwhile.
TEST_F(FacadeAdsTest, TheAdTimerShowsAtItsIntervalAndAMissedIntervalWaitsAFullIntervalMore) {
    Start();
    AdTimer* timer = VantorPublishing::GetAdTimer();
    ASSERT_NE(timer, nullptr);
    timer->interval = 10.0f;
    timer->ResetTimer();
    std::vector<double> shown;
    VantorPublishing::OnBeforeShowInterstitialEvent.Subscribe(
        [&] { shown.push_back(engine::Time::GameTime()); });
    const double start = engine::Time::GameTime();

    RunUntil([&] { return engine::Time::GameTime() - start >= 12.0; }, 13.0);
    EXPECT_TRUE(shown.empty()) << "no ad was ready at 10 s";
    mediation->ready[AdFormat::Interstitial] = true;
    RunUntil([&] { return !shown.empty(); }, 20.0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(shown[0] - start, 20.0, 2 * kStep) << "a full interval after the missed one";

    // While the game stands still (an ad holds the time scale at 0), so does the timer.
    engine::Time::SetTimeScale(0.0f);
    RunFrames(static_cast<int>(30.0 / kStep), kStep);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_LT(timer->Elapsed(), 0.01f);
    engine::Time::SetTimeScale(1.0f);
    mediation->ready[AdFormat::Interstitial] = true;
    const double resumed = engine::Time::GameTime();
    RunUntil([&] { return shown.size() == 2; }, 15.0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NEAR(shown[1] - resumed, 10.0, 2 * kStep);

    // Paused, it does not count; an ad shown by hand starts its count afresh.
    timer->PauseTimer();
    mediation->ready[AdFormat::Interstitial] = true;
    RunFrames(static_cast<int>(15.0 / kStep), kStep);
    EXPECT_EQ(shown.size(), 2u);
    timer->ResumeTimer();
    RunFrames(static_cast<int>(5.0 / kStep), kStep);
    VantorPublishing::ShowInterstitialAd();
    EXPECT_EQ(timer->Elapsed(), 0.0f);
    EXPECT_FALSE(timer->IsReady());
}

TEST_F(FacadeAdsTest, WithoutAutoPlayTheTimerOnlyCounts) {
    Start();
    AdTimer* timer = VantorPublishing::GetAdTimer();
    timer->interval = 5.0f;
    timer->autoPlay = false;
    mediation->ready[AdFormat::Interstitial] = true;
    RunFrames(static_cast<int>(8.0 / kStep), kStep);
    EXPECT_THAT(calls, Not(Contains("mediation.ShowAd interstitial inter-unit-secret")));
    EXPECT_TRUE(timer->IsReady());
    EXPECT_NEAR(timer->Elapsed(), 8.0f, 2 * kStep);
}

// Paid impressions of every format reach analytics as ad revenue.
TEST_F(FacadeAdsTest, AdRevenueReachesAnalytics) {
    Start();
    mediation->Paid(AdFormat::Interstitial, "inter-unit-secret", {"Net A", 0.03});
    mediation->Paid(AdFormat::Banner, "banner-unit-secret", {"Net B", 0.001});
    std::vector<std::string> impressions;
    for (const engine::LoggedEvent& event : engine::EventLogReader::Read())
        if (event.kind == "ad-impression")
            impressions.push_back(event.json.At("format").AsString() + " " +
                                  event.json.At("network").AsString());
    EXPECT_THAT(impressions, ElementsAre("interstitial Net A", "banner Net B"));
}

}  // namespace
