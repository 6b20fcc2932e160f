/*
 * Plays clips through OpenAL, with one source for each voice and one shared buffer for each clip.
 * Both factories open a device, make a context current on it and hand the two to the constructor;
 * from there the destructor owns their release. A play finds its voice by id, and Start attaches
 * the buffer from BufferOf and sets the source going; Advance renders the loopback output, then
 * lets Tidy remove what has ended. When the device cannot pause itself, _pausedWithOutput lists
 * the sources held by the application's pause, and Start, Stop and Release take a source off that
 * list.
 */
#include "engine/audio/OpenALBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

// OpenAL's null output makes no sound yet keeps its own real time; the silent output does the
// same in game time, so it is the better choice when that is all there is.
constexpr const char* kOpenALNullDevice = "No Output";
// The loopback output keeps at most this much of what it rendered for a reader.
constexpr double kMaxRenderedSeconds = 60.0;
// Upper bound for one render call: 10000 frames are rendered as 4096, 4096 and 1808.
constexpr int kRenderChunkFrames = 4096;

// F must match the real signature of the named function, since the cast checks nothing. A name
// that OpenAL does not know gives null, so callers test the result before they use it.
template <class F>
F Proc(ALCdevice* device, const char* name) {
    return reinterpret_cast<F>(alcGetProcAddress(device, name));
}

}  // namespace

std::unique_ptr<OpenALBackend> OpenALBackend::OpenDevice(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no sound device could be opened";
        return nullptr;
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    // An open that succeeds can still have landed on the null device. It is treated as a failure,
    // so the caller can choose its own silent output.
    if (name && std::strcmp(name, kOpenALNullDevice) == 0) {
        alcCloseDevice(device);
        error = "OpenAL found no sound device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // Either step can fail. A context that was created but could not be made current has to go
    // before its device is closed.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the sound device refused an OpenAL context";
        return nullptr;
    }
    ALCint frequency = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    // The null render function marks this as the device output: Output, Advance and
    // SetOutputPaused all go by it. The channel count of 2 is not reported, because RenderChannels
    // gives 0 without a render function.
    auto backend = std::unique_ptr<OpenALBackend>(new OpenALBackend(device, context, nullptr, frequency, 2));
    // Without the extension both pointers stay null, and SetOutputPaused pauses the sources one by
    // one instead.
    if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) {
        backend->_pauseDevice = Proc<LPALCDEVICEPAUSESOFT>(device, "alcDevicePauseSOFT");
        backend->_resumeDevice = Proc<LPALCDEVICERESUMESOFT>(device, "alcDeviceResumeSOFT");
    }
    return backend;
}

std::unique_ptr<OpenALBackend> OpenALBackend::OpenLoopback(std::string& error, int frequency) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "this OpenAL has no loopback device (ALC_SOFT_loopback)";
        return nullptr;
    }
    auto open = Proc<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
    auto supported = Proc<LPALCISRENDERFORMATSUPPORTEDSOFT>(nullptr, "alcIsRenderFormatSupportedSOFT");
    auto render = Proc<LPALCRENDERSAMPLESSOFT>(nullptr, "alcRenderSamplesSOFT");
    if (!open || !supported || !render) {
        error = "this OpenAL names ALC_SOFT_loopback but lacks its functions";
        return nullptr;
    }
    ALCdevice* device = open(nullptr);
    if (!device) {
        error = "the loopback device could not be opened";
        return nullptr;
    }
    // Mono float when it can: one channel to read, no panning law in between.
    int channels = 1;
    ALCenum layout = ALC_MONO_SOFT;
    // Stereo is only a second choice; the check after this one tests whichever layout was settled
    // on and gives up if that fails too.
    if (!supported(device, frequency, layout, ALC_FLOAT_SOFT)) {
        channels = 2;
        layout = ALC_STEREO_SOFT;
    }
    if (!supported(device, frequency, layout, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        error = "the loopback device cannot render float samples at " + std::to_string(frequency) + " Hz";
        return nullptr;
    }
    // Pairs of key and value, closed by a 0. A loopback context needs its format spelled out, and
    // with the limiter off a loud mix is not turned down before it is read.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, layout,        ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,           ALC_FREQUENCY, frequency,
                                 ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,     0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the loopback device refused an OpenAL context";
        return nullptr;
    }
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(device, context, render, frequency, channels));
}

OpenALBackend::OpenALBackend(ALCdevice* device, ALCcontext* context, LPALCRENDERSAMPLESSOFT render,
                             int frequency, int channels)
    : _device(device), _context(context), _render(render), _frequency(frequency), _channels(channels) {
    alListenerf(AL_GAIN, 1.0f);
}

