// When sounds end, on the silent output and on the loopback device alike: the game must behave
// the same whether or not a sound card is there.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using engine::AudioOutput;

class TimingTest : public test::AudioEngineTest, public ::testing::WithParamInterface<AudioOutput> {
protected:
    void SetUp() override {
        AudioEngineTest::SetUp();
        if (!StartAudio(GetParam())) GTEST_SKIP() << "OpenAL's loopback device is missing on this machine";
    }

    // Frames run until the source stops, up to `limit`.
    int FramesUntilSilent(engine::AudioSource* source, int limit = 600) {
        int frames = 0;
        while (source->IsPlaying() && frames < limit) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }
};

TEST_P(TimingTest, AClipEndsOnceItsLengthOverItsPitchHasPlayed) {
    struct Case {
        float seconds;
        float pitch;
        int frames;  // the first frame after which length / pitch has been rendered
    };
    const Case cases[] = {
        {0.21f, 1.0f, 13}, {0.21f, 2.0f, 7}, {0.21f, 0.5f, 26},
        {0.21f, 1.2f, 11}, {0.9f, 20.0f, 7},  // far beyond the output's range: plays at its highest pitch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s at pitch " + std::to_string(c.pitch));
        engine::AudioSource* source = MakeSource();
        source->SetClip(test::SineClip(440.0f, c.seconds));
        source->SetPitch(c.pitch);
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_EQ(FramesUntilSilent(source), c.frames);
        EXPECT_EQ(source->Pitch(), c.pitch);  // read back as set, whatever the output plays
        engine::Destroy(source->GetGameObject());
    }
}

TEST_P(TimingTest, SoundRunsOnRealTimeAndWaitsOutTheApplicationsPause) {
    struct Case {
        const char* name;
        float timeScale;
        int pausedAfter;  // frames played before the application goes away (-1: never)
        int pausedFor;
        int frames;
    };
    const Case cases[] = {
        {"normal speed", 1.0f, -1, 0, 13},
        {"time stands still", 0.0f, -1, 0, 13},
        {"slow motion", 0.25f, -1, 0, 13},
        {"the application goes away for 20 frames", 1.0f, 4, 20, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->SetTimeScale(c.timeScale);
        engine::AudioSource* source = MakeSource();
        source->SetClip(test::SineClip(440.0f, 0.21f));
        source->Play();
        int frames = 0;
        for (; frames < 100 && source->IsPlaying(); ++frames) {
            if (frames == c.pausedAfter) engine->SetApplicationPaused(true);
            if (frames == c.pausedAfter + c.pausedFor) engine->SetApplicationPaused(false);
            RunFrames(1);
        }
        EXPECT_EQ(frames, c.frames);
        engine::Destroy(source->GetGameObject());
    }
}

TEST_P(TimingTest, ALoopingClipNeverEndsAndAPausedOneWaits) {
    engine::AudioSource* looping = MakeSource("looping");
    looping->SetClip(test::SineClip(440.0f, 0.1f));
    looping->SetLoop(true);
    looping->Play();
    engine::AudioSource* paused = MakeSource("paused");
    paused->SetClip(test::SineClip(440.0f, 0.21f));
    paused->Play();
    RunFrames(5);
    paused->Pause();
    RunFrames(100);
    EXPECT_TRUE(looping->IsPlaying());
    paused->UnPause();
    EXPECT_EQ(FramesUntilSilent(paused), 13 - 5);
}

INSTANTIATE_TEST_SUITE_P(Audio, TimingTest, ::testing::Values(AudioOutput::Silent, AudioOutput::Loopback),
                         [](const auto& info) { return std::string(engine::AudioOutputName(info.param)); });

}  // namespace
