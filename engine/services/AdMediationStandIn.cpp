/*
 * Simulates an ad service on one queue of timed tasks. Requests change state at once and queue
 * their callbacks, which run when Tick advances the queue. A full-screen ad goes from empty
 * through loading to ready, and back to empty when shown, so another show needs another load; the
 * banner instead keeps itself loaded by queueing its next load after each answer. One overlay at a
 * time, a card or the consent dialog, covers the game: PutUp raises it and holds the engine's time
 * scale and volume, TakeDown removes it and gives them back. Those saved values are shared by the
 * whole process, not kept per object.
 */
#include "engine/services/AdMediationStandIn.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/services/EventLog.h"
#include "engine/services/ServicesPump.h"
#include "engine/storage/JsonWriter.h"
#include "engine/storage/Prefs.h"

namespace engine {
namespace {

constexpr const char* kNetwork = "stand-in";
// A banner that found no ad tries again by itself after this long; one that has an ad is
// refreshed after the longer time, as real banners are.
constexpr double kBannerRetrySeconds = 10.0;
constexpr double kBannerRefreshSeconds = 30.0;

// Made-up earnings of one impression, small as the real ones.
double Revenue(AdFormat format) {
    // The switch has no default, so a compiler that checks enum switches can point here when a
    // format is added; until it gets a case, such a format earns 0.
    switch (format) {
        case AdFormat::Interstitial:
            return 0.0025;
        case AdFormat::Banner:
            return 0.0004;
        case AdFormat::Rewarded:
            return 0.012;
    }
    return 0.0;
}

AdInfo StandInInfo(AdFormat format) {
    return AdInfo{kNetwork, Revenue(format)};
}

// The running engine's time scale and volume while an overlay holds them.
struct GameHold {
    // The two values below mean something only while this is true. With a game at time scale 0.5
    // and volume 0.8, the hold keeps 0.5 and 0.8 while the engine itself runs at 0 and 0.
    bool active = false;
    float timeScale = 1.0f;
    float volume = 1.0f;
};

// A function-local static is built on first use, so the hold is there for any caller during static
// initialization, whatever order the globals are set up in.
GameHold& Hold() {
    static GameHold hold;
    return hold;
}

// The constant exists for the call in its initializer, which runs once at static initialization.
// The first function describes a hold that is still active, or gives an empty string when there is
// none; the second clears the record without touching the engine's time scale or volume.
[[maybe_unused]] const bool kHoldRegistered = ProcessState::Register(
    {"Ad overlay hold", ProcessState::Kind::State,
     [] {
         return Hold().active ? std::string("an ad overlay left holding the game's time scale and sound")
                              : std::string();
     },
     [] { Hold() = GameHold{}; }});

void LogEvent(const char* kind, const std::function<void(JsonWriter&)>& members) {
    EventLog::Append(kind, members);
}

}  // namespace

AdMediationStandIn::AdMediationStandIn() : AdMediationStandIn(Settings{}) {}

// The seed fixes the sequence of draws, so the same seed, fill rate and order of loads give the
// same outcomes.
AdMediationStandIn::AdMediationStandIn(Settings settings) : _settings(settings), _random(settings.seed) {
    // Clamped before any draw is compared with it; GetSettings therefore reports the clamped rate,
    // for example 1 when 1.5 was passed.
    _settings.fillRate = std::clamp(_settings.fillRate, 0.0f, 1.0f);
}

// A cast on the pointer gives nullptr when another service is installed, where a cast on the
// reference would throw.
AdMediationStandIn* AdMediationStandIn::Installed() {
    return dynamic_cast<AdMediationStandIn*>(&AdMediation::Sdk());
}

// Appends to what is still waiting: {true} followed by {false, false} scripts three loads. Each
// format has its own script, and an outcome is used up when a load is requested, not when it
// answers.
void AdMediationStandIn::ScriptLoads(AdFormat format, std::vector<bool> outcomes) {
    std::deque<bool>& script = _scripts[format];
    script.insert(script.end(), outcomes.begin(), outcomes.end());
}

// Called before a task is queued or the clock is read on behalf of the game, so that delays count
// from the engine's present time rather than from wherever the queue's clock last stood.
void AdMediationStandIn::Wake() {
    _queue.SyncToEngine();
    ServicesPump::Ensure();
}

// Takes the next scripted outcome if there is one, and only otherwise draws a number; scripted
// loads leave the generator where it was.
bool AdMediationStandIn::DrawFill(AdFormat format) {
    std::deque<bool>& script = _scripts[format];
    if (!script.empty()) {
        const bool filled = script.front();
        script.pop_front();
        return filled;
    }
    // 24 bits of the stand-in's own generator: the game's random stream never moves for an ad.
    const double draw = static_cast<double>(_random() >> 8) / static_cast<double>(1u << 24);
    // The draw runs from 0 to just below 1, (2^24 - 1) / 2^24 at most. With the strict comparison
    // a rate of 0 never fills and a rate of 1 always does.
    return draw < _settings.fillRate;
}

// Works from a snapshot and looks each handle up again in the live list just before calling it. A
// subscriber added during the round waits for the next one.
void AdMediationStandIn::ForEachSubscriber(AdFormat format,
                                           const std::function<void(const AdCallbacks&)>& call) {
    // A copy, so that a callback may subscribe or unsubscribe; one unsubscribed meanwhile is
    // not called.
    const std::vector<Subscriber> subscribers = _subscribers;
    for (const Subscriber& subscriber : subscribers) {
        if (subscriber.format != format) continue;
        const bool still = std::any_of(_subscribers.begin(), _subscribers.end(),
                                       [&](const Subscriber& s) { return s.handle == subscriber.handle; });
        if (still) call(subscriber.callbacks);
    }
}

// Tells the subscribers of the format first, then those who follow revenue of all formats. The
// second list is copied only after the first round, so changes made by the first callbacks already
// count.
void AdMediationStandIn::PayRevenue(AdFormat format, const std::string& adUnitId, const AdInfo& info) {
    ForEachSubscriber(format, [&](const AdCallbacks& callbacks) {
        if (callbacks.onRevenuePaid) callbacks.onRevenuePaid(adUnitId, info);
    });
    const std::vector<RevenueSubscriber> subscribers = _revenueSubscribers;
    for (const RevenueSubscriber& subscriber : subscribers) {
        const bool still =
            std::any_of(_revenueSubscribers.begin(), _revenueSubscribers.end(),
                        [&](const RevenueSubscriber& s) { return s.handle == subscriber.handle; });
        if (still && subscriber.onPaid) subscriber.onPaid(format, adUnitId, info);
    }
}

// --- the clock and the screen ----------------------------------------------------------------

void AdMediationStandIn::Tick(double realtime) {
    // The queue goes first: its callbacks may raise or remove an overlay, and the countdown below
    // is computed from the clock it has just moved.
    _queue.Advance(realtime);
    LayOutOverlay();
}

// Any tap under an overlay is reported as taken, even one that hits no button, so the caller can
// keep it from the game.
bool AdMediationStandIn::Tap(Vector2 positionPixels) {
    switch (_overlay.kind) {
        case Overlay::Kind::None:
            return false;
        case Overlay::Kind::Consent:
            if (_overlay.acceptButton.Contains(positionPixels)) {
                AnswerConsent(true);
            } else if (_overlay.declineButton.Contains(positionPixels)) {
                AnswerConsent(false);
            }
            return true;
        case Overlay::Kind::Interstitial:
        case Overlay::Kind::Rewarded:
            break;
    }
    // During the countdown, or beside the close button, the tap is swallowed and the card stays.
    if (_overlay.secondsUntilClose > 0.0f || !_overlay.closeButton.Contains(positionPixels) || !_shown)
        return true;
    // Copied before the reset because the queued task still needs the format and ad unit after the
    // card is gone.
    const ShownAd shown = *_shown;
    _shown.reset();
    // The card leaves and the game gets its time and sound back right here, while the callbacks
    // wait for the queue. If a consent dialog was waiting, it goes up in this call and the game is
    // held again.
    TakeDown();
    Wake();
    _queue.After(0.0, [this, shown] {
        const AdInfo info = StandInInfo(shown.format);
        // The reward is delivered before the ad is reported hidden, so a game that resumes in
        // onHidden already knows whether it was earned.
        if (shown.format == AdFormat::Rewarded) {
            const AdReward reward{"reward", 1};
            LogEvent("ad-reward", [&](JsonWriter& writer) {
                writer.Key("format");
                writer.String(AdFormatName(shown.format));
                writer.Key("amount");
                writer.Int(reward.amount);
            });
            ForEachSubscriber(shown.format, [&](const AdCallbacks& callbacks) {
                if (callbacks.onReceivedReward) callbacks.onReceivedReward(shown.adUnitId, reward, info);
            });
        }
        LogEvent("ad-hidden", [&](JsonWriter& writer) {
            writer.Key("format");
            writer.String(AdFormatName(shown.format));
        });
        ForEachSubscriber(shown.format, [&](const AdCallbacks& callbacks) {
            if (callbacks.onHidden) callbacks.onHidden(shown.adUnitId, info);
        });
    });
    return true;
}

// Starts from a blank overlay so no button rectangle of an earlier one stays tappable, and lays it
// out at once so it is usable before the next Tick. For a card, _shown has to be set first, since
// the layout reads its start time.
void AdMediationStandIn::PutUp(Overlay::Kind kind) {
    _overlay = Overlay{};
    _overlay.kind = kind;
    HoldGame();
    LayOutOverlay();
}

void AdMediationStandIn::TakeDown() {
    _overlay = Overlay{};
    // Release comes before a waiting dialog is raised; the other way round, the dialog would stand
    // over a running game.
    ReleaseGame();
    if (_consentWanted) {
        // Cleared first, or closing the dialog itself would raise it once more.
        _consentWanted = false;
        PutUp(Overlay::Kind::Consent);
    }
}

// Runs on every Tick as well as when an overlay goes up, so the rectangles follow a changed screen
// and the countdown moves on.
void AdMediationStandIn::LayOutOverlay() {
    if (_overlay.kind == Overlay::Kind::None) return;
    // Buttons sized for a finger: never below one pixel a point, which a desktop window at
    // its 96 dots per inch (0.6 pixels a point) would give.
    const float density = std::max(1.0f, ScreenDensity());
    const PixelRect safe = Screen::SafeArea();
    if (_overlay.kind == Overlay::Kind::Consent) {
        // Two buttons side by side below the middle of the safe area; the dialog is drawn
        // around them.
        const float gap = 16.0f * density;
        // The row is at most 320 points wide and shrinks on narrow screens to leave a gap at each
        // side. At density 1 in a safe area 400 wide starting at 0, the row is 320 and each button
        // 152: decline spans 40 to 192, accept 208 to 360.
        const float rowWidth = std::min(safe.width - 2.0f * gap, 320.0f * density);
        const float width = (rowWidth - gap) * 0.5f;
        const float height = 48.0f * density;
        const float left = safe.x + (safe.width - rowWidth) * 0.5f;
        const float y = safe.y + safe.height * 0.5f - 120.0f * density;
        _overlay.declineButton = PixelRect{left, y, width, height};
        _overlay.acceptButton = PixelRect{left + width + gap, y, width, height};
        return;
    }
    // Without a shown ad the elapsed time is 0 and the full delay remains. For an ad shown at 100
    // s with a delay of 5, a clock of 102 leaves 3 seconds, and at 105 the button appears.
    const double elapsed = _queue.Now() - (_shown ? _shown->shownAt : _queue.Now());
    const double left = static_cast<double>(_settings.closeDelaySeconds) - elapsed;
    if (left > 0.0) {
        _overlay.secondsUntilClose = static_cast<float>(left);
        // An empty rectangle while the countdown runs, so whoever draws or reads the overlay finds
        // no button yet.
        _overlay.closeButton = PixelRect{};
        return;
    }
    // A square in the top right corner of the safe area, clear of the edge.
    _overlay.secondsUntilClose = 0.0f;
    const float size = 40.0f * density;
    const float margin = 12.0f * density;
    // The origin is bottom left, so the top edge is y plus height. In a 1080 by 1920 safe area at
    // the origin with density 2, size is 80 and margin 24, which puts the button's lower left
    // corner at (976, 1816).
    _overlay.closeButton =
        PixelRect{safe.x + safe.width - margin - size, safe.y + safe.height - margin - size, size, size};
}

std::optional<PixelRect> AdMediationStandIn::BannerRect() const {
    if (!_banner || !_banner->shown || !_banner->loaded) return std::nullopt;
    const float density = ScreenDensity();
    const float width = static_cast<float>(Screen::Width());
    // The height rule works in points, so the pixel width is converted there and the result back:
    // 1080 pixels at density 3 are 360 points, giving 56.25 points or 168.75 pixels.
    const float height = GetAdaptiveBannerHeight(width / density) * density;
    const PixelRect safe = Screen::SafeArea();
    if (_banner->position == BannerPosition::TopCenter)
        return PixelRect{0.0f, safe.y + safe.height - height, width, height};
    return PixelRect{0.0f, safe.y, width, height};
}

// --- the game held while an overlay is up ------------------------------------------------------

void AdMediationStandIn::HoldGame() {
    GameHold& hold = Hold();
    // A second hold must not overwrite the first, or the zeros set below would be saved as the
    // game's own values. Without a running engine there is nothing to hold.
    if (hold.active || !Engine::CurrentOrNull()) return;
    hold.active = true;
    hold.timeScale = Time::TimeScale();
    hold.volume = AudioListener::Volume();
    Time::SetTimeScale(0.0f);
    AudioListener::SetVolume(0.0f);
}

void AdMediationStandIn::ReleaseGame() {
    GameHold& hold = Hold();
    if (!hold.active) return;
    const GameHold was = hold;
    // The record is cleared before the engine check, so a hold whose engine is gone does not
    // linger and block the next HoldGame.
    hold = GameHold{};
    if (!Engine::CurrentOrNull()) return;
    // Puts back the values from the moment of the hold; whatever the game set while the overlay
    // was up is overwritten.
    Time::SetTimeScale(was.timeScale);
    AudioListener::SetVolume(was.volume);
}

bool AdMediationStandIn::GameHeld() {
    return Hold().active;
}

// Drops a waiting consent request and its callback too, so nothing is raised in place of the
// overlay that goes. Loaded ads, the banner and the subscribers stay.
void AdMediationStandIn::EngineGoing() {
    _shown.reset();
    _consentWanted = false;
    _onConsentDismissed = nullptr;
    _overlay = Overlay{};
    ReleaseGame();
}

// --- start-up and consent ------------------------------------------------------------------

void AdMediationStandIn::SetDataProcessingOptions(std::vector<std::string> options) {
    _dataProcessingOptions = std::move(options);
}

void AdMediationStandIn::SetSdkKey(const std::string& sdkKey) {
    _sdkKey = sdkKey;
}

void AdMediationStandIn::SetVerboseLogging(bool verbose) {
    _verboseLogging = verbose;
}

void AdMediationStandIn::InitializeSdk(std::function<void(const MediationConfiguration&)> onInitialized) {
    // Only the first call counts; the callback of a later one is dropped without being called.
    if (_start != Start::NotStarted) return;
    _start = Start::Starting;
    Wake();
    _queue.After(_settings.initializeSeconds, [this, onInitialized = std::move(onInitialized)] {
        // Set before the callback, so IsInitialized is already true inside it. Whether consent
        // must be asked is also decided here, at the answer, not when the start was requested.
        _start = Start::Done;
        MediationConfiguration configuration;
        configuration.consentDialogApplies = _settings.askConsent && !ConsentStored();
        LogEvent("ad-mediation", [&](JsonWriter& writer) {
            writer.Key("event");
            writer.String("initialized");
            writer.Key("consentDialog");
            writer.Bool(configuration.consentDialogApplies);
        });
        if (_verboseLogging) Log::Info("ads", "the ad stand-in is ready");
        if (onInitialized) onInitialized(configuration);
    });
}

bool AdMediationStandIn::IsInitialized() const {
    return _start == Start::Done;
}

// Asks whether there is an answer, not which: "denied" counts as answered too. While Prefs is open
// it alone decides, and an answer kept in memory is not consulted.
bool AdMediationStandIn::ConsentStored() const {
    if (Prefs::IsOpen()) return Prefs::HasKey(kConsentKey);
    return _consentInMemory.has_value();
}

void AdMediationStandIn::ShowConsentDialog(std::function<void()> onDismissed) {
    Wake();
    // One callback is kept, the latest. If the dialog is already up, asking again only replaces
    // the callback; if a card is up, the dialog waits until TakeDown removes it.
    _onConsentDismissed = std::move(onDismissed);
    if (_overlay.kind == Overlay::Kind::Consent) return;
    if (_overlay.kind != Overlay::Kind::None) {
        _consentWanted = true;
        return;
    }
    PutUp(Overlay::Kind::Consent);
}

void AdMediationStandIn::AnswerConsent(bool granted) {
    const char* answer = granted ? "granted" : "denied";
    // The answer is stored before the dismissal callback is queued, so the game can rely on it
    // there. The in-memory copy serves only when Prefs is not open.
    if (Prefs::IsOpen()) {
        Prefs::SetString(kConsentKey, answer);
    } else {
        _consentInMemory = granted;
    }
    LogEvent("ad-consent", [&](JsonWriter& writer) {
        writer.Key("answer");
        writer.String(answer);
    });
    std::function<void()> onDismissed = std::move(_onConsentDismissed);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly; the
    // callback then lives only in the queued task.
    _onConsentDismissed = nullptr;
    TakeDown();
    Wake();
    _queue.After(0.0, [onDismissed = std::move(onDismissed)] {
        if (onDismissed) onDismissed();
    });
}

void AdMediationStandIn::SetTestDeviceAdvertisingIds(std::vector<std::string> advertisingIds) {
    // Only how many: the identifiers are the players'.
    _testDeviceCount = advertisingIds.size();
}

void AdMediationStandIn::ShowMediationDebugger() {
    Log::Info("ads", "the ad stand-in has no mediation debugger");
}

// --- callbacks -------------------------------------------------------------------------------

int AdMediationStandIn::Subscribe(AdFormat format, AdCallbacks callbacks) {
    // Counting up before use makes the first handle 1. Both kinds of subscriber share the counter,
    // so a handle names one entry across the two lists.
    const int handle = ++_lastHandle;
    _subscribers.push_back({handle, format, std::move(callbacks)});
    return handle;
}

int AdMediationStandIn::SubscribeToAdRevenue(
    std::function<void(AdFormat, const std::string&, const AdInfo&)> onPaid) {
    const int handle = ++_lastHandle;
    _revenueSubscribers.push_back({handle, std::move(onPaid)});
    return handle;
}

// Looks in both lists because a handle does not tell its kind; an unknown handle removes nothing.
void AdMediationStandIn::Unsubscribe(int handle) {
    std::erase_if(_subscribers, [handle](const Subscriber& s) { return s.handle == handle; });
    std::erase_if(_revenueSubscribers, [handle](const RevenueSubscriber& s) { return s.handle == handle; });
}

// --- interstitials and rewarded ads ----------------------------------------------------------

void AdMediationStandIn::LoadAd(AdFormat format, const std::string& adUnitId) {
    if (format == AdFormat::Banner) {
        Log::Warning("ads", "banners load by themselves once created; LoadAd is for the full-screen formats");
        return;
    }
    // A first request creates the entry, which starts out as Empty, the enum's zero value. While
    // an ad is loading or ready a further request is ignored and brings no callback of its own.
    AdState& state = _ads[{format, adUnitId}];
    if (state != AdState::Empty) return;
    state = AdState::Loading;
    Wake();
    // Drawn at the request, so scripted outcomes are dealt out in the order of the LoadAd calls.
    const bool filled = DrawFill(format);
    _queue.After(_settings.loadSeconds, [this, format, adUnitId, filled] {
        AdState& now = _ads[{format, adUnitId}];
        // The state changes before the callbacks run: a game may show the ad from onLoaded, or
        // request another load from onLoadFailed without being turned away as still loading.
        now = filled ? AdState::Ready : AdState::Empty;
        LogEvent("ad-load", [&](JsonWriter& writer) {
            writer.Key("format");
            writer.String(AdFormatName(format));
            writer.Key("filled");
            writer.Bool(filled);
        });
        if (filled) {
            const AdInfo info = StandInInfo(format);
            ForEachSubscriber(format, [&](const AdCallbacks& callbacks) {
                if (callbacks.onLoaded) callbacks.onLoaded(adUnitId, info);
            });
        } else {
            const AdError error{204, "no fill"};
            ForEachSubscriber(format, [&](const AdCallbacks& callbacks) {
                if (callbacks.onLoadFailed) callbacks.onLoadFailed(adUnitId, error);
            });
        }
    });
}

bool AdMediationStandIn::IsAdReady(AdFormat format, const std::string& adUnitId) const {
    // Uses find, since operator[] would add an entry for every ad unit merely asked about.
    const auto found = _ads.find({format, adUnitId});
    return found != _ads.end() && found->second == AdState::Ready;
}

void AdMediationStandIn::ShowAd(AdFormat format, const std::string& adUnitId) {
    Wake();
    // A refused show changes no ad state: an ad that was ready stays ready when another overlay is
    // in the way. That reason is also the one reported when both apply.
    if (format == AdFormat::Banner || !IsAdReady(format, adUnitId) || OverlayIsUp()) {
        const AdError error{-1, OverlayIsUp() ? "another ad is on the screen" : "no ad is ready"};
        _queue.After(0.0, [this, format, adUnitId, error] {
            ForEachSubscriber(format, [&](const AdCallbacks& callbacks) {
                if (callbacks.onDisplayFailed) callbacks.onDisplayFailed(adUnitId, error, AdInfo{});
            });
        });
        return;
    }
    _ads[{format, adUnitId}] = AdState::Empty;  // shown once
    // Set before PutUp, whose layout counts the close delay from this time.
    _shown = ShownAd{format, adUnitId, _queue.Now()};
    PutUp(format == AdFormat::Rewarded ? Overlay::Kind::Rewarded : Overlay::Kind::Interstitial);
    _queue.After(0.0, [this, format, adUnitId] {
        const AdInfo info = StandInInfo(format);
        LogEvent("ad-displayed", [&](JsonWriter& writer) {
            writer.Key("format");
            writer.String(AdFormatName(format));
        });
        ForEachSubscriber(format, [&](const AdCallbacks& callbacks) {
            if (callbacks.onDisplayed) callbacks.onDisplayed(adUnitId, info);
        });
        // Paid as soon as the ad is displayed, after the onDisplayed callbacks, and not dependent
        // on how long it stays up.
        PayRevenue(format, adUnitId, info);
    });
}

// --- the banner ------------------------------------------------------------------------------

void AdMediationStandIn::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    // There is one banner. A second call only moves it; the new ad unit id is ignored and no
    // second chain of loads is started.
    if (_banner) {
        _banner->position = position;
        return;
    }
    _banner = Banner{};
    _banner->adUnitId = adUnitId;
    _banner->position = position;
    Wake();
    LoadBannerAfter(_settings.loadSeconds);
}

