#include "engine/services/Analytics.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/services/EventLog.h"
#include "engine/storage/JsonWriter.h"

namespace engine {
namespace {

constexpr const char* kLog = "services";

bool& Initialized() {
    static bool initialized = true;  // started with the program; see the header
    return initialized;
}

[[maybe_unused]] const bool kRegistered = ProcessState::Register(
    {"Analytics", ProcessState::Kind::State,
     [] { return Initialized() ? std::string() : std::string("Analytics left not initialised"); },
     [] { Analytics::ResetToLaunch(); }});

bool Accepts(const char* what) {
    if (Initialized()) return true;
    Log::Warning(
        kLog, std::string("analytics: a ") + what + " event before the service was initialised was refused");
    return false;
}

}  // namespace

const char* AnalyticsProgressionName(AnalyticsProgression status) {
    switch (status) {
        case AnalyticsProgression::Start:
            return "Start";
        case AnalyticsProgression::Complete:
            return "Complete";
        case AnalyticsProgression::Fail:
            return "Fail";
        case AnalyticsProgression::Undefined:
            break;
    }
    return "Undefined";
}

void Analytics::Initialize() {
    if (Initialized()) return;
    Initialized() = true;
    Log::Info(kLog, "analytics: initialised");
}

bool Analytics::IsInitialized() {
    return Initialized();
}

bool Analytics::TrackProgressionEvent(AnalyticsProgression status, std::string_view progress,
                                      std::optional<int> score) {
    if (!Accepts("progression")) return false;
    return EventLog::Append("progression", [&](JsonWriter& writer) {
        writer.Key("status");
        writer.String(AnalyticsProgressionName(status));
        writer.Key("progress");
        writer.String(progress);
        if (score) {
            writer.Key("score");
            writer.Int(*score);
        }
    });
}

bool Analytics::TrackDesignEvent(std::string_view eventName, std::optional<float> value) {
    if (!Accepts("design")) return false;
    if (value && !std::isfinite(*value)) {
        Log::Warning(kLog, "analytics: the design event '" + std::string(eventName) +
                               "' has a value that is not a finite number; it is sent without one");
        value.reset();
    }
    return EventLog::Append("design", [&](JsonWriter& writer) {
        writer.Key("name");
        writer.String(eventName);
        if (value) {
            writer.Key("value");
            writer.Float(*value);
        }
    });
}

void Analytics::ResetToLaunch(bool initializedAtLaunch) {
    Initialized() = initializedAtLaunch;
}

}  // namespace engine
