// The desktop's ad-mediation stand-in, driven by the engine's services pump through the real
// frame loop: loads that answer after their delay with the scripted or drawn outcome, the card
// that stands the game still, mutes it and takes its pointer, the close button's countdown,
// the consent dialog asked once, the banner strip, and what reaches the logs.

#include "engine/services/AdMediationStandIn.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/services/AdvertisingId.h"
#include "engine/services/EventLog.h"
#include "engine/services/EventLogReader.h"
#include "engine/services/ServicesPump.h"
#include "engine/services/StandIns.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/InterfaceInput.h"
#include "engine/ui/Ui.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::AdFormat;
using engine::AdMediation;
using engine::AdMediationStandIn;
using engine::PointerEvent;
using engine::Vector2;
using Overlay = AdMediationStandIn::Overlay;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The helpers load, query and show under this one id, so the ad that LoadOnce readies is the one
// ShowAndClose puts up.
constexpr const char* kUnit = "unit-7f3a9c";

class AdMediationStandInTest : public test::EngineTest {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("motel-ads-" + std::to_string(::getpid()) + "-XXXXXX"))
                .string();
        // mkdtemp replaces the X's inside the string itself, so the pattern has to be writable and
        // holds the real directory name afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
        root = pattern;
        // Set before the base class starts the engine, so that what the engine opens under the
        // data path lands in this test's directory.
        engine::Application::SetPersistentDataPath(root / "data");
        test::EngineTest::SetUp();
    }
    void TearDown() override {
        // The engine goes first, then the saves are closed and the process-wide state is reset.
        // The directory goes last, when nothing should be using its files any more.
        test::EngineTest::TearDown();
        engine::Prefs::Close();
        engine::ProcessState::ResetAll();
        std::error_code ignored;
        // The overload with an error code does not throw, so a leftover file cannot turn a passed
        // test into a failure.
        std::filesystem::remove_all(root, ignored);
    }

    AdMediationStandIn& Install(AdMediationStandIn::Settings settings) {
        auto standIn = std::make_unique<AdMediationStandIn>(settings);
        // The reference is taken before the move, because `standIn` is null after it. The caller
        // gets access but no ownership, and should use the reference of the newest Install.
        AdMediationStandIn& installed = *standIn;
        AdMediation::Install(std::move(standIn));
        return installed;
    }

    // Every callback of `format`, as "loaded", "failed", "displayed", "hidden", "reward" ...
    void Watch(AdMediationStandIn& ads, AdFormat format) {
        engine::AdCallbacks callbacks;
        callbacks.onLoaded = [this](const std::string&, const engine::AdInfo&) { heard.push_back("loaded"); };
        callbacks.onLoadFailed = [this](const std::string&, const engine::AdError&) {
            heard.push_back("failed");
        };
        callbacks.onDisplayed = [this](const std::string&, const engine::AdInfo&) {
            heard.push_back("displayed");
        };
        callbacks.onHidden = [this](const std::string&, const engine::AdInfo&) { heard.push_back("hidden"); };
        callbacks.onDisplayFailed = [this](const std::string&, const engine::AdError&,
                                           const engine::AdInfo&) { heard.push_back("display-failed"); };
        callbacks.onReceivedReward = [this](const std::string&, const engine::AdReward&,
                                            const engine::AdInfo&) { heard.push_back("reward"); };
        // Besides its place in the order, the info is kept so that a test can look at the amount.
        callbacks.onRevenuePaid = [this](const std::string&, const engine::AdInfo& info) {
            heard.push_back("revenue");
            lastRevenue = info;
        };
        ads.Subscribe(format, callbacks);
    }
    // Leaves `heard` empty, so an expectation on the result covers just what came since the
    // previous Take.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }

    // Adding a half rounds to the nearest frame. With frames of 0.02 s, 0.1 s is 5 frames even if
    // the division yields slightly less than 5, where a plain cast would lose one.
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds / kFrame + 0.5)); }

    // Loads, waits for the answer and tells it.
    bool LoadOnce(AdMediationStandIn& ads, AdFormat format) {
        ads.LoadAd(format, kUnit);
        // The extra 0.1 s goes past the delay, so a false result means that the load was not
        // filled and not that it is still running.
        RunSeconds(ads.GetSettings().loadSeconds + 0.1);
        return ads.IsAdReady(format, kUnit);
    }

    // Shows a ready card and closes it once the close button is there.
    void ShowAndClose(AdMediationStandIn& ads, AdFormat format) {
        // The ad has to be ready, as after a LoadOnce that returned true; otherwise no card comes
        // up and there is no button to tap.
        ads.ShowAd(format, kUnit);
        RunSeconds(ads.GetSettings().closeDelaySeconds + 0.1);
        // Read after the wait, because the button's rectangle has no width until the close delay
        // is over.
        const engine::PixelRect close = ads.CurrentOverlay().closeButton;
        Tap((close.Min() + close.Max()) * 0.5f);
    }

    // Returns the raw text of the log, or an empty string if the file cannot be opened.
    static std::string EventLogText() {
        std::ifstream in(engine::EventLog::FilePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path root;
    std::vector<std::string> heard;
    engine::AdInfo lastRevenue;
};

TEST_F(AdMediationStandInTest, TheDesktopStandInNeverFillsAndALoadAnswersOnlyAfterItsDelay) {
    auto* standIn = AdMediationStandIn::Installed();
    ASSERT_NE(standIn, nullptr) << "the desktop's service is the stand-in";
    EXPECT_EQ(standIn->GetSettings().fillRate, 0.0f) << "no ad without --ads";
    AdMediationStandIn& ads = *standIn;
    Watch(ads, AdFormat::Interstitial);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(LoadOnce(ads, AdFormat::Interstitial)) << "load " << i;
    // Exactly twenty entries: each load was answered once, and none was filled.
    EXPECT_EQ(Take(), std::vector<std::string>(20, "failed"));

    // The answer comes after loadSeconds of real time, not before, and never inside the call.
    AdMediationStandIn& filled = Install({.fillRate = 1.0f, .loadSeconds = 2.0f});
    Watch(filled, AdFormat::Rewarded);
    // Half a second passes before the load, so a delay wrongly counted from the installation would
    // answer 1.5 s after the call and break the check at 1.9 s.
    RunSeconds(0.5);
    filled.LoadAd(AdFormat::Rewarded, kUnit);
    EXPECT_TRUE(Take().empty());
    RunSeconds(1.9);
    EXPECT_TRUE(Take().empty()) << "1.9 s after a load of 2 s";
    EXPECT_FALSE(filled.IsAdReady(AdFormat::Rewarded, kUnit));
    // Together 2.1 s since the load, just past its 2 s.
    RunSeconds(0.2);
    EXPECT_THAT(Take(), ElementsAre("loaded"));
    EXPECT_TRUE(filled.IsAdReady(AdFormat::Rewarded, kUnit));
    EXPECT_FALSE(filled.IsAdReady(AdFormat::Interstitial, kUnit)) << "each format loads its own";

    // Ready stays ready; asking again changes nothing.
    filled.LoadAd(AdFormat::Rewarded, kUnit);
    // Far longer than the load delay, so a second load would have answered by now if the call had
    // started one.
    RunSeconds(5.0);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(filled.IsAdReady(AdFormat::Rewarded, kUnit));
}

// The first case uses up its four scripted outcomes and then gets two fills from a rate of 1. The
// second uses up three and then gets two failures from a rate of 0.
TEST_F(AdMediationStandInTest, ScriptedOutcomesComeInOrderAndThenTheFillRateDecides) {
    struct Case {
        float fillRate;
        std::vector<bool> script;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {1.0f, {false, false, true, false}, {false, false, true, false, true, true}},
        {0.0f, {true, false, true}, {true, false, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("fill rate " + std::to_string(c.fillRate));
        AdMediationStandIn& ads =
            Install({.fillRate = c.fillRate, .loadSeconds = 0.5f, .closeDelaySeconds = 0.5f});
        ads.ScriptLoads(AdFormat::Interstitial, c.script);
        std::vector<bool> outcomes;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const bool filled = LoadOnce(ads, AdFormat::Interstitial);
            outcomes.push_back(filled);
            // A ready ad has to be used up before the next round: loading over it changes nothing,
            // so LoadOnce would report the old ad again and the script would not advance.
            if (filled) ShowAndClose(ads, AdFormat::Interstitial);
        }
        EXPECT_EQ(outcomes, c.expected);
    }
}

TEST_F(AdMediationStandInTest, TheSameSeedGivesTheSameOutcomesAndTheGamesRandomNeverMoves) {
    auto outcomes = [&](std::uint32_t seed) {
        AdMediationStandIn& ads =
            Install({.fillRate = 0.5f, .loadSeconds = 0.1f, .closeDelaySeconds = 0.0f, .seed = seed});
        std::string drawn;
        for (int i = 0; i < 24; ++i) {
            const bool filled = LoadOnce(ads, AdFormat::Interstitial);
            drawn += filled ? '1' : '0';
            if (filled) ShowAndClose(ads, AdFormat::Interstitial);
        }
        return drawn;
    };
    // The game's stream is seeded, the ads run, and one number is drawn. Seeding again and drawing
    // at once gives the same number only if the ads left the stream where it was.
    engine::Random::InitState(99);
    const std::string first = outcomes(7);
    const int gameDraw = engine::Random::Range(0, 1 << 30);
    engine::Random::InitState(99);
    const int untouched = engine::Random::Range(0, 1 << 30);
    EXPECT_EQ(gameDraw, untouched) << "the ads drew from the game's random stream";

    EXPECT_EQ(outcomes(7), first);
    // Both seeds are fixed, so the two strings are the same in each run and the comparison does
    // not depend on luck.
    EXPECT_NE(outcomes(8), first);
    EXPECT_NE(first.find('0'), std::string::npos);
    EXPECT_NE(first.find('1'), std::string::npos) << "half the loads fill: " << first;
}

// A component whose delayed call counts game time, and what it saw of the pointer.
class Watcher : public engine::Component {
public:
    int fired = 0;
    int presses = 0, holds = 0, releases = 0;
    void Arm(float seconds) {
        // Runs on the game's clock, so a time scale of 0 holds it back and 0.25 makes it take four
        // times as long in real time.
        DelayCall(seconds, [this] { ++fired; });
    }

protected:
    void Update() override {
        // The bools add 0 or 1 a frame: presses and releases count events, while holds counts the
        // frames with the button down.
        presses += engine::Input::GetMouseButtonDown(0);
        holds += engine::Input::GetMouseButton(0);
        releases += engine::Input::GetMouseButtonUp(0);
    }
};

TEST_F(AdMediationStandInTest, ACardStandsTheGameStillAndMutesItAndGivesBothBackAsTheyWere) {
    // With a scale of 1 alone, a card that simply set the scale to 1 on closing would pass. The
    // 0.25 shows that the earlier value is given back.
    for (const float timeScale : {1.0f, 0.25f}) {
        SCOPED_TRACE("time scale " + std::to_string(timeScale));
        StartEngine({});
        AdMediationStandIn& ads = Install({.fillRate = 1.0f, .loadSeconds = 0.2f, .closeDelaySeconds = 3.0f});
        auto* watcher = engine::GameObject::Create("Watcher")->AddComponent<Watcher>();
        engine::Time::SetTimeScale(timeScale);
        engine::AudioListener::SetVolume(0.6f);
        ASSERT_TRUE(LoadOnce(ads, AdFormat::Interstitial));
        // Armed with no frame in between, so all of its 0.5 s of game time is still to run when
        // the card comes up.
        watcher->Arm(0.5f);

        ads.ShowAd(AdFormat::Interstitial, kUnit);
        EXPECT_EQ(ads.CurrentOverlay().kind, Overlay::Kind::Interstitial);
        RunSeconds(1.0);
        // Read while the card is up and compared after another 2.5 s, to show that the game's
        // clock stands still.
        const float gameTime = engine::Time::GameTime();
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
        EXPECT_EQ(engine::AudioListener::Volume(), 0.0f);
        // With the second before it, 3.5 s have passed, which is also beyond the close delay of 3
        // s, so the button can be tapped below.
        RunSeconds(2.5);
        EXPECT_EQ(watcher->fired, 0) << "a delayed call ran under the card";
        EXPECT_EQ(engine::Time::GameTime(), gameTime);

        const engine::PixelRect close = ads.CurrentOverlay().closeButton;
        Tap((close.Min() + close.Max()) * 0.5f);
        EXPECT_FALSE(ads.OverlayIsUp());
        EXPECT_EQ(engine::Time::TimeScale(), timeScale);
        EXPECT_EQ(engine::AudioListener::Volume(), 0.6f);
        // At a scale of 0.25 these 2.5 s are 0.625 s of game time, enough for the call armed with
        // 0.5 s.
        RunSeconds(2.5);
        EXPECT_EQ(watcher->fired, 1) << "the game's time goes on after the card";
    }
}

// Both formats follow the same course up to the closing press, where the rewarded one reports its
// reward before it reports being hidden.
TEST_F(AdMediationStandInTest, TheCloseButtonComesAfterTheDelayAndClosingPaysARewardFirst) {
    struct Case {
        AdFormat format;
        Overlay::Kind kind;
        std::vector<std::string> afterClose;
    };
    const Case cases[] = {
        {AdFormat::Interstitial, Overlay::Kind::Interstitial, {"hidden"}},
        {AdFormat::Rewarded, Overlay::Kind::Rewarded, {"reward", "hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::AdFormatName(c.format));
        AdMediationStandIn& ads = Install({.fillRate = 1.0f, .loadSeconds = 0.2f, .closeDelaySeconds = 4.0f});
        Watch(ads, c.format);
        int paid = 0;
        // This listener is separate from the callbacks of one format and has to hear of the same
        // payment, once.
        ads.SubscribeToAdRevenue([&](AdFormat format, const std::string&, const engine::AdInfo& info) {
            EXPECT_EQ(format, c.format);
            EXPECT_EQ(info.networkName, "stand-in");
            ++paid;
        });
        ASSERT_TRUE(LoadOnce(ads, c.format));
        // Drops the "loaded" of the load above, so the next checks start from an empty record.
        Take();

        ads.ShowAd(c.format, kUnit);
        EXPECT_TRUE(Take().empty()) << "displayed comes from the frame, not from inside ShowAd";
        RunFrames(1);
        EXPECT_THAT(Take(), ElementsAre("displayed", "revenue"));
        EXPECT_EQ(paid, 1);
        EXPECT_GT(lastRevenue.revenue, 0.0);
        EXPECT_LT(lastRevenue.revenue, 0.1);
        EXPECT_FALSE(ads.IsAdReady(c.format, kUnit)) << "an ad is shown once";

        RunSeconds(1.0);
        EXPECT_EQ(ads.CurrentOverlay().kind, c.kind);
        // One of the 4 seconds is gone. The tolerance leaves room for the single frame run before
        // it.
        EXPECT_NEAR(ads.CurrentOverlay().secondsUntilClose, 3.0f, 0.05f);
        EXPECT_EQ(ads.CurrentOverlay().closeButton.width, 0.0f);
        // Where the button will be: a tap there now does nothing.
        const float w = static_cast<float>(engine::Screen::Width());
        const float h = static_cast<float>(engine::Screen::Height());
        for (const Vector2 spot : {Vector2{w - 80.0f, h - 80.0f}, Vector2{w * 0.5f, h * 0.5f}}) Tap(spot);
        EXPECT_TRUE(ads.OverlayIsUp());
        EXPECT_TRUE(Take().empty());

        // 1.0 s and 2.9 s make 3.9 s of the delay of 4 s. The frame after ShowAd and the frames
        // run by the two taps have to bring the rest, so removing a tap can leave the countdown
        // above zero.
        RunSeconds(2.9);
        EXPECT_EQ(ads.CurrentOverlay().secondsUntilClose, 0.0f);
        const engine::PixelRect close = ads.CurrentOverlay().closeButton;
        ASSERT_GT(close.width, 0.0f);
        EXPECT_TRUE(engine::Screen::SafeArea().Contains(close.Min()));
        Tap({close.x - 5.0f, close.y - 5.0f});
        EXPECT_TRUE(ads.OverlayIsUp()) << "a tap beside the button";
        EXPECT_TRUE(Take().empty());

        // The press is sent without its release to show that the card closes on the press.
        engine::Input::Push(PointerEvent::MouseDown((close.Min() + close.Max()) * 0.5f));
        RunFrames(1);
        EXPECT_FALSE(ads.OverlayIsUp());
        EXPECT_EQ(Take(), c.afterClose);
        // Lets go of the button, so that the next case does not begin with it held down.
        engine::Input::Push(PointerEvent::MouseUp((close.Min() + close.Max()) * 0.5f));
        RunFrames(2);
    }
}

TEST_F(AdMediationStandInTest, ShowingWithoutAReadyAdFailsFromTheNextFrame) {
    AdMediationStandIn& ads = Install({.fillRate = 0.0f});
    Watch(ads, AdFormat::Interstitial);
    // No load came before this, so there is nothing to show. As with a successful show, the answer
    // comes with the next frame and not from inside the call.
    ads.ShowAd(AdFormat::Interstitial, kUnit);
    EXPECT_TRUE(Take().empty());
    RunFrames(1);
    EXPECT_THAT(Take(), ElementsAre("display-failed"));
    EXPECT_FALSE(ads.OverlayIsUp());
    // A show that fails must not stop the game, since there would be no card whose closing could
    // start it again.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// The same pointer is followed to two receivers, a button of the interface and a component that
// reads Input, before, under and after the card.
TEST_F(AdMediationStandInTest, NoPointerInputUnderTheCardReachesTheInterfaceOrTheGame) {
    engine::Screen::SetSize(1080, 1920);
    auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    auto* object = engine::GameObject::Create("Under");
    object->GetTransform()->SetParent(canvas->GetTransform(), false);
    // Across the middle of the screen, where the taps on the card land.
    auto* rect = engine::RectTransform::Ensure(*object);
    // On a height of 1920 these anchors span 480 to 1440, so a tap at y 900 hits the button and a
    // press at y 200 misses it.
    rect->SetAnchors({0.0f, 0.25f}, {1.0f, 0.75f});
    rect->SetSizeDelta({0.0f, 0.0f});
    object->AddComponent<engine::Image>();
    int clicks = 0;
    object->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    engine::ConnectInterfaceToInput(*engine);
    auto* watcher = engine::GameObject::Create("Watcher")->AddComponent<Watcher>();

    AdMediationStandIn& ads = Install({.fillRate = 1.0f, .loadSeconds = 0.2f, .closeDelaySeconds = 1.0f});
    ASSERT_TRUE(LoadOnce(ads, AdFormat::Interstitial));
    Tap({540, 900});
    ASSERT_EQ(clicks, 1) << "the button works before the card";
    // The tap above also counted for the watcher, and the checks below need to start from zero.
    watcher->presses = watcher->holds = watcher->releases = 0;

    // A finger steering the character when the card comes up lets go for the game at once,
    // as when the game goes to the background.
    engine::Input::Push(PointerEvent::MouseDown({540, 200}));
    RunFrames(1);
    // The press at y 200 is below the button, so it reaches the game without being a click.
    EXPECT_EQ(watcher->presses, 1);
    ads.ShowAd(AdFormat::Interstitial, kUnit);
    RunFrames(3);
    EXPECT_EQ(watcher->releases, 1) << "a drag left hanging under the card";
    // Taken after the forced release, so any later growth would be a hold that leaked through the
    // card.
    const int holdsBefore = watcher->holds;
    // The real release comes after the forced one, while the card is up. It must not count as a
    // second release, which the check after the card confirms.
    engine::Input::Push(PointerEvent::MouseUp({540, 200}));
    RunFrames(1);

    // Taps and a drag on the card, and the tap that closes it.
    Tap({540, 900});
    engine::Input::Push(PointerEvent::TouchBegan(3, {300, 700}));
    RunFrames(2);
    engine::Input::Push(PointerEvent::TouchMoved(3, {500, 800}));
    RunFrames(2);
    // Checked while the finger is still down: the touch belongs to the card, so the game sees
    // none.
    EXPECT_EQ(engine::Input::TouchCount(), 0);
    engine::Input::Push(PointerEvent::TouchEnded(3, {500, 800}));
    RunFrames(1);
    RunSeconds(1.0);
    const engine::PixelRect close = ads.CurrentOverlay().closeButton;
    ASSERT_GT(close.width, 0.0f);
    Tap((close.Min() + close.Max()) * 0.5f);
    EXPECT_FALSE(ads.OverlayIsUp());
    // Still the one click from before the card, although a tap landed right on the button's place.
    EXPECT_EQ(clicks, 1) << "the button under the card was clicked";
    EXPECT_EQ(watcher->presses, 1);
    EXPECT_EQ(watcher->releases, 1);
    EXPECT_EQ(watcher->holds, holdsBefore);

    Tap({540, 900});
    EXPECT_EQ(clicks, 2) << "the pointer is the game's again after the card";
    // One press from before the card and one from after it; the taps on the card added nothing.
    EXPECT_EQ(watcher->presses, 2);
}

TEST_F(AdMediationStandInTest, TheConsentDialogIsAskedOnceOverTheSameSaves) {
    // The answer is stored in the saves, so they have to be open before the dialog is answered.
    engine::Prefs::Open();
    AdMediationStandIn& ads = Install({.askConsent = true, .initializeSeconds = 0.5f});
    std::vector<bool> applies;
    auto start = [&](AdMediationStandIn& sdk) {
        sdk.InitializeSdk(
            [&](const engine::MediationConfiguration& c) { applies.push_back(c.consentDialogApplies); });
    };
    // Both calls come before any frame, and the single entry in `applies` further down shows that
    // the second one adds no answer of its own.
    start(ads);
    start(ads);  // a second start changes nothing
    EXPECT_FALSE(ads.IsInitialized());
    RunSeconds(0.4);
    EXPECT_TRUE(applies.empty());
    // 0.6 s since the start, past the 0.5 s that the initialization takes.
    RunSeconds(0.2);
    EXPECT_THAT(applies, ElementsAre(true));
    EXPECT_TRUE(ads.IsInitialized());

    int dismissed = 0;
    ads.ShowConsentDialog([&] { ++dismissed; });
    RunFrames(1);
    ASSERT_EQ(ads.CurrentOverlay().kind, Overlay::Kind::Consent);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    Tap({1.0f, 1.0f});  // not on a button
    EXPECT_EQ(dismissed, 0);
    const engine::PixelRect decline = ads.CurrentOverlay().declineButton;
    ASSERT_GT(decline.width, 0.0f);
    // The middle of one button must lie outside the other, or a tap could give the wrong answer.
    EXPECT_FALSE(decline.Contains(
        (ads.CurrentOverlay().acceptButton.Min() + ads.CurrentOverlay().acceptButton.Max()) * 0.5f));
    Tap((decline.Min() + decline.Max()) * 0.5f);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(ads.OverlayIsUp());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(engine::Prefs::GetString(AdMediationStandIn::kConsentKey), "denied");

    AdMediationStandIn& again = Install({.askConsent = true, .initializeSeconds = 0.5f});
    start(again);
    RunSeconds(0.6);
    EXPECT_THAT(applies, ElementsAre(true, false)) << "asked again over the same saves";
    EXPECT_THAT(EventLogText(), HasSubstr(R"("kind":"ad-consent","answer":"denied")"));
}

TEST_F(AdMediationStandInTest, WithoutSavesTheAnswerIsKeptInMemoryAndNoStoreIsOpened) {
    AdMediationStandIn& ads = Install({.askConsent = true, .initializeSeconds = 0.1f});
    // A caller may pass no callback; the tap on the button below then closes the dialog without
    // one.
    ads.ShowConsentDialog(nullptr);
    RunFrames(1);
    const engine::PixelRect accept = ads.CurrentOverlay().acceptButton;
    Tap((accept.Min() + accept.Max()) * 0.5f);
    EXPECT_FALSE(engine::Prefs::IsOpen());
    // Starts as true, so the false below can only come from the callback.
    bool applies = true;
    ads.InitializeSdk([&](const engine::MediationConfiguration& c) { applies = c.consentDialogApplies; });
    RunSeconds(0.2);
    EXPECT_FALSE(applies);
}

TEST_F(AdMediationStandInTest, TheBannerSitsOnTheSafeAreasBottomWithTheAdaptiveHeight) {
    // A phone of 1080 x 2340 at 420 dpi with a home bar of 63 px and a notch of 100 px.
    engine::Screen::SetSize(1080, 2340);
    engine::Screen::SetDpi(420.0f);
    engine::Screen::SetSafeArea({0.0f, 63.0f, 1080.0f, 2340.0f - 63.0f - 100.0f});
    AdMediationStandIn& ads = Install({.fillRate = 1.0f, .loadSeconds = 1.0f});
    Watch(ads, AdFormat::Banner);
    // The density is the dpi over 160: 420 / 160 = 2.625.
    EXPECT_FLOAT_EQ(ads.ScreenDensity(), 2.625f);
    ads.CreateBanner(kUnit, engine::BannerPosition::BottomCenter);
    ads.ShowBanner(kUnit);
    EXPECT_FALSE(ads.BannerRect()) << "nothing to draw before it loads";
    RunSeconds(1.1);
    EXPECT_THAT(Take(), ElementsAre("loaded", "revenue")) << "loaded while shown: an impression";
    ASSERT_TRUE(ads.BannerRect());
    const engine::PixelRect banner = *ads.BannerRect();
    EXPECT_EQ(banner.x, 0.0f);
    // The banner stands on top of the home bar of 63 px, not on the screen's lower edge.
    EXPECT_EQ(banner.y, 63.0f);
    EXPECT_EQ(banner.width, 1080.0f);
    // 1080 px are 411.4 points; 411.4 * 50 / 320 = 64.3 points = 168.75 px.
    EXPECT_NEAR(banner.height, 168.75f, 0.01f);
    ads.HideBanner(kUnit);
    EXPECT_FALSE(ads.BannerRect());
    ads.ShowBanner(kUnit);
    EXPECT_TRUE(ads.BannerRect());
    // Long enough for one reload and too short for a second, as the single pair of callbacks
    // shows.
    RunSeconds(40.0);
    EXPECT_THAT(Take(), ElementsAre("loaded", "revenue")) << "a banner reloads by itself";

    // The height is the width times 50 / 320, kept between 50 and 90 points: 200 would give 31.25
    // and is raised to 50, 480 gives 75, and 800 would give 125 and is cut to 90.
    for (const auto& [width, height] :
         {std::pair{200.0f, 50.0f}, {320.0f, 50.0f}, {480.0f, 75.0f}, {800.0f, 90.0f}})
        EXPECT_FLOAT_EQ(ads.GetAdaptiveBannerHeight(width), height) << width << " points";
}

TEST_F(AdMediationStandInTest, ABannerWithoutFillTriesAgainByItself) {
    AdMediationStandIn& ads = Install({.fillRate = 0.0f, .loadSeconds = 1.0f});
    // The rate of 0 would fail each load, so the one fill has to come from the third scripted
    // outcome.
    ads.ScriptLoads(AdFormat::Banner, {false, false, true});
    Watch(ads, AdFormat::Banner);
    ads.CreateBanner(kUnit, engine::BannerPosition::BottomCenter);
    ads.ShowBanner(kUnit);
    RunSeconds(1.1);
    EXPECT_THAT(Take(), ElementsAre("failed"));
    // No load is asked for here. Both the second failure and the fill come from the banner's own
    // retries within these 20 s.
    RunSeconds(20.0);
    EXPECT_THAT(Take(), ElementsAre("failed", "loaded", "revenue"));
    EXPECT_TRUE(ads.BannerRect());
}

TEST_F(AdMediationStandInTest, NoAdUnitIdOrKeyReachesTheEventLogOrTheLog) {
    // Created before the key and the ids are handed over, so messages logged by those calls are
    // searched as well.
    engine::LogCapture log;
    engine::Prefs::Open();
    AdMediationStandIn& ads =
        Install({.fillRate = 1.0f, .askConsent = true, .loadSeconds = 0.2f, .closeDelaySeconds = 0.5f});
    const std::string key = "key-d41d8cd98f";
    const std::string unit = "unit-secret-88";
    ads.SetSdkKey(key);
    ads.SetVerboseLogging(true);
    ads.SetTestDeviceAdvertisingIds({"aaaa-bbbb-cccc"});
    // The steps are nested as a game would chain them: the start leads to the dialog, and its
    // answer starts the three loads. Nothing is loaded until the accept button is tapped below.
    ads.InitializeSdk([&](const engine::MediationConfiguration&) {
        ads.ShowConsentDialog([&] {
            ads.LoadAd(AdFormat::Rewarded, unit);
            ads.LoadAd(AdFormat::Interstitial, unit);
            ads.CreateBanner(unit, engine::BannerPosition::BottomCenter);
        });
    });
    RunSeconds(0.5);
    const engine::PixelRect accept = ads.CurrentOverlay().acceptButton;
    Tap((accept.Min() + accept.Max()) * 0.5f);
    // Covers the load delay of 0.2 s for all three formats.
    RunSeconds(0.5);
    ASSERT_TRUE(ads.IsAdReady(AdFormat::Rewarded, unit));
    ads.ShowAd(AdFormat::Rewarded, unit);
    RunSeconds(0.6);
    const engine::PixelRect close = ads.CurrentOverlay().closeButton;
    Tap((close.Min() + close.Max()) * 0.5f);
    ads.ShowMediationDebugger();

    std::vector<std::string> kinds;
    for (const engine::LoggedEvent& event : engine::EventLogReader::Read()) kinds.push_back(event.kind);
    // The order follows the chain above. The banner is created but not shown, so it adds a load
    // and no display of its own.
    EXPECT_THAT(kinds, ElementsAre("ad-mediation", "ad-consent", "ad-load", "ad-load", "ad-load",
                                   "ad-displayed", "ad-reward", "ad-hidden"));
    const std::string text = EventLogText();
    EXPECT_THAT(text, HasSubstr(R"("format":"rewarded","filled":true)"));
    EXPECT_THAT(text, HasSubstr(R"("format":"banner")"));
    // Each value is looked for in the event log's text and in every captured log message, since
    // either one could give it away.
    for (const std::string& secret : {key, unit, std::string("aaaa-bbbb-cccc")}) {
        EXPECT_THAT(text, Not(HasSubstr(secret)));
        for (const engine::LogEntry& entry : log.Entries())
            EXPECT_THAT(entry.message, Not(HasSubstr(secret)));
    }
}

TEST_F(AdMediationStandInTest, AnEngineThatGoesWithACardUpLeavesTheNextOneFree) {
    AdMediationStandIn& ads = Install({.fillRate = 1.0f, .loadSeconds = 0.2f, .closeDelaySeconds = 1.0f});
    ASSERT_TRUE(LoadOnce(ads, AdFormat::Interstitial));
    engine::AudioListener::SetVolume(0.8f);
    ads.ShowAd(AdFormat::Interstitial, kUnit);
    RunFrames(2);
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
    // The engine goes down with the card still up, so the card has to hand back the time scale
    // without a closing tap.
    engine->Shutdown();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "given back to the engine as it went";
    EXPECT_FALSE(ads.OverlayIsUp());
    // Looks for leftovers in the process-wide state that name the overlay, which would reach the
    // next engine.
    for (const std::string& line : engine::ProcessState::Differences())
        EXPECT_THAT(line, Not(HasSubstr("overlay")));

    StartEngine({});
    RunFrames(2);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // The 0.8 set under the old engine is not carried over into the new one.
    EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
    // The stand-in goes on in the new engine, its clock from the new engine's start.
    EXPECT_TRUE(LoadOnce(ads, AdFormat::Interstitial));
}

TEST_F(AdMediationStandInTest, ThePumpOutlivesASceneLoad) {
    engine->RegisterScene("Next", [] { engine::GameObject::Create("Thing"); });
    AdMediationStandIn& ads = Install({.fillRate = 1.0f, .loadSeconds = 1.0f});
    Watch(ads, AdFormat::Interstitial);
    ads.LoadAd(AdFormat::Interstitial, kUnit);
    // Two frames of the 1 s delay pass before the scene changes, so the load is under way when it
    // happens.
    RunFrames(2);
    engine->LoadScene("Next");
    RunSeconds(1.0);
    // One answer, in time: the scene load neither dropped the pending load nor started it again.
    EXPECT_THAT(Take(), ElementsAre("loaded"));
    EXPECT_NE(engine::ServicesPump::Find(), nullptr);
}

TEST_F(AdMediationStandInTest, TheDesktopAnswersTheAdvertisingIdRequestWithNoneAfterAMoment) {
    int answers = 0;
    engine::AdvertisingIdAnswer answer;
    // A few frames run first, so the request is made with the clock already moving.
    RunFrames(3);
    EXPECT_TRUE(engine::AdvertisingId::Source().RequestAsync([&](const engine::AdvertisingIdAnswer& a) {
        ++answers;
        answer = a;
    }));
    EXPECT_EQ(answers, 0) << "never from inside the request";
    // Together with the 0.2 s below this brackets the delay: longer than one frame, but over soon
    // after.
    RunFrames(1);
    EXPECT_EQ(answers, 0) << "after a moment, not at the next frame";
    RunSeconds(0.2);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(answer.advertisingId.empty());
    EXPECT_FALSE(answer.trackingEnabled);
    EXPECT_THAT(answer.error, HasSubstr("desktop"));
    // A further second shows that the request is answered once and not repeatedly.
    RunSeconds(1.0);
    EXPECT_EQ(answers, 1);
}

}  // namespace
