#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Sound through OpenAL Soft: on the sound card, or through its loopback device, which mixes
// into memory only when asked to (Advance) and so renders the same samples on every run. Every
// voice is a 2D source (no distance, no panning); clips become OpenAL buffers the first time
// they play, kept while the clip lives.
class OpenALBackend final : public AudioBackend {
public:
    // None when no device can be opened (or only OpenAL's own "No Output"); `error` says why.
    static std::unique_ptr<OpenALBackend> OpenDevice(std::string& error);
    // None when this OpenAL has no loopback device; `error` says why.
    static std::unique_ptr<OpenALBackend> OpenLoopback(std::string& error, int frequency = 44100);
    ~OpenALBackend() override;

    AudioOutput Output() const override { return _render ? AudioOutput::Loopback : AudioOutput::Device; }

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    VoiceId PlayTransient(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    void Apply(VoiceId voice, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    VoiceState State(VoiceId voice) const override;

    void SetMasterGain(float gain) override;
    void SetOutputPaused(bool paused) override;
    void Advance(double seconds) override;

    std::vector<float> TakeRendered() override;
    int RenderFrequency() const override { return _render ? _frequency : 0; }
    int RenderChannels() const override { return _render ? _channels : 0; }

private:
    struct Voice {
        ALuint source = 0;
        std::shared_ptr<const AudioClip> clip;
        bool transient = false;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    OpenALBackend(ALCdevice* device, ALCcontext* context, LPALCRENDERSAMPLESSOFT render, int frequency,
                  int channels);
    Voice* Find(VoiceId voice);
    ALuint BufferOf(const std::shared_ptr<const AudioClip>& clip);
    VoiceId NewVoice(bool transient);
    void Start(Voice& voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
    void Configure(ALuint source, const VoiceSettings& settings);
    void Release(Voice& voice);
    void Tidy();

    ALCdevice* _device;
    ALCcontext* _context;
    LPALCRENDERSAMPLESSOFT _render;  // loopback only
    LPALCDEVICEPAUSESOFT _pauseDevice = nullptr;
    LPALCDEVICERESUMESOFT _resumeDevice = nullptr;
    int _frequency;
    int _channels;
    std::unordered_map<VoiceId, Voice> _voices;
    std::unordered_map<std::uint64_t, Buffer> _buffers;  // by clip id
    std::vector<ALuint> _pausedWithOutput;               // when the device cannot pause itself
    VoiceId _nextId = 1;
    bool _outputPaused = false;
    bool _warnedNoVoice = false;
    double _renderCarry = 0.0;  // fraction of a sample frame owed to the next render
    std::vector<float> _rendered;
};

}  // namespace engine
