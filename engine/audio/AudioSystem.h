#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Subsystem.h"

namespace engine {

class AudioListener;
class Engine;

// The running engine's sound output. It is chosen when the subsystem starts: the sound card
// (AudioOutput::Device), which falls back to the silent output with one warning when no device
// can be opened; the silent output itself (headless runs, the default); or OpenAL's loopback
// device (tests). Sources and the listener start it on first use with DefaultOutput().
//
// Sound runs on the frame's real step, not on game time: the time scale (the debug menu holds
// it at 0) does not slow it, but the application's pause stops every source where it is.
class AudioSystem final : public Subsystem {
public:
    static constexpr SubsystemSlot kSlot = SubsystemSlot::Audio;

    // The running engine's audio, started on DefaultOutput() when it is not there yet.
    static AudioSystem& Get();
    // The running engine's audio, if it started (null while no engine runs).
    static AudioSystem* Find();
    // Starts the engine's audio on `output`. Asking again for the output it already runs on
    // gives the running one; asking for another is a broken contract (MisuseError), since
    // sources hold voices of the output they started on.
    static AudioSystem& Add(Engine& engine, AudioOutput output);

    // What Get() starts on: Silent unless the front-end asks for the Device.
    static void SetDefaultOutput(AudioOutput output);
    static AudioOutput DefaultOutput();

    explicit AudioSystem(AudioOutput requested);
    ~AudioSystem() override;

    AudioOutput Requested() const { return _requested; }
    // What runs: the requested output, or Silent when it could not be opened.
    AudioOutput Output() const { return _backend->Output(); }
    AudioBackend& Backend() const { return *_backend; }
    // Sources keep a weak handle, so one that outlives the engine's audio lets go safely.
    std::weak_ptr<AudioBackend> BackendHandle() const { return _backend; }

    // The listener's volume, 0..1, over every source.
    float MasterVolume() const { return _masterVolume; }
    void SetMasterVolume(float volume);

    // Loopback output only: the samples rendered since the last call, interleaved
    // RenderChannels() per frame at RenderFrequency() samples a second.
    std::vector<float> TakeRenderedSamples() { return _backend->TakeRendered(); }
    int RenderFrequency() const { return _backend->RenderFrequency(); }
    int RenderChannels() const { return _backend->RenderChannels(); }

    // Last in the frame: the sounds asked for in this frame start sounding, and the silent and
    // loopback outputs move on by the frame's real step.
    void Render() override;
    void OnApplicationPause(bool paused) override;

private:
    friend class AudioListener;

    AudioOutput _requested;
    std::vector<const AudioListener*> _listeners;  // enabled ones; the scene should have one
    std::shared_ptr<AudioBackend> _backend;
    float _masterVolume = 1.0f;
};

}  // namespace engine
