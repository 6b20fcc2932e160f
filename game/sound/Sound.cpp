#include "game/sound/Sound.h"

#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "game/store/ConfigStore.h"

namespace {

constexpr const char* kModule = "sound";
constexpr const char* kResourceRoot = "Sounds/";

// The quieter channels; every other channel plays at the source's full volume.
constexpr float kWalkVolume = 0.2f;
constexpr float kKickScooterVolume = 0.1f;
constexpr float kBikeVolume = 0.1f;

// From this long on, a vibration also gets the platform's default buzz.
constexpr std::int64_t kLongVibrationMilliseconds = 1000;

std::shared_ptr<PhoneVibrator>& InstalledVibrator() {
    static std::shared_ptr<PhoneVibrator> vibrator;
    return vibrator;
}

[[maybe_unused]] const bool kRegistered = engine::ProcessState::Register(
    {"Sound vibrator", engine::ProcessState::Kind::State,
     [] { return InstalledVibrator() ? std::string("Sound vibrator left installed") : std::string(); },
     [] { InstalledVibrator().reset(); }});

bool SoundEnabled() {
    return Store::ConfigStore::Instance().soundEnabled;
}

}  // namespace

std::string ToString(BGM key) {
    switch (key) {
        case BGM::Shop:
            return "Shop";
    }
    return std::to_string(static_cast<int>(key));
}

std::string ToString(SE key) {
    switch (key) {
        case SE::Walk:
            return "Walk";
        case SE::KickScooter:
            return "KickScooter";
        case SE::Bike:
            return "Bike";
        case SE::Pop:
            return "Pop";
        case SE::Goal:
            return "Goal";
        case SE::Build:
            return "Build";
        case SE::GradeUp:
            return "GradeUp";
        case SE::BuildGarden:
            return "BuildGarden";
        case SE::Flour:
            return "Flour";
        case SE::Donuts:
            return "Donuts";
        case SE::ClearGame:
            return "ClearGame";
        case SE::FactoryShop:
            return "FactoryShop";
    }
    return std::to_string(static_cast<int>(key));
}

bool Sound::PlayBGM(BGM key) {
    return Get()._PlayBGM(key);
}

bool Sound::StopBGM() {
    return Get()._StopBGM();
}

bool Sound::PlaySE(SE key) {
    return Get()._PlaySE(key);
}

void Sound::PlayVibration(int milliseconds) {
    const auto& vibrator = InstalledVibrator();
    if (!vibrator || !vibrator->HasVibrator()) return;
    if (!Store::ConfigStore::Instance().vibrationEnabled) return;
    Vibrate(static_cast<std::int64_t>(milliseconds));
}

void Sound::SetPhoneVibrator(std::shared_ptr<PhoneVibrator> vibrator) {
    InstalledVibrator() = std::move(vibrator);
}

Sound& Sound::Get() {
    engine::Engine& running = engine::Engine::Current();
    if (Sound* sound = running.FindSubsystem<Sound>()) return *sound;
    return running.AddSubsystem(std::unique_ptr<Sound>(new Sound()));
}

// The clips are registered here, once for the run, in the order of the game's sound table;
// the object with the sources waits until something plays.
Sound::Sound()
    : _maxSEChannelNum(SECount),
      _sourceSEChannels(static_cast<std::size_t>(_maxSEChannelNum)),
      _lastSECalledTimes(static_cast<std::size_t>(_maxSEChannelNum), 0.0f) {
    _LoadSE(SE::Pop, "se/pop");
    _LoadSE(SE::Goal, "se/goal");
    _LoadSE(SE::Build, "se/build");
    _LoadSE(SE::GradeUp, "se/grade_up");
    _LoadSE(SE::Walk, "se/walk");
    _LoadSE(SE::KickScooter, "se/kick_scooter");
    _LoadSE(SE::Bike, "se/bike");
    _LoadSE(SE::BuildGarden, "se/build_garden");
    _LoadSE(SE::Flour, "se/get_flour");
    _LoadSE(SE::Donuts, "se/get_donuts");
    _LoadSE(SE::ClearGame, "se/clear_donuts_shop");
    _LoadSE(SE::FactoryShop, "se/factory_shop");
    _LoadBGM(BGM::Shop, "bgm/field");
}

Sound::~Sound() = default;

