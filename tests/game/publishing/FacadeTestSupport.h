/*
 * Two hand-driven service doubles and a gtest fixture let a test decide when each asynchronous
 * answer arrives. SetUp installs the doubles into the engine before BuildFacade creates the object
 * that will call them, and each double stores the callback it is given until the test fires it.
 * Both doubles append to the fixture's one list of calls, so a test can check the order of
 * requests across services. Time moves only as frames are run, and what the facade logs is read
 * back from disk as short text lines.
 */
#pragma once

// The publishing facade under test: scripted ad-mediation and advertising-id services that
// answer only when the test says, a facade object built as the stage builds it, the real frame
// loop on a manual clock, and the event log in a folder of the test's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AdvertisingId.h"
#include "engine/services/EventLogReader.h"
#include "game/publishing/AdTimer.h"
#include "game/publishing/BannerAdBehaviour.h"
#include "game/publishing/InterstitialAdBehaviour.h"
#include "game/publishing/RewardedAdBehaviour.h"
#include "game/publishing/VantorPublishing.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace test {

// The ad-mediation service, scripted: it notes every call in `calls` and answers nothing by
// itself; the test fires its callbacks.
class ScriptedMediation final : public engine::AdMediationSdk {
public:
    // Holds the caller's list by reference, so that list has to outlive every call made on this
    // object.
    explicit ScriptedMediation(std::vector<std::string>& calls) : calls(calls) {}

    std::vector<std::string>& calls;
    // Game time of every load, per format.
    std::map<engine::AdFormat, std::vector<double>> loads;
    // Set by the test to make a format showable; a format without an entry counts as not ready.
    std::map<engine::AdFormat, bool> ready;
    std::vector<std::string> testDevices;
    std::string sdkKey;
    float density = 2.75f;
    // Stays at -1 until a banner height is asked for, which tells "never asked" apart from any
    // real width.
    float lastBannerWidthPoints = -1.0f;

    // --- the test's side ---
    void AnswerInitialized(bool consentDialogApplies) {
        ASSERT_TRUE(_onInitialized) << "the service was not started";
        // The callback is moved out and the member cleared before the call, so one start gets one
        // answer, and a start made from inside the callback is stored rather than wiped
        // afterwards.
        auto answer = std::move(_onInitialized);
        _onInitialized = nullptr;
        answer(engine::MediationConfiguration{consentDialogApplies});
    }
    void DismissConsent() {
        ASSERT_TRUE(_onDismissed) << "no consent dialog is up";
        // Same order as for the start-up answer: cleared first, so a dialog opened again from
        // inside the callback keeps its new callback, and a second dismissal without a new dialog
        // fails the assertion.
        auto dismissed = std::move(_onDismissed);
        _onDismissed = nullptr;
        dismissed();
    }
    // Reaches every subscriber of the format whatever the id, since subscriptions are keyed by
    // format alone. Neither `ready` nor `loads` changes here, so a test that wants the ad to be
    // showable also sets `ready`.
    void Loaded(engine::AdFormat format, const std::string& id) {
        ForEach(format, [&](const engine::AdCallbacks& c) {
            if (c.onLoaded) c.onLoaded(id, {"Network", 0.01});
        });
    }
    void LoadFailed(engine::AdFormat format, const std::string& id) {
        ForEach(format, [&](const engine::AdCallbacks& c) {
            if (c.onLoadFailed) c.onLoadFailed(id, {204, "no fill"});
        });
    }
    void Hidden(engine::AdFormat format, const std::string& id) {
        ForEach(format, [&](const engine::AdCallbacks& c) {
            if (c.onHidden) c.onHidden(id, {"Network", 0.01});
        });
    }
    void Rewarded(const std::string& id) {
        ForEach(engine::AdFormat::Rewarded, [&](const engine::AdCallbacks& c) {
            if (c.onReceivedReward) c.onReceivedReward(id, {"coins", 1}, {"Network", 0.01});
        });
    }
    // Revenue listeners are held apart from the per-format subscribers and hear about every
    // format, which is why the format is passed to them as an argument.
    void Paid(engine::AdFormat format, const std::string& id, const engine::AdInfo& info) {
        for (const auto& [handle, paid] : _revenue) paid(format, id, info);
    }
    // Counts both kinds of subscription, so it returns to zero only once every handle given out
    // has been released.
    std::size_t Subscribers() const { return _subscribers.size() + _revenue.size(); }

