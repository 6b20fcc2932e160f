/*
 * Gives output kinds their printable names and limits pitches to the backend's range.
 */
#include "engine/audio/AudioBackend.h"

namespace engine {

const char* AudioOutputName(AudioOutput output) {
    switch (output) {
        case AudioOutput::Device:
            return "device";
        case AudioOutput::Silent:
            return "silent";
        case AudioOutput::Loopback:
            return "loopback";
    }
    return "unknown";
}

// Zero and negative pitches become 1/64, and 10 becomes 8.
float AudioBackend::ClampPitch(float pitch) {
    if (!(pitch >= kMinPitch)) return kMinPitch;  // NaN too
    return pitch > kMaxPitch ? kMaxPitch : pitch;
}

}  // namespace engine
