#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays clips on its object: one clip of its own (Play, Stop, Pause, loop) and any number of
// overlapping one-shots. Sounds are 2D: where the object stands does not matter. Disabling the
// source or its object stops it; enabling it plays its clip again when playOnAwake is on.
class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    // Another clip stops the one that plays.
    void SetClip(std::shared_ptr<AudioClip> clip);
    // 0..1; applies at once, one-shots included.
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    // Playback speed and pitch together: 2 plays an octave up in half the time. Read back as
    // set; what reaches the output is kept within AudioBackend's pitch range.
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }
    // A muted source goes on playing without sound.
    bool Mute() const { return _mute; }
    void SetMute(bool mute);

    // Plays the clip from its beginning (again, if it plays). A source that is disabled or on
    // an inactive object refuses with a warning; without a clip nothing sounds.
    void Play();
    // Stops the clip and the one-shots.
    void Stop();
    // Holds the clip and the one-shots where they are; UnPause goes on from there.
    void Pause();
    void UnPause();
    // Plays `clip` once on top of whatever plays, at volume × volumeScale and the source's
    // pitch; each one-shot has a voice of its own until it ends. A missing clip is a warning.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    // True while the clip or a one-shot sounds (muted counts, paused does not); false once a
    // clip that does not loop has ended.
    bool IsPlaying() const;

    ~AudioSource() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioBackend* Backend();
    bool CanPlay(const char* what);
    VoiceSettings Settings(float volumeScale, bool loop) const;
    void ApplySettings();
    void DropEndedOneShots();
    void ReleaseVoices();

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _playOnAwake = false;
    bool _mute = false;
    bool _paused = false;

    std::weak_ptr<AudioBackend> _backend;
    AudioBackend::VoiceId _voice = 0;
    std::vector<std::pair<AudioBackend::VoiceId, float>> _oneShots;  // voice, volume scale
};

}  // namespace engine