namespace {

// A resource that is missing or is no sound still registers, as a clip without samples: it
// plays (and ends at once) rather than failing the caller.
std::shared_ptr<engine::AudioClip> LoadClip(const std::string& resourceName) {
    if (auto clip = engine::AudioClip::Load(kResourceRoot + resourceName)) return clip;
    return engine::AudioClip::Create(resourceName, std::vector<std::int16_t>{}, 1, 44100);
}

}  // namespace

void Sound::_LoadBGM(BGM key, const std::string& resourceName) {
    if (_poolBGM.erase(key) > 0) engine::Log::Warning(kModule, "同じキーを持つBGMを重複して登録しました");
    _poolBGM.emplace(key, LoadClip(resourceName));
}

void Sound::_LoadSE(SE key, const std::string& resourceName) {
    if (_poolSE.erase(key) > 0) engine::Log::Warning(kModule, "同じキーを持つSEを重複して登録しました");
    _poolSE.emplace(key, LoadClip(resourceName));
}

void Sound::Initialize() {
    engine::GameObject* object = engine::GameObject::Create("Sound");
    _object = object;
    _sourceBGM = object->AddComponent<engine::AudioSource>();
    engine::DontDestroyOnLoad(object);
    for (auto& channel : _sourceSEChannels) channel = object->AddComponent<engine::AudioSource>();
    _sourceSEChannels[static_cast<std::size_t>(SE::Walk)]->SetVolume(kWalkVolume);
    _sourceSEChannels[static_cast<std::size_t>(SE::KickScooter)]->SetVolume(kKickScooterVolume);
    _sourceSEChannels[static_cast<std::size_t>(SE::Bike)]->SetVolume(kBikeVolume);
}

// The sources are made again, on a new object, whenever the object is gone or going; a source
// taken off it on its own takes the whole object with it, so the channels stay in their order.
void Sound::EnsureSources() {
    bool complete = _object && !_object->IsPendingDestroy() && _sourceBGM;
    for (const auto& channel : _sourceSEChannels) complete = complete && channel;
    if (complete) return;
    if (_object) engine::Destroy(_object.Get());
    Initialize();
}

engine::AudioSource* Sound::_GetAudioSourceBGM() {
    EnsureSources();
    return _sourceBGM.Get();
}

engine::AudioSource* Sound::_GetAudioSourceSE(int channel) {
    EnsureSources();
    return _sourceSEChannels.at(static_cast<std::size_t>(channel)).Get();
}

bool Sound::_PlayBGM(BGM key) {
    if (!SoundEnabled()) return false;
    const auto clip = _poolBGM.find(key);
    if (clip == _poolBGM.end()) {
        engine::Log::Warning(kModule, "未登録のBGM " + ToString(key) + " を再生しようとしました");
        return false;
    }
    engine::AudioSource* source = _GetAudioSourceBGM();
    source->Stop();
    source->SetLoop(true);
    source->SetClip(clip->second);
    source->SetVolume(BGMVolume);
    source->Play();
    return true;
}

bool Sound::_StopBGM() {
    _GetAudioSourceBGM()->Stop();
    return true;
}

bool Sound::_PlaySE(SE key) {
    if (!SoundEnabled()) return false;
    const auto clip = _poolSE.find(key);
    if (clip == _poolSE.end()) {
        engine::Log::Warning(kModule, "未登録のSE " + ToString(key) + " を再生しようとしました");
        return false;
    }
    const int channel = static_cast<int>(key);
    engine::AudioSource* source = _GetAudioSourceSE(channel);

    // Quick repeats climb without a ceiling; the first play after a pause starts again at 1.
    // The last-play times start at 0, so a play in the first moments of a run already counts
    // as a repeat.
    const float now = engine::Time::GameTime();
    float& lastCalled = _lastSECalledTimes[static_cast<std::size_t>(channel)];
    source->SetPitch(now - lastCalled < PitchUpThreshold ? source->Pitch() + PitchUpIncrement : 1.0f);
    lastCalled = now;

    // Another play of the same effect starts its channel again; other effects sound on.
    source->SetClip(clip->second);
    source->Play();
    return true;
}

void Sound::Vibrate(std::int64_t milliseconds) {
    const auto& vibrator = InstalledVibrator();
    if (!vibrator) return;
    vibrator->Vibrate(milliseconds);
    if (milliseconds >= kLongVibrationMilliseconds) vibrator->DefaultVibrate();
}
