#include "engine/services/Attribution.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/services/EventLog.h"
#include "engine/storage/JsonWriter.h"

namespace engine {
namespace {

constexpr const char* kLog = "services";

// The desktop's attribution service: events go to the event log, nothing leaves the machine.
// The app token is not kept: it is written nowhere.
class AttributionStandIn final : public AttributionSdk {
public:
    void Start(const AttributionConfig& config) override {
        if (_started) return;
        // Returns with `_started` still false, so a later Start that does carry a token can
        // succeed.
        if (config.appToken.empty()) {
            Log::Warning(kLog, "attribution: not started: the app token is empty");
            return;
        }
        // From here on a second Start is ignored, even one with another configuration: the
        // environment and log level in the log are those of the first that succeeded.
        _started = true;
        EventLog::Append("attribution-start", [&](JsonWriter& writer) {
            writer.Key("environment");
            writer.String(AttributionEnvironmentName(config.environment));
            writer.Key("logLevel");
            writer.String(AttributionLogLevelName(config.logLevel));
        });
        Log::Info(kLog, std::string("attribution: started (") +
                            AttributionEnvironmentName(config.environment) + ")");
    }

    bool IsStarted() const override { return _started; }

    bool TrackEvent(std::string_view token) override {
        if (!_started) {
            Log::Warning(kLog, "attribution: an event before the service was started was refused");
            return false;
        }
        // Comes after the started check, so a malformed token sent too early is reported only as
        // too early. The warning leaves the token's text out.
        if (!Attribution::IsValidToken(token)) {
            Log::Warning(kLog,
                         "attribution: an event was refused: its token is not 6 lowercase letters "
                         "or digits");
            return false;
        }
        return EventLog::Append("attribution", [&](JsonWriter& writer) {
            writer.Key("token");
            writer.String(token);
        });
    }

private:
    bool _started = false;
};

std::unique_ptr<AttributionSdk>& Installed() {
    static std::unique_ptr<AttributionSdk> sdk;
    return sdk;
}

bool& InstalledByHand() {
    static bool byHand = false;
    return byHand;
}

// A program just launched has a fresh stand-in that has not been started.
[[maybe_unused]] const bool kRegistered =
    ProcessState::Register({"Attribution", ProcessState::Kind::State,
                            [] {
                                if (InstalledByHand())
                                    return std::string("an attribution service left installed");
                                if (Installed() && Installed()->IsStarted())
                                    return std::string("Attribution left started");
                                return std::string();
                            },
                            [] { Attribution::Install(nullptr); }});

}  // namespace

const char* AttributionEnvironmentName(AttributionEnvironment environment) {
    // Anything but Production reads as "sandbox", so an unexpected value does not pass for
    // production.
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

const char* AttributionLogLevelName(AttributionLogLevel level) {
    switch (level) {
        case AttributionLogLevel::Verbose:
            return "verbose";
        case AttributionLogLevel::Debug:
            return "debug";
        case AttributionLogLevel::Info:
            return "info";
        case AttributionLogLevel::Warn:
            return "warn";
        case AttributionLogLevel::Error:
            return "error";
        case AttributionLogLevel::Assert:
            return "assert";
        case AttributionLogLevel::Suppress:
            return "suppress";
    }
    // Reached only by a value outside the enum, which gets the name of the configuration's default
    // level.
    return "info";
}

bool Attribution::IsValidToken(std::string_view token) {
    if (token.size() != kTokenLength) return false;
    for (const char c : token) {
        // Plain character ranges keep the test independent of the locale. "abc123" passes,
        // "ABC123" fails here on its first letter, and "abc12" has already failed on its length of
        // 5.
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

AttributionSdk& Attribution::Sdk() {
    std::unique_ptr<AttributionSdk>& sdk = Installed();
    if (!sdk) sdk = std::make_unique<AttributionStandIn>();
    return *sdk;
}

void Attribution::Install(std::unique_ptr<AttributionSdk> sdk) {
    InstalledByHand() = sdk != nullptr;
    // The old service is destroyed here, and with it its started state; references from Sdk() do
    // not outlive this.
    Installed() = std::move(sdk);
}

void Attribution::Start(const AttributionConfig& config) {
    Sdk().Start(config);
}

bool Attribution::IsStarted() {
    return Sdk().IsStarted();
}

bool Attribution::TrackEvent(std::string_view token) {
    return Sdk().TrackEvent(token);
}

}  // namespace engine