    // --- AdMediationSdk ---
    void SetDataProcessingOptions(std::vector<std::string> options) override {
        // Only the number of options is noted: an empty list reads
        // "mediation.SetDataProcessingOptions 0".
        calls.push_back("mediation.SetDataProcessingOptions " + std::to_string(options.size()));
    }
    void SetSdkKey(const std::string& key) override {
        // The key is kept in its own field and left out of the call list, so tests compare the
        // call's position and the key's value separately.
        sdkKey = key;
        calls.push_back("mediation.SetSdkKey");
    }
    void SetVerboseLogging(bool verbose) override {
        calls.push_back(std::string("mediation.SetVerboseLogging ") + (verbose ? "on" : "off"));
    }
    void InitializeSdk(std::function<void(const engine::MediationConfiguration&)> onInitialized) override {
        calls.push_back("mediation.InitializeSdk");
        _onInitialized = std::move(onInitialized);
    }
    // Constant, even after the start-up answer: code under test has to go by the callback and
    // can't learn of readiness by polling.
    bool IsInitialized() const override { return false; }
    void ShowConsentDialog(std::function<void()> onDismissed) override {
        calls.push_back("mediation.ShowConsentDialog");
        _onDismissed = std::move(onDismissed);
    }
    void SetTestDeviceAdvertisingIds(std::vector<std::string> ids) override {
        calls.push_back("mediation.SetTestDeviceAdvertisingIds");
        testDevices = std::move(ids);
    }
    void ShowMediationDebugger() override { calls.push_back("mediation.ShowMediationDebugger"); }
    int Subscribe(engine::AdFormat format, engine::AdCallbacks callbacks) override {
        // One counter numbers both maps, so a handle belongs to exactly one of them. Counting up
        // before use makes the first handle 1, which leaves 0 free to mean "no subscription".
        _subscribers[++_handles] = {format, std::move(callbacks)};
        return _handles;
    }
    int SubscribeToAdRevenue(
        std::function<void(engine::AdFormat, const std::string&, const engine::AdInfo&)> onPaid) override {
        calls.push_back("mediation.SubscribeToAdRevenue");
        _revenue[++_handles] = std::move(onPaid);
        return _handles;
    }
    void Unsubscribe(int handle) override {
        // Erasing a missing key does nothing, so trying both maps is enough to release either kind
        // of handle, and releasing one twice has no effect.
        _subscribers.erase(handle);
        _revenue.erase(handle);
    }
    void LoadAd(engine::AdFormat format, const std::string& id) override {
        calls.push_back(std::string("mediation.LoadAd ") + engine::AdFormatName(format) + " " + id);
        // The game clock is read at the moment of the request, so the gaps between entries show
        // the retry delays a test wants to measure.
        loads[format].push_back(engine::Time::GameTime());
    }
    bool IsAdReady(engine::AdFormat format, const std::string&) const override {
        const auto it = ready.find(format);
        return it != ready.end() && it->second;
    }
    void ShowAd(engine::AdFormat format, const std::string& id) override {
        calls.push_back(std::string("mediation.ShowAd ") + engine::AdFormatName(format) + " " + id);
        // Showing uses the ad up: the format reads as not ready until the test sets it again. No
        // callback follows by itself; the test reports the end of the ad through Hidden or
        // Rewarded.
        ready[format] = false;
    }
    void CreateBanner(const std::string& id, engine::BannerPosition position) override {
        calls.push_back(
            "mediation.CreateBanner " + id +
            (position == engine::BannerPosition::BottomCenter ? " bottom-centre" : " top-centre"));
    }
    void SetBannerBackgroundColor(const std::string& id, engine::Color color) override {
        calls.push_back("mediation.SetBannerBackgroundColor " + id +
                        (color == engine::Color::White() ? " white" : " other"));
    }
    void ShowBanner(const std::string& id) override { calls.push_back("mediation.ShowBanner " + id); }
    void HideBanner(const std::string& id) override { calls.push_back("mediation.HideBanner " + id); }
    float GetAdaptiveBannerHeight(float widthPoints) const override {
        // The interface declares this query const, so the cast is what lets it note the width it
        // was asked about.
        const_cast<ScriptedMediation*>(this)->lastBannerWidthPoints = widthPoints;
        // Two heights with the step at 728 points: 727 gives 50 and 728 gives 90, so a wrong
        // conversion from pixels to points can show up as a wrong height.
        return widthPoints >= 728.0f ? 90.0f : 50.0f;
    }
    float ScreenDensity() const override { return density; }

private:
    // Visits the subscribers as they stood when the event was fired: one added during the round
    // waits for the next event, and one removed during it is still called this time.
    void ForEach(engine::AdFormat format, const std::function<void(const engine::AdCallbacks&)>& visit) {
        // A copy: a callback may subscribe or unsubscribe.
        const auto subscribers = _subscribers;
        for (const auto& [handle, entry] : subscribers)
            if (entry.first == format) visit(entry.second);
    }

