// The audio source as a component: its life on an object, and how the engine's audio starts.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Errors.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using engine::AudioOutput;
using engine::LogLevel;

// Puts every test on the silent output, so play state, warnings and lifetimes can be checked
// without a sound device.
class AudioSourceTest : public test::AudioEngineTest {
protected:
    void SetUp() override {
        // The base goes first, because StartAudio adds the audio system to the current engine.
        AudioEngineTest::SetUp();
        StartAudio(AudioOutput::Silent);
    }
};

TEST_F(AudioSourceTest, ADisabledSourceRefusesToPlay) {
    struct Case {
        const char* name;
        bool objectActive;
        bool enabled;
    };
    // Each case turns off just one of the two switches, showing that either alone is enough to
    // refuse.
    for (const Case& c : {Case{"inactive object", false, true}, Case{"disabled source", true, false}}) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the count below is this source's own: one warning from Play
        // and one from PlayOneShot.
        engine::LogCapture log;
        engine::AudioSource* source = MakeSource(c.name);
        source->SetClip(test::SineClip(440.0f, 1.0f));
        source->GetGameObject()->SetActive(c.objectActive);
        source->SetEnabled(c.enabled);
        source->Play();
        source->PlayOneShot(source->Clip());
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_EQ(log.Count(LogLevel::Warning), 2);
        EXPECT_TRUE(
            log.Contains(LogLevel::Warning, std::string("AudioSource on '") + c.name + "': cannot play"));
    }
}

TEST_F(AudioSourceTest, SwitchingOffStopsAndPlayOnAwakeStartsAgain) {
    struct Case {
        const char* name;
        bool playOnAwake;
        // Plain function pointers, which the lambdas below convert to only as long as they capture
        // nothing.
        void (*switchOff)(engine::AudioSource&);
        void (*switchOn)(engine::AudioSource&);
    };
    auto disable = [](engine::AudioSource& source) { source.SetEnabled(false); };
    auto enable = [](engine::AudioSource& source) { source.SetEnabled(true); };
    auto deactivate = [](engine::AudioSource& source) { source.GetGameObject()->SetActive(false); };
    auto activate = [](engine::AudioSource& source) { source.GetGameObject()->SetActive(true); };
    for (const Case& c : {Case{"disabled, plain", false, disable, enable},
                          Case{"disabled, playOnAwake", true, disable, enable},
                          Case{"deactivated, plain", false, deactivate, activate},
                          Case{"deactivated, playOnAwake", true, deactivate, activate}}) {
        SCOPED_TRACE(c.name);
        engine::AudioSource* source = MakeSource();
        source->SetClip(test::SineClip(440.0f, 1.0f));
        source->SetPlayOnAwake(c.playOnAwake);
        // Started by hand so that the cases without playOnAwake sound too. With the one-shot
        // added, IsPlaying turns false after the switch-off only if both have stopped.
        source->Play();
        source->PlayOneShot(source->Clip());
        RunFrames(1);
        c.switchOff(*source);
        EXPECT_FALSE(source->IsPlaying());
        c.switchOn(*source);
        // Switching on does not resume what was cut off: only a source with playOnAwake sounds
        // again.
        EXPECT_EQ(source->IsPlaying(), c.playOnAwake);
        engine::Destroy(source->GetGameObject());
    }
}

TEST_F(AudioSourceTest, PlayOnAwakeIsOffUnlessAsked) {
    engine::GameObject* object = engine::GameObject::Create("jukebox");
    // Inactive while it is put together, so clip and playOnAwake are in place before the
    // activation that acts on them. Both sources share one object and one clip and differ only in
    // the flag.
    object->SetActive(false);
    auto* quiet = object->AddComponent<engine::AudioSource>();
    auto* loud = object->AddComponent<engine::AudioSource>();
    quiet->SetClip(test::SineClip(440.0f, 1.0f));
    loud->SetClip(quiet->Clip());
    loud->SetPlayOnAwake(true);
    object->SetActive(true);
    EXPECT_FALSE(quiet->IsPlaying());
    EXPECT_TRUE(loud->IsPlaying());
}

TEST_F(AudioSourceTest, AnotherClipStopsTheOneThatPlays) {
    engine::AudioSource* source = MakeSource();
    source->SetClip(test::SineClip(440.0f, 1.0f));
    source->Play();
    // Setting the clip it already has must not interrupt the sound.
    source->SetClip(source->Clip());
    EXPECT_TRUE(source->IsPlaying());
    source->SetClip(test::SineClip(220.0f, 1.0f));
    // The new clip is not started in place of the old one; that takes another Play.
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, NothingToPlayIsQuietOrAWarning) {
    engine::LogCapture log;
    engine::AudioSource* source = MakeSource();
    source->Play();  // no clip: nothing sounds, nothing is said
    EXPECT_FALSE(source->IsPlaying());
    // A clip with no samples is treated like no clip at all: Play starts nothing and does not
    // warn.
    source->SetClip(engine::AudioClip::Create("empty", std::vector<std::int16_t>{}, 1, test::kRate));
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // Unlike Play without a clip, a null one-shot does warn.
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PlayOneShot was given no clip"));
}

