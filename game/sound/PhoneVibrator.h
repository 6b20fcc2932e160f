#pragma once

#include <cstdint>

// The phone's vibrator as the game sees it. A desktop has none, and Sound then stays still;
// the phone port hands Sound its own (Sound::SetPhoneVibrator) at start-up, backed by the
// platform's vibrator service.
class PhoneVibrator {
public:
    virtual ~PhoneVibrator() = default;

    // The device reports that it can vibrate.
    virtual bool HasVibrator() const = 0;
    // The vibrator service's own "vibrate" call, for that many milliseconds.
    virtual void Vibrate(std::int64_t milliseconds) = 0;
    // The platform's default handheld buzz, which Sound adds to long vibrations.
    virtual void DefaultVibrate() = 0;
};
