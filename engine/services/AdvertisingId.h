#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

// The device's advertising identifier, asked for asynchronously (on the phone a call into the
// platform's advertising-id service). The identifier is the player's: the game registers it
// with the ad service as a test device in development builds and never logs or stores it.
struct AdvertisingIdAnswer {
    std::string advertisingId;  // empty when none was found
    bool trackingEnabled = false;
    std::string error;  // empty when the request succeeded
};

class AdvertisingIdSource {
public:
    virtual ~AdvertisingIdSource() = default;
    // Asks for the identifier. False when this device cannot answer (then `onAnswer` never
    // comes); otherwise `onAnswer` comes once, on the main thread from the engine's frame.
    virtual bool RequestAsync(std::function<void(const AdvertisingIdAnswer&)> onAnswer) = 0;
};

class AdvertisingId {
public:
    // The installed source; the desktop's stand-in until another is installed.
    static AdvertisingIdSource& Source();
    // Installs `source` (the phone port's, or a test's); nullptr goes back to the stand-in.
    static void Install(std::unique_ptr<AdvertisingIdSource> source);
};

}  // namespace engine
