#pragma once

#include <functional>
#include <string>

// Starts the ad-mediation service and, in development builds, its test mode.
class AdMediationWrapper {
public:
    // Starts the service with `sdkKey`; `onComplete` runs once it is ready and the player has
    // answered the consent dialog, when the service asks for one.
    static void InitializeSdk(const std::string& sdkKey, std::function<void()> onComplete, bool verbose);
    // Asks for the device's advertising identifier and registers it as a test device; `callback`
    // runs once that is settled (at once when this device cannot tell its identifier). The
    // identifier itself is never logged: only whether one was found.
    static void AttemptToEnableTestModeAsync(std::function<void()> callback);
};
