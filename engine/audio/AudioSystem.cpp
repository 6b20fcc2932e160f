/*
 * Picks the sound output for the running engine and passes frame time, application pauses and the
 * master volume on to it. Get and Add look for a running AudioSystem before they create one, and
 * the constructor opens its backend through OpenBackend, which turns a failed open into the silent
 * output. The default output and the memory of a failed device belong to the process, so they
 * outlast a single engine. From then on Render moves the backend forward and OnApplicationPause
 * holds or frees it.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/audio/OpenALBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

AudioOutput g_defaultOutput = AudioOutput::Silent;
// A machine without a sound card does not grow one during the run: after the first failure
// later engines go silent at once, without asking (or warning) again.
bool g_deviceFailed = false;

// The output engines start on; whether the device failed is a fact about the machine and stays.
[[maybe_unused]] const bool kRegistered =
    ProcessState::Register({"Audio default output", ProcessState::Kind::State,
                            [] {
                                return g_defaultOutput == AudioOutput::Silent
                                           ? std::string()
                                           : std::string("Audio default output left not silent");
                            },
                            [] { g_defaultOutput = AudioOutput::Silent; }});

// Gives back a backend for each kind of request: a failed open leaves the switch and reaches the
// silent backend at the end. The failing open fills in error, so the warning carries its reason.
std::shared_ptr<AudioBackend> OpenBackend(AudioOutput requested) {
    std::string error;
    switch (requested) {
        case AudioOutput::Device:
            if (g_deviceFailed) break;
            if (auto device = OpenALBackend::OpenDevice(error)) return device;
            // Only the device is remembered as failed; a loopback that cannot open is tried, and
            // warned about, again on the next request.
            g_deviceFailed = true;
            Log::Warning("audio", error + "; the game plays on without sound");
            break;
        case AudioOutput::Loopback:
            if (auto loopback = OpenALBackend::OpenLoopback(error)) return loopback;
            Log::Warning("audio", error + "; using the silent output");
            break;
        case AudioOutput::Silent:
            break;
    }
    return std::make_shared<SilentAudioBackend>();
}

}  // namespace

AudioSystem& AudioSystem::Get() {
    Engine& engine = Engine::Current();
    if (AudioSystem* audio = engine.FindSubsystem<AudioSystem>()) return *audio;
    return engine.AddSubsystem(std::make_unique<AudioSystem>(g_defaultOutput));
}

AudioSystem* AudioSystem::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindSubsystem<AudioSystem>() : nullptr;
}

AudioSystem& AudioSystem::Add(Engine& engine, AudioOutput output) {
    if (AudioSystem* audio = engine.FindSubsystem<AudioSystem>()) {
        // Compares with what was asked for, not with what runs: audio that was asked for Device
        // and fell back to silence still accepts Device and refuses Silent.
        if (audio->Requested() != output) {
            Misuse(std::string("the audio already runs on the ") + AudioOutputName(audio->Requested()) +
                   " output; it cannot switch to the " + AudioOutputName(output) + " output");
        }
        return *audio;
    }
    return engine.AddSubsystem(std::make_unique<AudioSystem>(output));
}

void AudioSystem::SetDefaultOutput(AudioOutput output) {
    // Counts from the next Get that has to create the subsystem; one that already runs keeps its
    // backend.
    g_defaultOutput = output;
}

AudioOutput AudioSystem::DefaultOutput() {
    return g_defaultOutput;
}

AudioSystem::AudioSystem(AudioOutput requested) : _requested(requested), _backend(OpenBackend(requested)) {
    // Audio started during a pause has missed the OnApplicationPause call, so it takes over the
    // paused state here.
    if (Engine* engine = Engine::CurrentOrNull(); engine && engine->ApplicationPaused()) {
        _backend->SetOutputPaused(true);
    }
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetMasterVolume(float volume) {
    // The test is written so that a NaN fails it; -0.5 gives 0 and 1.7 gives 1.
    _masterVolume = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN is silence
    _backend->SetMasterGain(_masterVolume);
}

void AudioSystem::Render() {
    // Without Advance the backend does not clear away ended voices either; that waits until the
    // pause is over.
    if (Engine::Current().ApplicationPaused()) return;
    _backend->Advance(Time::UnscaledDeltaTime());
}

void AudioSystem::OnApplicationPause(bool paused) {
    _backend->SetOutputPaused(paused);
}

}  // namespace engine