    std::function<void(const engine::MediationConfiguration&)> _onInitialized;
    std::function<void()> _onDismissed;
    std::map<int, std::pair<engine::AdFormat, engine::AdCallbacks>> _subscribers;
    std::map<int, std::function<void(engine::AdFormat, const std::string&, const engine::AdInfo&)>> _revenue;
    int _handles = 0;
};

// The device's advertising identifier, answered when the test says.
class ScriptedAdvertisingId final : public engine::AdvertisingIdSource {
public:
    explicit ScriptedAdvertisingId(std::vector<std::string>& calls) : calls(calls) {}

    std::vector<std::string>& calls;
    // Has to be set before the request is made, as it is read only then.
    bool supported = true;

    void Answer(engine::AdvertisingIdAnswer answer) {
        ASSERT_TRUE(_onAnswer) << "nobody asked for the identifier";
        auto onAnswer = std::move(_onAnswer);
        _onAnswer = nullptr;
        onAnswer(answer);
    }
    // True only between an accepted request and its answer, because answering clears the callback.
    bool Asked() const { return static_cast<bool>(_onAnswer); }

    bool RequestAsync(std::function<void(const engine::AdvertisingIdAnswer&)> onAnswer) override {
        calls.push_back(std::string("advertisingId.RequestAsync") + (supported ? "" : " (unsupported)"));
        // A refused request drops the callback, so the caller learns of it from the return value
        // alone, and a later Answer would fail its assertion.
        if (!supported) return false;
        _onAnswer = std::move(onAnswer);
        return true;
    }

private:
    std::function<void(const engine::AdvertisingIdAnswer&)> _onAnswer;
};

// Owns the call list and the data folder, and gives tests the steps in the order they need them:
// BuildFacade, then StartUp, then frames. The services are reached through plain pointers because
// the engine takes over their ownership.
class FacadeTest : public EngineTest {
protected:
    // Seconds of game time per frame, so 20 frames make one second.
    static constexpr double kStep = 0.05;

    void SetUp() override {
        EngineTest::SetUp();
        _data = TestTempPath("motel-facade");
        // Clears what an interrupted earlier run may have left, so that old events can't be read
        // as this test's.
        std::filesystem::remove_all(_data);
        engine::Application::SetPersistentDataPath((_data / "data").string());
        auto mediationService = std::make_unique<ScriptedMediation>(calls);
        // The pointer is taken before the move, which leaves the unique_ptr empty.
        mediation = mediationService.get();
        engine::AdMediation::Install(std::move(mediationService));
        auto idService = std::make_unique<ScriptedAdvertisingId>(calls);
        advertisingId = idService.get();
        engine::AdvertisingId::Install(std::move(idService));
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::ProcessState::ResetAll();
        std::error_code ignored;
        // The error-code overload doesn't throw, so a folder that can't be deleted doesn't fail
        // the test.
        std::filesystem::remove_all(_data, ignored);
    }

