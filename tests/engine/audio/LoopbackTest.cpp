// What the sources sound like, read from OpenAL's loopback device frame by frame.

#include <gtest/gtest.h>

#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using test::LoopbackTest;

// Turns frame counts into sample offsets. It holds for frames of 1/60 s with output rendered at
// kRate.
constexpr int kFrameSamples = test::kRate / 60;  // 735

TEST_F(LoopbackTest, PitchScalesTheFrequency) {
    struct Case {
        float pitch;
        double expected;
    };
    for (const Case& c : {Case{1.0f, 440.0}, Case{1.2f, 528.0}, Case{0.5f, 220.0}, Case{2.0f, 880.0}}) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch));
        engine::AudioSource* source = MakeSource();
        source->SetClip(test::SineClip(440.0f, 1.0f));
        source->SetLoop(true);
        source->SetPitch(c.pitch);
        source->Play();
        RenderFrames(1);  // past the start's fade-in
        // 24 frames are 0.4 s, in which 440 Hz rises through zero about 176 times, and 176 / 0.4
        // gives 440 back.
        const std::vector<float> samples = RenderFrames(24);
        EXPECT_NEAR(test::ZeroCrossingFrequency(samples, audio->RenderFrequency()), c.expected,
                    c.expected * 0.01);
        // The old source has to be gone before the next case renders, or both tones would be mixed
        // in one measurement.
        engine::Destroy(source->GetGameObject());
        RunFrames(1);
    }
}

TEST_F(LoopbackTest, APitchChangeReachesASoundThatPlays) {
    engine::AudioSource* source = MakeSource();
    source->SetClip(test::SineClip(440.0f, 1.0f));
    source->Play();
    RenderFrames(2);
    source->SetPitch(1.5f);
    // This frame is thrown away so that the window measured next holds only the new pitch, 440 *
    // 1.5 = 660. The plain clip lasts: about 33.5 of its 60 frames are used by the end.
    RenderFrames(1);
    EXPECT_NEAR(test::ZeroCrossingFrequency(RenderFrames(20), audio->RenderFrequency()), 660.0, 6.6);
}

TEST_F(LoopbackTest, StopSilencesTheSource) {
    engine::AudioSource* source = MakeSource();
    source->SetClip(test::SineClip(440.0f, 1.0f));
    // Looping rules out the clip's own end as the cause of the silence.
    source->SetLoop(true);
    source->Play();
    // The sine's amplitude of 0.5 has an RMS of about 0.354, so 0.3 means it is clearly sounding.
    ASSERT_GT(test::Rms(RenderFrames(5)), 0.3);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    const std::vector<float> after = RenderFrames(5);
    // Allow the mixer's short fade-out at the very start.
    EXPECT_LT(test::Rms(after, 128), 1e-6);
}

TEST_F(LoopbackTest, ALoopKeepsSoundingPastTheClipAndAPlainClipEnds) {
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "not looping");
        engine::AudioSource* source = MakeSource();
        source->SetClip(test::SineClip(440.0f, 0.25f));  // 15 frames
        source->SetLoop(loop);
        source->Play();
        const std::vector<float> samples = RenderFrames(40);
        // RenderFrames returns one channel, so the last frame is simply the last 735 values, long
        // after the clip's 15 frames.
        const std::size_t lastFrame = samples.size() - kFrameSamples;
        EXPECT_EQ(source->IsPlaying(), loop);
        if (loop) {
            EXPECT_GT(test::Rms(samples, lastFrame), 0.3);
        } else {
            // The clip ends at 0.25 s. Measuring up to 0.2 s and from 0.26 s keeps the end itself
            // out of both windows.
            EXPECT_GT(test::Rms(samples, 0, static_cast<std::size_t>(0.2 * test::kRate)), 0.3);
            EXPECT_LT(test::Rms(samples, static_cast<std::size_t>(0.26 * test::kRate)), 1e-6);
        }
        engine::Destroy(source->GetGameObject());
        RunFrames(1);
    }
}

