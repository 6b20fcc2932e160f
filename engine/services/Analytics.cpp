#include "engine/services/Analytics.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/services/EventLog.h"
#include "engine/storage/JsonWriter.h"

namespace engine {
namespace {

constexpr const char* kLog = "services";

// The desktop's analytics service: everything goes to the event log, nothing leaves the machine.
class AnalyticsStandIn final : public AnalyticsSdk {
public:
    void Initialize() override {
        if (_initialized) return;
        // Set whatever becomes of the log line: Append's result is not looked at, so a log that
        // cannot be written does not keep the service from starting.
        _initialized = true;
        EventLog::Append("analytics-start", [](JsonWriter&) {});
        Log::Info(kLog, "analytics: initialised");
    }

    bool IsInitialized() const override { return _initialized; }

    bool TrackProgressionEvent(AnalyticsProgression status, std::string_view progress,
                               std::optional<int> score) override {
        if (!Accepts("progression")) return false;
        // Append runs the lambda before it returns, so the captured references and the text behind
        // `progress` still hold when they are read. Its result, false when the line was not
        // written, goes straight to the caller.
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

    bool TrackDesignEvent(std::string_view eventName, std::optional<float> value) override {
        if (!Accepts("design")) return false;
        if (value && !std::isfinite(*value)) {
            Log::Warning(kLog, "analytics: the design event '" + std::string(eventName) +
                                   "' has a value that is not a finite number; it is sent without one");
            // `value` is this call's own copy, so clearing it leaves the caller's alone. The
            // lambda below then skips the key: 2.5 is written, NaN or infinity is not.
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

    bool TrackAdImpression(AdFormat format, const AdInfo& info) override {
        if (!Accepts("ad impression")) return false;
        std::optional<double> revenue;
        if (info.revenue >= 0.0) revenue = info.revenue;  // negative: the network did not say
        // NaN has already failed the comparison above and comes here only for its warning;
        // positive infinity passed it and is cleared here. So 0.0 is written as revenue, -1.0 is
        // left out quietly, and NaN is left out with a warning.
        if (!std::isfinite(info.revenue)) {
            Log::Warning(
                kLog, "analytics: an ad impression's revenue is not a finite number; it is sent without one");
            revenue.reset();
        }
        return EventLog::Append("ad-impression", [&](JsonWriter& writer) {
            writer.Key("format");
            writer.String(AdFormatName(format));
            writer.Key("network");
            writer.String(info.networkName);
            if (revenue) {
                writer.Key("revenue");
                writer.Double(*revenue);
            }
        });
    }

private:
    bool Accepts(const char* what) const {
        if (_initialized) return true;
        Log::Warning(kLog, std::string("analytics: a ") + what +
                               " event before the service was initialised was refused");
        return false;
    }

    bool _initialized = false;
};

std::unique_ptr<AnalyticsSdk>& Installed() {
    static std::unique_ptr<AnalyticsSdk> sdk;
    return sdk;
}

bool& InstalledByHand() {
    static bool byHand = false;
    return byHand;
}

// A program just launched has a fresh stand-in that has not been started.
[[maybe_unused]] const bool kRegistered =
    ProcessState::Register({"Analytics", ProcessState::Kind::State,
                            [] {
                                if (InstalledByHand())
                                    return std::string("an analytics service left installed");
                                if (Installed() && Installed()->IsInitialized())
                                    return std::string("Analytics left initialised");
                                return std::string();
                            },
                            [] { Analytics::Install(nullptr); }});

}  // namespace

const char* AnalyticsProgressionName(AnalyticsProgression status) {
    switch (status) {
        case AnalyticsProgression::Start:
            return "Start";
        case AnalyticsProgression::Complete:
            return "Complete";
        case AnalyticsProgression::Fail:
            return "Fail";
        // Leaves the switch, so that a value outside the enum ends at the same return.
        case AnalyticsProgression::Undefined:
            break;
    }
    return "Undefined";
}

AnalyticsSdk& Analytics::Sdk() {
    std::unique_ptr<AnalyticsSdk>& sdk = Installed();
    // Also runs on the first call after Install(nullptr), which is how the service comes back
    // uninitialised.
    if (!sdk) sdk = std::make_unique<AnalyticsStandIn>();
    return *sdk;
}

void Analytics::Install(std::unique_ptr<AnalyticsSdk> sdk) {
    // Noted while `sdk` still has its pointer; after the move it would read as null.
    InstalledByHand() = sdk != nullptr;
    // Destroys the previous service, so a reference taken from Sdk() earlier no longer holds.
    Installed() = std::move(sdk);
}

void Analytics::Initialize() {
    Sdk().Initialize();
}

bool Analytics::IsInitialized() {
    return Sdk().IsInitialized();
}

bool Analytics::TrackProgressionEvent(AnalyticsProgression status, std::string_view progress,
                                      std::optional<int> score) {
    return Sdk().TrackProgressionEvent(status, progress, score);
}

bool Analytics::TrackDesignEvent(std::string_view eventName, std::optional<float> value) {
    return Sdk().TrackDesignEvent(eventName, value);
}

bool Analytics::TrackAdImpression(AdFormat format, const AdInfo& info) {
    return Sdk().TrackAdImpression(format, info);
}

}  // namespace engine
