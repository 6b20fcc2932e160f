#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The install-attribution service: it learns where a player came from and counts the moments
// the publisher buys ads for, each an event named by its 6-character token (lowercase letters
// and digits, issued by the publisher's attribution account).
//
// The installed service is Attribution::Sdk(); the local stand-in until the phone port installs
// the real one. The stand-in writes to the event log (EventLog.h):
//   {"kind":"attribution-start","environment":"sandbox","logLevel":"info"}
//   {"kind":"attribution","token":"..."}
// and, like the real service, takes events only once it has been started: an event before that,
// or a token of another shape, is refused with a warning. The app token is never logged or
// written anywhere. Main thread only.
enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };
const char* AttributionEnvironmentName(AttributionEnvironment environment);  // "sandbox", "production"
const char* AttributionLogLevelName(AttributionLogLevel level);              // "verbose" ... "suppress"

struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    // The service may keep quiet entirely (only honoured with the Suppress level).
    bool allowSuppressLogLevel = false;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
};

class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    // Starts the service; starting it again changes nothing.
    virtual void Start(const AttributionConfig& config) = 0;
    virtual bool IsStarted() const = 0;
    // False when the event was refused or could not be sent.
    virtual bool TrackEvent(std::string_view token) = 0;
};

class Attribution {
public:
    static constexpr std::size_t kTokenLength = 6;
    static bool IsValidToken(std::string_view token);

    // The installed service; the local stand-in until another is installed.
    static AttributionSdk& Sdk();
    // Installs `sdk` (the phone port's); nullptr goes back to a fresh, unstarted stand-in.
    static void Install(std::unique_ptr<AttributionSdk> sdk);

    // Shorthands for Sdk().Start / IsStarted / TrackEvent.
    static void Start(const AttributionConfig& config);
    static bool IsStarted();
    static bool TrackEvent(std::string_view token);
};

}  // namespace engine
