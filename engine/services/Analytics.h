#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Where a player stands in a piece of progress, as the analytics service counts it.
enum class AnalyticsProgression { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

// "Undefined", "Start", "Complete", "Fail"; any other value reads "Undefined".
const char* AnalyticsProgressionName(AnalyticsProgression status);

// The game-analytics SDK, as a local stand-in. It takes events only once it has been
// initialised, like the real service; an event before that is refused with a warning (the
// game's wrapper holds its events back until then). Events go to the event log:
//   progression  {"kind":"progression","status":"Start","progress":"3","score":120}
//   design       {"kind":"design","name":"Progress:...","value":2.5}
// with "score" and "value" only when given. A value that is not a finite number has no JSON
// form: the event is written without it, with a warning. Main thread only.
//
// Until the publishing facade starts the service from its own start-up, the service counts as
// started with the program; ResetToLaunch(false) gives a program in which it has not started.
class Analytics {
public:
    // Starts the service; starting it again changes nothing.
    static void Initialize();
    static bool IsInitialized();

    // False when the event was refused or could not be written.
    static bool TrackProgressionEvent(AnalyticsProgression status, std::string_view progress,
                                      std::optional<int> score = std::nullopt);
    static bool TrackDesignEvent(std::string_view eventName, std::optional<float> value = std::nullopt);

    // Back to the state of a program just launched: started or not. For tests.
    static void ResetToLaunch(bool initializedAtLaunch = true);
};

}  // namespace engine