    // The facade object as the stage builds it, with test settings; `adjust` changes them
    // before it wakes.
    VantorPublishing* BuildFacade(const std::function<void(VantorPublishing&)>& adjust = {}) {
        // Lives until the function returns, so the settings below and those made by `adjust` are
        // in place before the components wake. Setting them after this call would be too late for
        // anything read on waking.
        engine::ConstructionScope scope;
        engine::GameObject* object = engine::GameObject::Create("VantorPublishing");
        auto* facade = object->AddComponent<VantorPublishing>();
        // Each id is different, so a recorded call shows which platform's and which format's
        // setting was used.
        facade->attributionAppToken = "apptoken-secret-1";
        facade->attributionLogLevel = engine::AttributionLogLevel::Info;
        facade->mediationSdkKey = "sdkkey-secret-2";
        facade->iosInterstitialAdUnitId = "ios-inter-secret";
        facade->iosBannerAdUnitId = "ios-banner-secret";
        facade->iosRewardedAdUnitId = "ios-reward-secret";
        facade->androidInterstitialAdUnitId = "inter-unit-secret";
        facade->androidBannerAdUnitId = "banner-unit-secret";
        facade->androidRewardedAdUnitId = "reward-unit-secret";
        facade->showBannerAd = true;
        facade->mediationVerboseLogging = false;
        auto* timer = object->AddComponent<AdTimer>();
        // In seconds: at kStep this is 2400 frames, so tests of the timer may prefer to shorten it
        // through `adjust`.
        timer->interval = 120.0f;
        timer->autoPlay = true;
        timer->enabledInDevelopmentBuild = true;
        object->AddComponent<InterstitialAdBehaviour>();
        object->AddComponent<BannerAdBehaviour>();
        object->AddComponent<RewardedAdBehaviour>();
        if (adjust) adjust(*facade);
        return facade;
    }

    // Runs the start-up to its end: the service is ready with no consent dialog, and in
    // development builds the identifier comes back.
    void StartUp(engine::AdvertisingIdAnswer answer = {"", false, ""}) {
        // The service must have been started already, and the identifier must have been asked for
        // by the time this callback returns, or the matching assertion fails. Such a failure
        // leaves only the inner function, so StartUp itself carries on.
        mediation->AnswerInitialized(false);
        if (engine::Application::IsDevelopmentBuild()) advertisingId->Answer(answer);
    }

    // Runs frames of kStep until `done`, at most `seconds` of game time. False when it never was.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        // The extra frame makes up for the division being cut to a whole number: 1 second gives 20
        // + 1 = 21 frames. The condition is checked before each frame, so one that already holds
        // runs none.
        const int frames = static_cast<int>(seconds / kStep) + 1;
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            RunFrames(1, kStep);
        }
        // Checks once more, since the last frame may be the one that met the condition.
        return done();
    }

    // Turns each logged event into one line, with details only for the kinds that have them: a
    // progression event with status Start and progress 1 becomes "progression Start 1", and other
    // kinds stay as the bare kind.
    static std::vector<std::string> EventKinds() {
        std::vector<std::string> kinds;
        for (const engine::LoggedEvent& event : engine::EventLogReader::Read()) {
            std::string line = event.kind;
            if (event.kind == "progression") line += " " + event.status + " " + event.progress;
            if (event.kind == "design") line += " " + event.name;
            if (event.kind == "attribution") line += " " + event.token;
            kinds.push_back(line);
        }
        return kinds;
    }

    // Matches the whole entry, arguments included: "mediation.ShowBanner" alone doesn't count
    // "mediation.ShowBanner banner-unit-secret".
    std::size_t CountCalls(const std::string& call) const {
        std::size_t n = 0;
        for (const std::string& c : calls) n += c == call;
        return n;
    }

    std::vector<std::string> calls;
    // Not owned: set in SetUp and usable only while the engine keeps the installed service.
    ScriptedMediation* mediation = nullptr;
    ScriptedAdvertisingId* advertisingId = nullptr;

private:
    std::filesystem::path _data;
};

}  // namespace test