OpenALBackend::~OpenALBackend() {
    // The deletions below act on the current context, so this one is made current first. Sources
    // go before buffers, because OpenAL refuses to delete a buffer that is still attached to a
    // source.
    alcMakeContextCurrent(_context);
    for (auto& [id, voice] : _voices) alDeleteSources(1, &voice.source);
    for (auto& [id, buffer] : _buffers) alDeleteBuffers(1, &buffer.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

OpenALBackend::Voice* OpenALBackend::Find(VoiceId voice) {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

AudioBackend::VoiceId OpenALBackend::NewVoice(bool transient) {
    // Clears an error left by an earlier call, so the check below speaks for alGenSources alone.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        if (!_warnedNoVoice) {
            Log::Warning("audio", "OpenAL has no voice left: sounds beyond this many at once stay silent");
            _warnedNoVoice = true;
        }
        // Ids start at 1, so 0 matches no voice and later calls with it do nothing. The warning
        // comes once for each backend.
        return 0;
    }
    // 2D sound: at the listener, whatever the listener does.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    // Ids count up and are not the source names, which OpenAL may hand out again after a deletion.
    // An old id therefore finds nothing instead of somebody else's sound.
    const VoiceId id = _nextId++;
    _voices.emplace(id, Voice{source, nullptr, transient});
    return id;
}

AudioBackend::VoiceId OpenALBackend::CreateVoice() {
    return NewVoice(false);
}

// Frees the source but leaves the map entry to the caller; DestroyVoice and Tidy erase it right
// after. The source must also leave the pause list: its name can be reused, and the end of the
// pause would then start the wrong sound.
void OpenALBackend::Release(Voice& voice) {
    alSourceStop(voice.source);
    alDeleteSources(1, &voice.source);
    std::erase(_pausedWithOutput, voice.source);
}

void OpenALBackend::DestroyVoice(VoiceId voice) {
    Voice* found = Find(voice);
    if (!found) return;
    Release(*found);
    _voices.erase(voice);
}

// Uploads a clip on its first play and finds it by clip id afterwards. The entry holds the clip
// weakly, so the cache does not keep it alive; Tidy deletes the buffer once the clip is gone.
ALuint OpenALBackend::BufferOf(const std::shared_ptr<const AudioClip>& clip) {
    auto it = _buffers.find(clip->Id());
    if (it != _buffers.end()) return it->second.buffer;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // OpenAL wants bytes, not samples: one second of mono at 44100 Hz is 88200 bytes.
    const auto bytes = static_cast<ALsizei>(clip->Data().size() * sizeof(std::int16_t));
    alBufferData(buffer, format, clip->Data().data(), bytes, clip->Frequency());
    _buffers.emplace(clip->Id(), Buffer{clip, buffer});
    return buffer;
}

// Touches neither the buffer nor the play state, so Apply can use it on a sounding voice without
// restarting it. OpenAL rejects a negative gain, hence the lower bound.
void OpenALBackend::Configure(ALuint source, const VoiceSettings& settings) {
    alSourcef(source, AL_GAIN, std::max(0.0f, settings.gain));
    alSourcef(source, AL_PITCH, ClampPitch(settings.pitch));
    alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
}

void OpenALBackend::Start(Voice& voice, std::shared_ptr<const AudioClip> clip,
                          const VoiceSettings& settings) {
    // Stopping comes first, because OpenAL does not let the buffer of a playing or paused source
    // change. Detaching it also makes sure the old clip cannot sound again if the new one is
    // missing or empty.
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    std::erase(_pausedWithOutput, voice.source);
    // The voice shares ownership of its clip, which keeps Tidy from deleting a buffer that is
    // still attached. The old clip is let go only now, after its buffer was detached.
    voice.clip = std::move(clip);
    Configure(voice.source, settings);
    if (!voice.clip || voice.clip->Samples() == 0) return;
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(BufferOf(voice.clip)));
    alSourcePlay(voice.source);
    // Started while the application is away: it waits with everything else.
    if (_outputPaused && !_pauseDevice && !_render) {
        alSourcePause(voice.source);
        // Being on this list makes State report the voice as playing although OpenAL has it
        // paused, and lets the end of the pause start it.
        _pausedWithOutput.push_back(voice.source);
    }
}

void OpenALBackend::Play(VoiceId voice, std::shared_ptr<const AudioClip> clip,
                         const VoiceSettings& settings) {
    if (Voice* found = Find(voice)) Start(*found, std::move(clip), settings);
}

AudioBackend::VoiceId OpenALBackend::PlayTransient(std::shared_ptr<const AudioClip> clip,
                                                   const VoiceSettings& settings) {
    // A clip with nothing to play takes up no source; the caller gets 0, as it does when no source
    // is left.
    if (!clip || clip->Samples() == 0) return 0;
    const VoiceId id = NewVoice(true);
    if (id) Start(_voices.at(id), std::move(clip), settings);
    return id;
}

