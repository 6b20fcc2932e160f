// The game's music, effects and vibration, heard through OpenAL's loopback output: every
// effect and the music are steady sine tones written into a scratch assets folder, so what the
// frames render tells the pitch and the volume of each channel.

#include "engine/core/ProcessState.h"
#include "game/sound/Sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Core.h"
#include "game/store/ConfigStore.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TempFolder.h"

// Sound's inner parts, for the cases the game never reaches on its own (a second registration
// of a key, a key that lost its clip).
struct SoundTestAccess {
    static void LoadSE(SE key, const std::string& resourceName) { Instance()._LoadSE(key, resourceName); }
    static void LoadBGM(BGM key, const std::string& resourceName) { Instance()._LoadBGM(key, resourceName); }
    static std::map<SE, std::shared_ptr<engine::AudioClip>>& PoolSE() { return Instance()._poolSE; }
    static std::map<BGM, std::shared_ptr<engine::AudioClip>>& PoolBGM() { return Instance()._poolBGM; }

private:
    static Sound& Instance() { return Sound::Get(); }
};

namespace {

using engine::LogLevel;

constexpr int kFrameSamples = test::kRate / 60;  // 735
constexpr float kAmplitude = 0.5f;
const double kFullRms = kAmplitude / std::sqrt(2.0);

// The resource names the game registers, and the tone our scratch file of each one holds.
struct Resource {
    const char* name;
    double frequency;
};
const std::map<SE, Resource> kEffects = {
    {SE::Walk, {"se/walk", 1200.0}},
    {SE::KickScooter, {"se/kick_scooter", 1300.0}},
    {SE::Bike, {"se/bike", 1400.0}},
    {SE::Pop, {"se/pop", 1500.0}},
    {SE::Goal, {"se/goal", 1600.0}},
    {SE::Build, {"se/build", 1700.0}},
    {SE::GradeUp, {"se/grade_up", 1800.0}},
    {SE::BuildGarden, {"se/build_garden", 1900.0}},
    {SE::Flour, {"se/get_flour", 2000.0}},
    {SE::Donuts, {"se/get_donuts", 2100.0}},
    {SE::ClearGame, {"se/clear_donuts_shop", 2200.0}},
    {SE::FactoryShop, {"se/factory_shop", 2300.0}},
};
constexpr double kMusicFrequency = 800.0;
constexpr float kEffectSeconds = 0.25f;  // 15 frames
constexpr float kMusicSeconds = 0.25f;

void WriteSineWav(const std::filesystem::path& file, double frequency, float seconds) {
    const auto count = static_cast<std::uint32_t>(std::lround(seconds * test::kRate));
    std::vector<std::int16_t> samples(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        samples[i] = static_cast<std::int16_t>(std::lround(
            32767.0 * kAmplitude * std::sin(2.0 * std::numbers::pi * frequency * i / test::kRate)));
    }
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    auto put32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = count * 2;
    out.write("RIFF", 4);
    put32(36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(test::kRate);
    put32(test::kRate * 2);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// The tone's frequency from its rising zero crossings, placed between samples: a few
// hundredths of a per cent even over one frame.
double ToneFrequency(const std::vector<float>& samples, std::size_t skip = 64) {
    std::vector<double> crossings;
    for (std::size_t i = skip + 1; i < samples.size(); ++i) {
        const float a = samples[i - 1];
        const float b = samples[i];
        if (a < 0.0f && b >= 0.0f) crossings.push_back(static_cast<double>(i - 1) + a / (a - b));
    }
    if (crossings.size() < 2) return 0.0;
    return static_cast<double>(crossings.size() - 1) * test::kRate / (crossings.back() - crossings.front());
}

// How strongly a tone of `frequency` sounds in the samples (its amplitude).
double ToneLevel(const std::vector<float>& samples, double frequency, std::size_t skip = 64) {
    double re = 0.0;
    double im = 0.0;
    for (std::size_t i = skip; i < samples.size(); ++i) {
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / test::kRate;
        re += samples[i] * std::cos(phase);
        im += samples[i] * std::sin(phase);
    }
    return 2.0 * std::hypot(re, im) / static_cast<double>(samples.size() - skip);
}

class FakeVibrator : public PhoneVibrator {
public:
    explicit FakeVibrator(bool has) : _has(has) {}
    bool HasVibrator() const override { return _has; }
    void Vibrate(std::int64_t milliseconds) override { vibrations.push_back(milliseconds); }
    void DefaultVibrate() override { ++defaultVibrations; }

    std::vector<std::int64_t> vibrations;
    int defaultVibrations = 0;

private:
    bool _has;
};

class SoundTest : public test::AudioEngineTest {
protected:
    void SetUp() override {
        AudioEngineTest::SetUp();
        auto& config = Store::ConfigStore::Instance();
        config.soundEnabled = true;
        config.vibrationEnabled = true;

        assets = test::TestTempPath("motel-sound");
        std::filesystem::remove_all(assets);
        for (const auto& [key, resource] : kEffects) {
            WriteSineWav(assets / "Sounds" / (std::string(resource.name) + ".wav"), resource.frequency,
                         kEffectSeconds);
        }
        WriteSineWav(assets / "Sounds/bgm/field.wav", kMusicFrequency, kMusicSeconds);
        engine::Application::SetAssetsPath(assets);

        if (!StartAudio(engine::AudioOutput::Loopback)) {
            GTEST_SKIP() << "OpenAL's loopback device (ALC_SOFT_loopback) is missing on this machine";
        }
    }

    void TearDown() override {
        engine.reset();  // the sources let go of the clips before the files go
        engine::ProcessState::ResetAll();
        std::filesystem::remove_all(assets);
        AudioEngineTest::TearDown();
    }

    static engine::GameObject* SoundObject() { return engine::GameObject::Find("Sound"); }

    // The source of an effect's channel: the sources sit on the object in channel order, after
    // the music's.
    static engine::AudioSource* Channel(SE key) {
        return SoundObject()->GetComponents<engine::AudioSource>().at(1 + static_cast<std::size_t>(key));
    }
    static engine::AudioSource* Music() { return SoundObject()->GetComponents<engine::AudioSource>().at(0); }

    std::filesystem::path assets;

private:
};

TEST_F(SoundTest, QuickRepeatsOfAnEffectRiseByAStepAndAPauseStartsAgain) {
    // Frames (of 1/60 s) since the last play of Pop, or since the start, and the pitch the play
    // must sound at. The last-play times start at 0, so a play 2 frames into the run is already
    // a quick repeat.
    struct Play {
        int frames;
        double pitch;
    };
    const Play plays[] = {{2, 1.05}, {3, 1.10}, {12, 1.0}, {3, 1.05}, {3, 1.10}, {3, 1.15},
                          {3, 1.20}, {3, 1.25}, {7, 1.0},  {5, 1.05}, {2, 1.10}};
    constexpr int kListenFrames = 2;
    const double base = kEffects.at(SE::Pop).frequency;
    int sinceLast = 0;
    int index = 0;
    for (const Play& play : plays) {
        SCOPED_TRACE("play " + std::to_string(index++) + " at frame " + std::to_string(engine->FrameCount()));
        RunFrames(play.frames - sinceLast);
        ASSERT_TRUE(Sound::PlaySE(SE::Pop));
        EXPECT_NEAR(Channel(SE::Pop)->Pitch(), play.pitch, 1e-4);
        // What reaches the ear, not only the source's setting.
        EXPECT_NEAR(ToneFrequency(RenderFrames(kListenFrames)), base * play.pitch, base * play.pitch * 0.002);
        sinceLast = kListenFrames;
    }
}

TEST_F(SoundTest, DifferentEffectsAtOnceSoundTogetherOnTheirOwnChannels) {
    RunFrames(12);
    ASSERT_TRUE(Sound::PlaySE(SE::Pop));
    RenderFrames(3);
    // A quick repeat of Pop and a first GradeUp at the same moment: Pop rises, GradeUp does
    // not, and the first Pop's channel is the one that starts again (no Pop at its old pitch).
    ASSERT_TRUE(Sound::PlaySE(SE::Pop));
    ASSERT_TRUE(Sound::PlaySE(SE::GradeUp));
    const std::vector<float> heard = RenderFrames(4);
    const double pop = kEffects.at(SE::Pop).frequency;
    const double gradeUp = kEffects.at(SE::GradeUp).frequency;
    EXPECT_NEAR(ToneLevel(heard, pop * 1.05), kAmplitude, 0.05);
    EXPECT_NEAR(ToneLevel(heard, gradeUp), kAmplitude, 0.05);
    EXPECT_LT(ToneLevel(heard, pop), 0.05);
    EXPECT_LT(ToneLevel(heard, gradeUp * 1.05), 0.05);
}

TEST_F(SoundTest, EachChannelPlaysAtItsVolume) {
    const std::map<SE, double> quieter = {{SE::Walk, 0.2}, {SE::KickScooter, 0.1}, {SE::Bike, 0.1}};
    RunFrames(12);
    for (const auto& [key, resource] : kEffects) {
        SCOPED_TRACE(ToString(key));
        const double volume = quieter.count(key) ? quieter.at(key) : 1.0;
        ASSERT_TRUE(Sound::PlaySE(key));
        const std::vector<float> heard = RenderFrames(6);
        EXPECT_NEAR(test::Rms(heard, 128), kFullRms * volume, kFullRms * 0.02);
        EXPECT_NEAR(ToneFrequency(heard), resource.frequency, resource.frequency * 0.002);
        RenderFrames(12);  // to the end of the clip, before the next channel's turn
    }
}

TEST_F(SoundTest, MusicLoopsAtFourTenthsAndStops) {
    ASSERT_TRUE(Sound::PlayBGM(BGM::Shop));
    EXPECT_TRUE(Music()->Loop());
    RenderFrames(1);
    // Well past the track's 0.25 s it still sounds, at 0.4 of its level.
    const std::vector<float> heard = RenderFrames(40);
    const std::size_t lastTenFrames = heard.size() - 10 * kFrameSamples;
    EXPECT_NEAR(test::Rms(heard, lastTenFrames), kFullRms * 0.4, kFullRms * 0.02);
    EXPECT_NEAR(ToneFrequency(heard), kMusicFrequency, kMusicFrequency * 0.002);

    // Starting it again restarts it at the same level; stopping silences it.
    ASSERT_TRUE(Sound::PlayBGM(BGM::Shop));
    RenderFrames(1);
    EXPECT_NEAR(test::Rms(RenderFrames(5)), kFullRms * 0.4, kFullRms * 0.02);
    EXPECT_TRUE(Sound::StopBGM());
    EXPECT_LT(test::Rms(RenderFrames(5), 128), 1e-6);
}

TEST_F(SoundTest, WithSoundOffNothingStartsAndNothingIsSaid) {
    ASSERT_TRUE(Sound::PlayBGM(BGM::Shop));
    RenderFrames(2);
    Store::ConfigStore::Instance().soundEnabled = false;
    engine::LogCapture log;
    EXPECT_FALSE(Sound::PlaySE(SE::Pop));
    EXPECT_FALSE(Sound::PlayBGM(BGM::Shop));
    // The music that already plays goes on: switching it off is the settings panel's business.
    EXPECT_NEAR(test::Rms(RenderFrames(5)), kFullRms * 0.4, kFullRms * 0.02);
    EXPECT_FALSE(Channel(SE::Pop)->IsPlaying());
    // Stopping does not ask the settings.
    EXPECT_TRUE(Sound::StopBGM());
    EXPECT_LT(test::Rms(RenderFrames(5), 128), 1e-6);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SoundTest, WithSoundOffFromTheStartNoSourceIsMade) {
    Store::ConfigStore::Instance().soundEnabled = false;
    EXPECT_FALSE(Sound::PlayBGM(BGM::Shop));
    EXPECT_FALSE(Sound::PlaySE(SE::GradeUp));
    EXPECT_LT(test::Rms(RenderFrames(5)), 1e-6);
    EXPECT_EQ(SoundObject(), nullptr);
}

TEST_F(SoundTest, TheSoundObjectOutlivesSceneLoadsAndIsMadeAgainWhenDestroyed) {
    engine->RegisterScene("Stage", [] { engine::GameObject::Create("Floor"); });
    ASSERT_TRUE(Sound::PlayBGM(BGM::Shop));
    engine::GameObject* first = SoundObject();
    ASSERT_NE(first, nullptr);
    // One source for the music and one per effect.
    EXPECT_EQ(first->GetComponents<engine::AudioSource>().size(), 13u);

    engine->LoadScene("Stage");
    RenderFrames(2);
    EXPECT_EQ(SoundObject(), first);
    EXPECT_TRUE(Music()->IsPlaying());
    EXPECT_NEAR(test::Rms(RenderFrames(5)), kFullRms * 0.4, kFullRms * 0.02);

    engine::Destroy(first);
    RunFrames(1);
    ASSERT_EQ(SoundObject(), nullptr);
    ASSERT_TRUE(Sound::PlaySE(SE::Walk));
    ASSERT_NE(SoundObject(), nullptr);
    EXPECT_EQ(SoundObject()->GetComponents<engine::AudioSource>().size(), 13u);
    EXPECT_FLOAT_EQ(Channel(SE::Walk)->Volume(), 0.2f);
    EXPECT_NEAR(test::Rms(RenderFrames(3), 128), kFullRms * 0.2, kFullRms * 0.02);
}

TEST_F(SoundTest, PlayingAKeyWithoutAClipWarnsAndPlaysNothing) {
    RunFrames(12);
    SoundTestAccess::PoolSE().erase(SE::Pop);
    struct Case {
        const char* what;
        std::function<bool()> play;
        const char* warning;
    };
    const Case cases[] = {
        {"effect that lost its clip", [] { return Sound::PlaySE(SE::Pop); },
         "未登録のSE Pop を再生しようとしました"},
        {"effect outside the list", [] { return Sound::PlaySE(static_cast<SE>(12)); },
         "未登録のSE 12 を再生しようとしました"},
        {"track outside the list", [] { return Sound::PlayBGM(static_cast<BGM>(3)); },
         "未登録のBGM 3 を再生しようとしました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        EXPECT_FALSE(c.play());
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
        EXPECT_EQ(log.Entries()[0].message, c.warning);
        EXPECT_LT(test::Rms(RenderFrames(3)), 1e-6);
    }
}

TEST_F(SoundTest, RegisteringAKeyAgainWarnsAndTheNewClipWins) {
    RunFrames(12);
    engine::LogCapture log;
    SoundTestAccess::LoadSE(SE::Pop, "se/goal");
    SoundTestAccess::LoadBGM(BGM::Shop, "se/build");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "同じキーを持つSEを重複して登録しました"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "同じキーを持つBGMを重複して登録しました"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);

    ASSERT_TRUE(Sound::PlaySE(SE::Pop));
    EXPECT_NEAR(ToneFrequency(RenderFrames(3)), kEffects.at(SE::Goal).frequency, 4.0);
    RenderFrames(15);  // past the end of the effect
    ASSERT_TRUE(Sound::PlayBGM(BGM::Shop));
    RenderFrames(1);
    EXPECT_NEAR(ToneFrequency(RenderFrames(3)), kEffects.at(SE::Build).frequency, 4.0);
}

TEST_F(SoundTest, AMissingFileRegistersASilentClipThatStillPlays) {
    std::filesystem::remove(assets / "Sounds/se/pop.wav");
    std::filesystem::remove(assets / "Sounds/bgm/field.wav");
    engine::LogCapture log;
    RunFrames(12);
    EXPECT_TRUE(Sound::PlaySE(SE::Pop));
    EXPECT_TRUE(Sound::PlayBGM(BGM::Shop));
    EXPECT_LT(test::Rms(RenderFrames(5)), 1e-6);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    ASSERT_TRUE(SoundTestAccess::PoolSE().at(SE::Pop));
    EXPECT_EQ(SoundTestAccess::PoolSE().at(SE::Pop)->Samples(), 0);
}

TEST_F(SoundTest, VibrationsReachThePhonesVibratorOnlyWhenAllowed) {
    struct Case {
        const char* what;
        bool installed;
        bool hasVibrator;
        bool allowed;
        int milliseconds;
        std::vector<std::int64_t> vibrations;
        int defaultVibrations;
    };
    const Case cases[] = {
        {"a short buzz", true, true, true, 6, {6}, 0},
        {"a long one adds the default buzz", true, true, true, 1000, {1000}, 1},
        {"just short of long", true, true, true, 999, {999}, 0},
        {"vibration off", true, true, false, 6, {}, 0},
        {"a phone without a vibrator", true, false, true, 6, {}, 0},
        {"a desktop", false, false, true, 1000, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto vibrator = std::make_shared<FakeVibrator>(c.hasVibrator);
        Sound::SetPhoneVibrator(c.installed ? vibrator : nullptr);
        Store::ConfigStore::Instance().vibrationEnabled = c.allowed;
        engine::LogCapture log;
        Sound::PlayVibration(c.milliseconds);
        EXPECT_EQ(vibrator->vibrations, c.vibrations);
        EXPECT_EQ(vibrator->defaultVibrations, c.defaultVibrations);
        EXPECT_TRUE(log.Entries().empty());
    }
}

// The game's own files, registered under the keys the game plays.
class ShippedSoundTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetAssetsPath(MOTEL_SOURCE_ASSETS_DIR);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::ProcessState::ResetAll();
    }
};

TEST_F(ShippedSoundTest, EveryKeyHasItsFile) {
    engine::LogCapture log;
    for (const auto& [key, resource] : kEffects) {
        SCOPED_TRACE(ToString(key));
        const auto& clip = SoundTestAccess::PoolSE().at(key);
        ASSERT_TRUE(clip);
        EXPECT_EQ("se/" + clip->Name(), resource.name);
        EXPECT_GT(clip->Samples(), 0);
    }
    const auto& music = SoundTestAccess::PoolBGM().at(BGM::Shop);
    ASSERT_TRUE(music);
    EXPECT_EQ(music->Name(), "field");
    EXPECT_GT(music->LengthSeconds(), 10.0);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
