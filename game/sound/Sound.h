#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "game/sound/BGM.h"
#include "game/sound/PhoneVibrator.h"
#include "game/sound/SE.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

// The one place that plays music, sound effects and vibration, reached only through its
// static operations. It holds one looping music source and one channel per effect, all on an
// object named "Sound" that it makes when first needed and that survives scene loads.
// Playing asks the player's settings (Store::ConfigStore) first: with sound off nothing
// starts, with vibration off the phone stays still. Quick repeats of an effect rise in pitch,
// so fast pick-ups and payments count up audibly.
//
// There is one Sound for the run: it lives with the running engine (a test's new engine starts
// without one) and registers the game's clips when it is first used.
class Sound final : public engine::Subsystem {
public:
    static constexpr engine::SubsystemSlot kSlot = engine::SubsystemSlot::Sound;

    // Plays within this long of the last play on the same channel are quick repeats...
    static constexpr float PitchUpThreshold = 0.1f;
    // ...and each one sounds this much higher than the one before.
    static constexpr float PitchUpIncrement = 0.05f;
    static constexpr float BGMVolume = 0.4f;

    // True when the track started.
    static bool PlayBGM(BGM key);
    // Stops the music, whatever the settings say; always true.
    static bool StopBGM();
    // True when the effect started.
    static bool PlaySE(SE key);
    // Vibrates for that long when the device has a vibrator and the player allows it.
    static void PlayVibration(int milliseconds);

    // The platform's vibrator (none on a desktop, where vibrations do nothing). Kept for the
    // whole process.
    static void SetPhoneVibrator(std::shared_ptr<PhoneVibrator> vibrator);

    ~Sound() override;

private:
    friend struct SoundTestAccess;

    Sound();
    // The running engine's Sound, made on first use.
    static Sound& Get();

    void Initialize();
    void EnsureSources();
    engine::AudioSource* _GetAudioSourceBGM();
    engine::AudioSource* _GetAudioSourceSE(int channel);
    void _LoadBGM(BGM key, const std::string& resourceName);
    void _LoadSE(SE key, const std::string& resourceName);
    bool _PlayBGM(BGM key);
    bool _StopBGM();
    bool _PlaySE(SE key);
    static void Vibrate(std::int64_t milliseconds);

    const int _maxSEChannelNum;
    engine::Ref<engine::GameObject> _object;
    engine::Ref<engine::AudioSource> _sourceBGM;
    std::vector<engine::Ref<engine::AudioSource>> _sourceSEChannels;
    std::map<BGM, std::shared_ptr<engine::AudioClip>> _poolBGM;
    std::map<SE, std::shared_ptr<engine::AudioClip>> _poolSE;
    std::vector<float> _lastSECalledTimes;
};
