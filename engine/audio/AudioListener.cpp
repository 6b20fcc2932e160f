/*
 * Ties listener components to the audio system: volume calls are forwarded to its master volume,
 * and listeners enter its list while enabled.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

float AudioListener::Volume() {
    return AudioSystem::Get().MasterVolume();
}

void AudioListener::SetVolume(float volume) {
    AudioSystem::Get().SetMasterVolume(volume);
}

void AudioListener::OnEnable() {
    auto& listeners = AudioSystem::Get()._listeners;
    listeners.push_back(this);
    // The extra listener is reported but stays in the list.
    if (listeners.size() > 1) {
        Log::Warning("audio", "there are " + std::to_string(listeners.size()) +
                                  " audio listeners in the scene; there should be one (" + Describe() + ")");
    }
}

void AudioListener::OnDisable() {
    // Find can give none, and then there is no list to leave.
    if (AudioSystem* audio = AudioSystem::Find()) std::erase(audio->_listeners, this);
}

}  // namespace engine
