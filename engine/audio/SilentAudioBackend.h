#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The output with no sound card: voices make no sound but keep time, so a sound ends after its
// length (over its pitch) and the game behaves as it would with sound. Headless runs use it.
class SilentAudioBackend final : public AudioBackend {
public:
    AudioOutput Output() const override { return AudioOutput::Silent; }

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    VoiceId PlayTransient(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
    void Apply(VoiceId voice, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    VoiceState State(VoiceId voice) const override;

    void SetMasterGain(float gain) override { _masterGain = gain; }
    void SetOutputPaused(bool paused) override { _outputPaused = paused; }
    void Advance(double seconds) override;

    // Where the voice is in its clip, in seconds; 0 for a stopped or unknown voice.
    double Position(VoiceId voice) const;

    // A written record of every play asked of the output, for tests that want to hear what a
    // silent run played. Off unless switched on, so a long headless run keeps nothing.
    struct PlayRecord {
        std::string clip;  // the clip's name; empty for a play without a clip
        VoiceSettings settings;
    };
    void SetJournaling(bool on) { _journaling = on; }
    // The plays since the journal was switched on or last taken; the journal starts afresh.
    std::vector<PlayRecord> TakeJournal() { return std::exchange(_journal, {}); }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        VoiceState state = VoiceState::Stopped;
        double position = 0.0;
        bool transient = false;
    };

    Voice* Find(VoiceId voice);

    std::map<VoiceId, Voice> _voices;  // ordered: time passes for voices in a fixed order
    VoiceId _nextId = 1;
    void Note(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings);

    float _masterGain = 1.0f;
    bool _journaling = false;
    std::vector<PlayRecord> _journal;
    bool _outputPaused = false;
};

}  // namespace engine