// Each answer queues the next load, so the chain goes on whether or not the banner is shown. With
// a first load after 1 second, the next answer comes at 31 seconds if it filled and at 11 if it
// did not.
void AdMediationStandIn::LoadBannerAfter(double seconds) {
    const bool filled = DrawFill(AdFormat::Banner);
    _queue.After(seconds, [this, filled] {
        if (!_banner) return;
        const std::string adUnitId = _banner->adUnitId;
        // Only a change is worth a line: a banner tries again every few seconds for as long as
        // the game runs.
        if (_banner->lastFilled != filled) {
            LogEvent("ad-load", [&](JsonWriter& writer) {
                writer.Key("format");
                writer.String(AdFormatName(AdFormat::Banner));
                writer.Key("filled");
                writer.Bool(filled);
            });
        }
        _banner->lastFilled = filled;
        if (filled) {
            _banner->loaded = true;
            const AdInfo info = StandInInfo(AdFormat::Banner);
            const bool shown = _banner->shown;
            ForEachSubscriber(AdFormat::Banner, [&](const AdCallbacks& callbacks) {
                if (callbacks.onLoaded) callbacks.onLoaded(adUnitId, info);
            });
            // A load pays only if the banner was shown both before and after the callbacks. One
            // first shown from within onLoaded, or between two loads, starts to earn with the next
            // filled load.
            if (shown && _banner && _banner->shown) PayRevenue(AdFormat::Banner, adUnitId, info);
        } else {
            const AdError error{204, "no fill"};
            ForEachSubscriber(AdFormat::Banner, [&](const AdCallbacks& callbacks) {
                if (callbacks.onLoadFailed) callbacks.onLoadFailed(adUnitId, error);
            });
        }
        // A banner that has an ad keeps it until the next one comes.
        if (_banner) LoadBannerAfter(filled ? kBannerRefreshSeconds : kBannerRetrySeconds);
    });
}

void AdMediationStandIn::SetBannerBackgroundColor(const std::string&, Color color) {
    _bannerBackground = color;
}

// The id is not compared, as there is one banner. Before CreateBanner the call has no effect and
// is not remembered; a new banner starts hidden.
void AdMediationStandIn::ShowBanner(const std::string&) {
    if (_banner) _banner->shown = true;
}

void AdMediationStandIn::HideBanner(const std::string&) {
    if (_banner) _banner->shown = false;
}

float AdMediationStandIn::GetAdaptiveBannerHeight(float widthPoints) const {
    // Keeps the proportions of 320 by 50 between limits: 320 points or fewer give 50, 400 give
    // 62.5, and from 576 on the height stays at 90.
    return std::clamp(widthPoints * 50.0f / 320.0f, 50.0f, 90.0f);
}

float AdMediationStandIn::ScreenDensity() const {
    // Taking 160 dots per inch as one pixel a point, 96 gives 0.6 and 320 gives 2. The lower limit
    // keeps the result above zero even if the screen reports 0, which BannerRect needs because it
    // divides by it.
    return std::max(Screen::Dpi() / 160.0f, 0.25f);
}

}  // namespace engine