TEST_F(AudioSourceTest, SourcesMayDieWhilePlayingAndOutliveTheEngine) {
    engine::AudioSource* destroyed = MakeSource("destroyed");
    destroyed->SetClip(test::SineClip(440.0f, 1.0f));
    destroyed->Play();
    destroyed->PlayOneShot(destroyed->Clip());
    engine::Destroy(destroyed->GetGameObject());
    engine::AudioSource* kept = MakeSource("kept");
    kept->SetClip(destroyed->Clip());
    kept->SetLoop(true);
    kept->Play();
    RunFrames(2);
    EXPECT_TRUE(kept->IsPlaying());
    // Nothing is checked after this line; the test is that the shutdown gets through with a
    // looping source still active.
    engine.reset();  // the engine goes down with a source playing
}

TEST_F(AudioSourceTest, EachEngineStartsItsAudioOnFirstUse) {
    // Replaces the engine SetUp started, so this one begins without audio. The fixture's audio
    // member was set for the earlier engine, which is why this test asks Find() instead.
    StartEngine({});
    EXPECT_EQ(engine::AudioSystem::Find(), nullptr);
    engine::AudioSource* source = MakeSource();
    source->SetClip(test::SineClip(440.0f, 1.0f));
    source->Play();
    ASSERT_NE(engine::AudioSystem::Find(), nullptr);
    EXPECT_EQ(engine::AudioSystem::Find()->Output(), engine::AudioSystem::DefaultOutput());
    // Comparing addresses shows that adding the output already in use hands back the running
    // system and does not build a second.
    EXPECT_EQ(&engine::AudioSystem::Add(engine::Engine::Current(), engine::AudioSystem::DefaultOutput()),
              engine::AudioSystem::Find());
    // One engine keeps one output, so asking for a different one is misuse.
    EXPECT_THROW(engine::AudioSystem::Add(engine::Engine::Current(), AudioOutput::Loopback),
                 engine::MisuseError);
}

TEST_F(AudioSourceTest, ASecondListenerIsAWarning) {
    engine::LogCapture log;
    engine::GameObject::Create("camera")->AddComponent<engine::AudioListener>();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    auto* second = engine::GameObject::Create("other camera")->AddComponent<engine::AudioListener>();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "2 audio listeners"));
    log.Clear();
    second->SetEnabled(false);
    second->SetEnabled(true);
    second->SetEnabled(false);
    engine::GameObject::Create("third camera")->AddComponent<engine::AudioListener>();
    // Switching the second listener on again makes a pair and warns once. The third camera then
    // joins the first while the second is off, which warns again. Switching off adds nothing.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

// The silent output can write down what it was asked to play, for tests of what a game sounds
// like without a sound card: each play and one-shot with its clip and settings, empty clips too.
TEST_F(AudioSourceTest, TheSilentOutputsJournalListsThePlaysOnlyWhileSwitchedOn) {
    // The cast gives null for any other output, so the check below comes before the first use.
    auto* silent = dynamic_cast<engine::SilentAudioBackend*>(&audio->Backend());
    ASSERT_NE(silent, nullptr);
    engine::AudioSource* source = MakeSource();
    source->SetClip(test::SineClip(440.0f, 1.0f));
    source->Play();
    silent->SetJournaling(true);
    EXPECT_TRUE(silent->TakeJournal().empty()) << "plays before it was switched on";

    source->SetPitch(1.5f);
    source->Play();
    // This clip has no samples, yet the request is still listed. Its volume of 0.5 shows up in the
    // journal as the gain.
    source->PlayOneShot(engine::AudioClip::Create("quiet", std::vector<std::int16_t>{}, 1, 44100), 0.5f);
    const auto plays = silent->TakeJournal();
    // Entries come in the order of the calls: the clip's Play, then the one-shot.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "sine");
    EXPECT_FLOAT_EQ(plays[0].settings.pitch, 1.5f);
    EXPECT_EQ(plays[1].clip, "quiet");
    EXPECT_FLOAT_EQ(plays[1].settings.gain, 0.5f);
    EXPECT_TRUE(silent->TakeJournal().empty()) << "taken: it starts afresh";

    silent->SetJournaling(false);
    source->Play();
    EXPECT_TRUE(silent->TakeJournal().empty());
}

}  // namespace