TEST_F(LoopbackTest, VolumeMuteAndTheListenerScaleTheLevel) {
    struct Case {
        const char* name;
        float volume;
        bool mute;
        float listener;
        double ratio;  // of the full level
    };
    const double full = 0.5 / std::sqrt(2.0);  // a sine of amplitude 0.5
    for (const Case& c : {Case{"full", 1.0f, false, 1.0f, 1.0}, Case{"half volume", 0.5f, false, 1.0f, 0.5},
                          Case{"volume 0", 0.0f, false, 1.0f, 0.0}, Case{"muted", 1.0f, true, 1.0f, 0.0},
                          Case{"listener at a quarter", 1.0f, false, 0.25f, 0.25},
                          Case{"listener at 0", 1.0f, false, 0.0f, 0.0}}) {
        SCOPED_TRACE(c.name);
        // The listener's volume is static and not tied to a source, so each case sets it;
        // otherwise the previous case's value would carry over.
        engine::AudioListener::SetVolume(c.listener);
        engine::AudioSource* source = MakeSource();
        source->SetClip(test::SineClip(440.0f, 1.0f));
        source->SetVolume(c.volume);
        source->SetMute(c.mute);
        source->Play();
        RenderFrames(2);
        // The tolerance is a share of the full level, since one taken from the expected value
        // would be zero for the silent cases.
        EXPECT_NEAR(test::Rms(RenderFrames(10)), full * c.ratio, 0.01 * full);
        // Muted or at volume 0, the clip still plays on.
        EXPECT_TRUE(source->IsPlaying());
        engine::Destroy(source->GetGameObject());
        RunFrames(1);
    }
}

TEST_F(LoopbackTest, OneShotsOverlapAndEndOnTheirOwn) {
    engine::AudioSource* source = MakeSource();
    auto blip = test::LevelClip(0.2f, 0.5f);  // 30 frames
    source->PlayOneShot(blip);
    // The RMS of a steady level is the level itself, so overlapping sounds simply add up. The
    // first 128 samples are skipped to leave out the fade-in.
    const double one = test::Rms(RenderFrames(10), 128);
    source->PlayOneShot(blip, 0.5f);
    source->PlayOneShot(blip);
    RenderFrames(1);
    const double three = test::Rms(RenderFrames(10));
    EXPECT_NEAR(one, 0.2, 0.002);
    EXPECT_NEAR(three, 0.2 + 0.1 + 0.2, 0.005);
    // The first ends at frame 30, the later two at frame 40.
    const std::vector<float> tail = RenderFrames(18);
    // The tail starts after 10 + 1 + 10 = 21 frames, so its frames 12 to 17 are frames 33 to 38
    // overall. The first blip is over by then and the other two remain: 0.1 + 0.2 = 0.3.
    EXPECT_NEAR(test::Rms(tail, 12 * kFrameSamples, 17 * kFrameSamples), 0.3, 0.005);
    EXPECT_TRUE(source->IsPlaying());
    // 39 frames have run so far, and two more pass the end at 40. The source has no clip, so
    // IsPlaying was answering for the one-shots alone.
    RenderFrames(2);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_LT(test::Rms(RenderFrames(2)), 1e-6);
}

TEST_F(LoopbackTest, TheClipAndOneShotsDoNotCutEachOther) {
    engine::AudioSource* source = MakeSource();
    source->SetClip(test::LevelClip(0.1f, 1.0f));
    source->Play();
    source->PlayOneShot(test::LevelClip(0.2f, 1.0f));
    RenderFrames(2);
    EXPECT_NEAR(test::Rms(RenderFrames(5)), 0.3, 0.003);
    source->Play();  // the clip starts again; the one-shot goes on
    RenderFrames(1);
    // Had Play cut the one-shot, the level would be 0.1; had it laid a second copy over the clip,
    // 0.4.
    EXPECT_NEAR(test::Rms(RenderFrames(5)), 0.3, 0.003);
}

TEST_F(LoopbackTest, PauseHoldsTheSoundAndUnPauseGoesOnFromThere) {
    engine::AudioSource* source = MakeSource();
    source->SetClip(test::LevelClip(0.2f, 0.5f));  // 30 frames
    source->Play();
    RenderFrames(10);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // A paused source still lets the output render, giving silence after a short fade. These 20
    // frames would use up the clip if time ran on during the pause.
    EXPECT_LT(test::Rms(RenderFrames(20), 128), 1e-6);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    // 10 of the 30 frames were played before the pause, so 20 are left: 19 still sound, and two
    // more go past the end.
    EXPECT_NEAR(test::Rms(RenderFrames(19), 128), 0.2, 0.002);
    EXPECT_TRUE(source->IsPlaying());
    RenderFrames(2);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(LoopbackTest, TheApplicationsPauseStopsTheOutputWhereItIs) {
    engine::AudioSource* source = MakeSource();
    source->SetClip(test::LevelClip(0.2f, 1.0f));
    source->Play();
    RenderFrames(10);
    engine->SetApplicationPaused(true);
    // Pausing the application stops rendering altogether, so there are no samples, not even silent
    // ones. The source was not paused itself and still counts as playing.
    EXPECT_TRUE(RenderFrames(30).empty());
    EXPECT_TRUE(source->IsPlaying());
    engine->SetApplicationPaused(false);
    EXPECT_NEAR(test::Rms(RenderFrames(5)), 0.2, 0.002);
}

}  // namespace
