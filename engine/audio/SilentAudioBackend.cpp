/*
 * Stands in for a sound device by keeping a position in seconds for each voice and moving it on in
 * Advance. Play puts a voice at the start of its clip, and State and Position read what Advance
 * has since made of it. Transient voices leave the map when they end or are stopped, while others
 * stay until DestroyVoice. An id that is not in the map is ignored, or reads as stopped.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <cmath>

namespace engine {

SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId voice) {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

AudioBackend::VoiceId SilentAudioBackend::CreateVoice() {
    const VoiceId id = _nextId++;
    _voices.emplace(id, Voice{});
    return id;
}

void SilentAudioBackend::DestroyVoice(VoiceId voice) {
    _voices.erase(voice);
}

void SilentAudioBackend::Note(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) {
    // Copies the name instead of keeping the clip, so the journal does not hold clips in memory.
    if (_journaling) _journal.push_back({clip ? clip->Name() : std::string(), settings});
}

void SilentAudioBackend::Play(VoiceId voice, std::shared_ptr<const AudioClip> clip,
                              const VoiceSettings& settings) {
    Voice* found = Find(voice);
    if (!found) return;
    // Noted before the clip is moved away, and before it is known to be audible, so a play without
    // a clip is on record too.
    Note(clip, settings);
    const bool audible = clip && clip->Samples() > 0;
    found->clip = std::move(clip);
    found->settings = settings;
    found->position = 0.0;
    found->state = audible ? VoiceState::Playing : VoiceState::Stopped;
}

AudioBackend::VoiceId SilentAudioBackend::PlayTransient(std::shared_ptr<const AudioClip> clip,
                                                        const VoiceSettings& settings) {
    if (!clip || clip->Samples() == 0) {
        // This path does not reach Play, which writes the note for the other one; either way a
        // play is recorded once.
        Note(clip, settings);
        return 0;
    }
    const VoiceId id = CreateVoice();
    Voice& voice = _voices[id];
    voice.transient = true;
    Play(id, std::move(clip), settings);
    return id;
}

void SilentAudioBackend::Apply(VoiceId voice, const VoiceSettings& settings) {
    if (Voice* found = Find(voice)) found->settings = settings;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    Voice* found = Find(voice);
    if (!found) return;
    if (found->transient) {
        _voices.erase(voice);
        return;
    }
    found->state = VoiceState::Stopped;
    found->position = 0.0;
}

void SilentAudioBackend::SetPaused(VoiceId voice, bool paused) {
    Voice* found = Find(voice);
    // A stopped voice ignores both calls, so unpausing cannot bring back a sound that has ended.
    if (!found || found->state == VoiceState::Stopped) return;
    found->state = paused ? VoiceState::Paused : VoiceState::Playing;
}

VoiceState SilentAudioBackend::State(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? VoiceState::Stopped : it->second.state;
}

double SilentAudioBackend::Position(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() || it->second.state == VoiceState::Stopped ? 0.0 : it->second.position;
}

void SilentAudioBackend::Advance(double seconds) {
    if (_outputPaused || seconds <= 0.0) return;
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& voice = it->second;
        if (voice.state == VoiceState::Playing) {
            // The clip is there: Play sets Playing only for a clip with samples, and SetPaused
            // does not wake a stopped voice.
            const double length = voice.clip->LengthSeconds();
            voice.position += seconds * ClampPitch(voice.settings.pitch);
            if (voice.position >= length) {
                if (voice.settings.loop) {
                    // Keeps the overshoot, so loops stay in time: a 2 s clip that reaches 4.5 s
                    // goes on at 0.5 s, even after a step longer than the clip.
                    voice.position = std::fmod(voice.position, length);
                } else {
                    voice.state = VoiceState::Stopped;
                    voice.position = 0.0;
                }
            }
        }
        if (voice.transient && voice.state == VoiceState::Stopped) {
            it = _voices.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
