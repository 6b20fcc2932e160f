#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Which output the audio subsystem runs on.
enum class AudioOutput {
    Device,    // the sound card through OpenAL; the silent output when none can be opened
    Silent,    // no sound: voices keep time and end after their length, like real ones
    Loopback,  // OpenAL rendering into memory on demand, without a sound card (tests)
};

const char* AudioOutputName(AudioOutput output);

// How one voice sounds. The gain already holds the source's volume, its one-shot scale and
// its mute; the master volume is applied by the backend on top.
struct VoiceSettings {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

enum class VoiceState { Stopped, Playing, Paused };

// What an output must offer the audio subsystem. A voice is one playing sound; ids are never
// reused, so a stale id is simply a voice that has stopped. All calls come from the main thread.
class AudioBackend {
public:
    using VoiceId = std::uint32_t;  // 0 is no voice

    // Pitches reaching the output are kept inside this range; what a source stores is not.
    static constexpr float kMinPitch = 1.0f / 64.0f;
    static constexpr float kMaxPitch = 8.0f;

    virtual ~AudioBackend() = default;

    virtual AudioOutput Output() const = 0;

    // A voice that stays until DestroyVoice; 0 when the output has no voice left (logged).
    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    // Plays `clip` on the voice from its beginning. An empty clip ends at once.
    virtual void Play(VoiceId voice, std::shared_ptr<const AudioClip> clip,
                      const VoiceSettings& settings) = 0;
    // A voice of its own that the backend drops when the sound ends (one-shots); 0 when none
    // is left.
    virtual VoiceId PlayTransient(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) = 0;
    virtual void Apply(VoiceId voice, const VoiceSettings& settings) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual VoiceState State(VoiceId voice) const = 0;

    virtual void SetMasterGain(float gain) = 0;
    // The application went to the background: everything stands still until it comes back.
    virtual void SetOutputPaused(bool paused) = 0;
    // Once a frame with the frame's real step: time passes for the silent and loopback
    // outputs here; the device keeps its own time and only tidies up.
    virtual void Advance(double seconds) = 0;

    // Loopback only: the samples rendered since the last call (interleaved, RenderChannels()
    // per frame, at RenderFrequency()); empty for the other outputs.
    virtual std::vector<float> TakeRendered() { return {}; }
    virtual int RenderFrequency() const { return 0; }
    virtual int RenderChannels() const { return 0; }

    static float ClampPitch(float pitch);
};

}  // namespace engine
