/*
 * Plays a source's clip on one reusable voice and overlaps one-shots on voices of their own. The
 * backend is held weakly: each use locks it first, and calls that find it gone leave the voices
 * alone. Volume, pitch, loop and mute are stored here and pushed to existing voices by
 * ApplySettings, so changes are heard in the middle of a sound. The main voice is made at the
 * first Play and kept until ReleaseVoices.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

float Clamp01OrZero(float value) {
    return value >= 0.0f ? std::min(value, 1.0f) : 0.0f;  // NaN is silence
}

}  // namespace

AudioSource::~AudioSource() {
    ReleaseVoices();
}

// Play and PlayOneShot come through here and may fetch the audio system's current backend; the
// setters, Stop and Pause lock only the one already known.
AudioBackend* AudioSource::Backend() {
    if (auto backend = _backend.lock()) return backend.get();
    _backend = AudioSystem::Get().BackendHandle();
    return _backend.lock().get();
}

// Volume 0.5 with a scale of 0.4 gives a gain of 0.2. Mute only zeroes the gain, so a muted sound
// keeps running and comes back at its later position.
VoiceSettings AudioSource::Settings(float volumeScale, bool loop) const {
    return VoiceSettings{_mute ? 0.0f : _volume * volumeScale, _pitch, loop};
}

void AudioSource::ApplySettings() {
    auto backend = _backend.lock();
    if (!backend) return;
    if (_voice) backend->Apply(_voice, Settings(1.0f, _loop));
    // Each one-shot keeps the scale it was started with and never takes on the source's loop flag.
    for (const auto& [voice, scale] : _oneShots) backend->Apply(voice, Settings(scale, false));
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again must not cut off the sound; a different one stops the main
    // voice, without starting the new clip, and lets one-shots run on.
    if (clip == _clip) return;
    if (auto backend = _backend.lock(); backend && _voice) backend->Stop(_voice);
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = Clamp01OrZero(volume);
    ApplySettings();
}

void AudioSource::SetPitch(float pitch) {
    _pitch = pitch;
    ApplySettings();
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    ApplySettings();
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    ApplySettings();
}

bool AudioSource::CanPlay(const char* what) {
    if (Enabled() && GetGameObject()->ActiveInHierarchy() && !GetGameObject()->IsPendingDestroy())
        return true;
    Log::Warning("audio", Describe() + ": cannot " + what + " a disabled audio source");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("play")) return;
    AudioBackend* backend = Backend();
    if (!backend) return;
    // Reusing the voice means a second Play restarts the clip instead of layering it.
    if (!_voice) _voice = backend->CreateVoice();
    _paused = false;
    backend->Play(_voice, _clip, Settings(1.0f, _loop));
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("audio", Describe() + ": PlayOneShot was given no clip");
        return;
    }
    if (!CanPlay("play a one-shot on")) return;
    AudioBackend* backend = Backend();
    if (!backend) return;
    // Clearing out ended voices before each new one keeps the list from growing with every sound
    // played.
    DropEndedOneShots();
    // Negative and NaN scales become 0. There is no upper limit, so a scale of 2 at volume 0.5
    // gives a gain of 1.
    const float scale = std::max(0.0f, volumeScale);
    if (const auto voice = backend->PlayTransient(std::move(clip), Settings(scale, false))) {
        // A one-shot begun while the source is paused waits for UnPause with the others.
        if (_paused) backend->SetPaused(voice, true);
        _oneShots.emplace_back(voice, scale);
    }
}

void AudioSource::Stop() {
    _paused = false;
    auto backend = _backend.lock();
    if (!backend) return;
    if (_voice) backend->Stop(_voice);
    for (const auto& [voice, scale] : _oneShots) backend->Stop(voice);
    _oneShots.clear();
}

void AudioSource::Pause() {
    // Set before the backend check, so the pause is remembered even when there is no voice yet.
    _paused = true;
    auto backend = _backend.lock();
    if (!backend) return;
    if (_voice) backend->SetPaused(_voice, true);
    for (const auto& [voice, scale] : _oneShots) backend->SetPaused(voice, true);
}

void AudioSource::UnPause() {
    _paused = false;
    auto backend = _backend.lock();
    if (!backend) return;
    if (_voice) backend->SetPaused(_voice, false);
    for (const auto& [voice, scale] : _oneShots) backend->SetPaused(voice, false);
}

// Paused voices do not count as playing.
bool AudioSource::IsPlaying() const {
    auto backend = _backend.lock();
    if (!backend) return false;
    if (_voice && backend->State(_voice) == VoiceState::Playing) return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(), [&](const auto& oneShot) {
        return backend->State(oneShot.first) == VoiceState::Playing;
    });
}

// Only stopped voices go; paused ones have to stay listed for UnPause to reach them.
void AudioSource::DropEndedOneShots() {
    auto backend = _backend.lock();
    if (!backend) return;
    std::erase_if(_oneShots,
                  [&](const auto& oneShot) { return backend->State(oneShot.first) == VoiceState::Stopped; });
}

// Runs on every enable, not just the first, so the clip starts over after a disable, which stops
// it.
void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseVoices();
}

// Reached from both OnDestroy and the destructor; resetting _backend first makes the second call
// return early. The local lock keeps the backend alive meanwhile. One-shots are only stopped, as
// the backend drops transient voices itself.
void AudioSource::ReleaseVoices() {
    auto backend = _backend.lock();
    _backend.reset();
    if (!backend) return;
    if (_voice) backend->DestroyVoice(_voice);
    for (const auto& [voice, scale] : _oneShots) backend->Stop(voice);
    _voice = 0;
    _oneShots.clear();
}

}  // namespace engine
