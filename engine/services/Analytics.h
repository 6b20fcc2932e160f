#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/AdMediation.h"

namespace engine {

// Where a player stands in a piece of progress, as the analytics service counts it.
enum class AnalyticsProgression { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

// "Undefined", "Start", "Complete", "Fail"; any other value reads "Undefined".
const char* AnalyticsProgressionName(AnalyticsProgression status);

// The game-analytics service. The installed one is Analytics::Sdk(): the local stand-in until
// the phone port installs the real one. Like the real service it takes events only once it has
// been initialised (the publishing facade does that in its start-up, and its wrapper holds the
// game's events back until then); an event before that is refused with a warning. The stand-in
// writes to the event log (EventLog.h):
//   start        {"kind":"analytics-start"}
//   progression  {"kind":"progression","status":"Start","progress":"3","score":120}
//   design       {"kind":"design","name":"Progress:...","value":2.5}
//   ad revenue   {"kind":"ad-impression","format":"interstitial","network":"...","revenue":0.01}
// with "score", "value" and "revenue" only when given. A value that is not a finite number has no
// JSON form: the event is written without it, with a warning. Ad unit ids are not written.
// Main thread only.
class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    // Starts the service; starting it again changes nothing.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    // False when the event was refused or could not be written.
    virtual bool TrackProgressionEvent(AnalyticsProgression status, std::string_view progress,
                                       std::optional<int> score) = 0;
    virtual bool TrackDesignEvent(std::string_view eventName, std::optional<float> value) = 0;
    // One paid ad impression, as the ad-mediation service reports it.
    virtual bool TrackAdImpression(AdFormat format, const AdInfo& info) = 0;
};

class Analytics {
public:
    // The installed service; the local stand-in until another is installed.
    static AnalyticsSdk& Sdk();
    // Installs `sdk` (the phone port's); nullptr goes back to a fresh, uninitialised stand-in.
    static void Install(std::unique_ptr<AnalyticsSdk> sdk);

    // Shorthands for the installed service's calls.
    static void Initialize();
    static bool IsInitialized();
    static bool TrackProgressionEvent(AnalyticsProgression status, std::string_view progress,
                                      std::optional<int> score = std::nullopt);
    static bool TrackDesignEvent(std::string_view eventName, std::optional<float> value = std::nullopt);
    static bool TrackAdImpression(AdFormat format, const AdInfo& info);
};

}  // namespace engine