void OpenALBackend::Apply(VoiceId voice, const VoiceSettings& settings) {
    if (Voice* found = Find(voice)) Configure(found->source, settings);
}

void OpenALBackend::Stop(VoiceId voice) {
    Voice* found = Find(voice);
    if (!found) return;
    // Stop ends the life of a transient voice, and its id becomes unknown. Other voices keep their
    // source for the next Play.
    if (found->transient) {
        DestroyVoice(voice);
        return;
    }
    alSourceStop(found->source);
    std::erase(_pausedWithOutput, found->source);
}

void OpenALBackend::SetPaused(VoiceId voice, bool paused) {
    Voice* found = Find(voice);
    if (!found) return;
    // The real state decides: unpausing must not start a stopped source, and alSourcePlay on one
    // that already plays would send it back to its beginning.
    ALint state = AL_STOPPED;
    alGetSourcei(found->source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(found->source);
    if (!paused && state == AL_PAUSED) alSourcePlay(found->source);
}

VoiceState OpenALBackend::State(VoiceId voice) const {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return VoiceState::Stopped;
    if (std::find(_pausedWithOutput.begin(), _pausedWithOutput.end(), it->second.source) !=
        _pausedWithOutput.end()) {
        return VoiceState::Playing;  // only held by the application's pause
    }
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return VoiceState::Playing;
    if (state == AL_PAUSED) return VoiceState::Paused;
    // A source that has not played yet is in OpenAL's initial state and counts as stopped too.
    return VoiceState::Stopped;
}

void OpenALBackend::SetMasterGain(float gain) {
    alListenerf(AL_GAIN, std::max(0.0f, gain));
}

void OpenALBackend::SetOutputPaused(bool paused) {
    if (paused == _outputPaused) return;
    _outputPaused = paused;
    if (_render) return;  // the loopback output only moves when Advance renders
    if (_pauseDevice && _resumeDevice) {
        (paused ? _pauseDevice : _resumeDevice)(_device);
        return;
    }
    if (paused) {
        for (auto& [id, voice] : _voices) {
            ALint state = AL_STOPPED;
            alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
            // A source that was already paused through SetPaused stays off the list, so the end of
            // the application's pause does not wake it.
            if (state != AL_PLAYING) continue;
            alSourcePause(voice.source);
            _pausedWithOutput.push_back(voice.source);
        }
    } else {
        for (ALuint source : _pausedWithOutput) alSourcePlay(source);
        _pausedWithOutput.clear();
    }
}

void OpenALBackend::Advance(double seconds) {
    if (_render && !_outputPaused && seconds > 0.0) {
        // Only whole frames can be rendered. A step of 0.0101 s at 44100 Hz asks for 445.41
        // frames: 445 are rendered and 0.41 is carried over, so the output does not slip behind
        // the frame time.
        _renderCarry += seconds * _frequency;
        auto frames = static_cast<long long>(std::floor(_renderCarry));
        _renderCarry -= static_cast<double>(frames);
        std::vector<float> chunk;
        while (frames > 0) {
            const int count = static_cast<int>(std::min<long long>(frames, kRenderChunkFrames));
            // The render call counts frames, while the chunk holds one float for each channel of
            // each frame.
            chunk.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(_channels));
            _render(_device, chunk.data(), count);
            _rendered.insert(_rendered.end(), chunk.begin(), chunk.end());
            frames -= count;
        }
        // In floats: 60 s at 44100 Hz in stereo is 5292000. The limit is a multiple of the channel
        // count, so dropping the oldest samples cuts between frames and keeps the channels in
        // step.
        const auto limit =
            static_cast<std::size_t>(kMaxRenderedSeconds * _frequency) * static_cast<std::size_t>(_channels);
        if (_rendered.size() > limit) {
            _rendered.erase(_rendered.begin(), _rendered.end() - static_cast<std::ptrdiff_t>(limit));
        }
    }
    // Runs even when nothing was rendered, since the sound card's ended one-shots need clearing
    // too.
    Tidy();
}

void OpenALBackend::Tidy() {
    // Voices go before buffers: a removed voice may hold the last reference to its clip, whose
    // buffer can then go in the same pass. Asking State instead of OpenAL also spares voices held
    // by the application's pause.
    for (auto it = _voices.begin(); it != _voices.end();) {
        if (it->second.transient && State(it->first) == VoiceState::Stopped) {
            Release(it->second);
            it = _voices.erase(it);
        } else {
            ++it;
        }
    }
    // A clip nobody holds any more can no longer be on a source: its buffer goes.
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = _buffers.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<float> OpenALBackend::TakeRendered() {
    std::vector<float> out;
    // The swap hands over the samples without a copy and leaves the store empty for the next
    // render.
    out.swap(_rendered);
    return out;
}

}  // namespace engine
