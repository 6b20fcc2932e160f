// The sound generator (tools/soundgen): its WAV files read back through the engine's loader, its
// looping signals and effects carry tails over the seam, its measurements read true, and the
// committed effects are exactly what it makes today.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/Signal.h"
#include "tools/soundgen/SoundBank.h"
#include "tools/soundgen/SoundStats.h"
#include "tools/soundgen/Wav.h"

namespace {

using soundgen::Signal;

std::filesystem::path TempDir() {
    const auto dir = std::filesystem::temp_directory_path() / ("motel-soundgen-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(SoundGenWav, WrittenFilesReadBackSampleForSample) {
    // An odd number of samples, both extremes and values around zero.
    const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 12345, -12345};
    const auto file = TempDir() / "round_trip.wav";
    soundgen::WriteWav(file, samples, 32000);
    const auto clip = engine::AudioClip::LoadWav(file);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), 32000);
    EXPECT_EQ(clip->Data(), samples);
    std::filesystem::remove_all(file.parent_path());
}

TEST(SoundGenWav, QuantisingRoundsAndClampsToSixteenBits) {
    const std::vector<double> in{0.0, 0.5, -0.5, 1.0, -1.0, 1.7, -3.0, 1.0 / 32767.0 * 0.49};
    const std::vector<std::int16_t> expected{0, 16384, -16384, 32767, -32767, 32767, -32767, 0};
    EXPECT_EQ(soundgen::Quantise(in), expected);
}

TEST(SoundGenSignal, ALoopingSignalFoldsWhatRunsPastItsEndOntoItsStart) {
    struct Case {
        bool loops;
        long long frame;
        int landsAt;  // -1: dropped
    };
    const Case cases[] = {
        {true, 3, 3},  {true, 10, 0}, {true, 13, 3},   {true, 25, 5},
        {true, -1, 9}, {false, 3, 3}, {false, 10, -1}, {false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.loops ? "looping, frame " : "one-shot, frame ") + std::to_string(c.frame));
        Signal signal(1000.0, std::size_t{10}, c.loops);
        signal.Add(c.frame, 1.0);
        for (std::size_t i = 0; i < signal.Frames(); ++i) {
            EXPECT_EQ(signal[i], static_cast<int>(i) == c.landsAt ? 1.0 : 0.0) << i;
        }
    }
}

// A click near the end of a loop: in the looping track its room tail and echoes are heard at the
// start, as they are when the track comes round again; a one-shot sound starts dry.
TEST(SoundGenSignal, EffectTailsOfALoopRingOverTheSeam) {
    for (bool loops : {true, false}) {
        SCOPED_TRACE(loops ? "looping" : "one-shot");
        Signal dry(8000.0, std::size_t{8000}, loops);
        dry.Add(7900, 1.0);
        const Signal room = soundgen::Reverb(8000.0, 1.0, 0.3).Wet(dry);
        const Signal echo = soundgen::Echo(8000.0, 0.05, 0.5, 2000.0).Wet(dry);
        double roomStart = 0.0;
        double echoStart = 0.0;
        for (std::size_t i = 0; i < 400; ++i) {
            roomStart += std::abs(room[i]);
            echoStart += std::abs(echo[i]);
        }
        if (loops) {
            EXPECT_GT(roomStart, 1e-3);
            EXPECT_GT(echoStart, 1e-3);
        } else {
            EXPECT_EQ(roomStart, 0.0);
            EXPECT_EQ(echoStart, 0.0);
        }
    }
}

TEST(SoundGenStats, MeasuresReadTrueOnKnownSignals) {
    struct Case {
        const char* name;
        double hz;
        double amplitude;
        double peakDb;
        double rmsDb;
    };
    const Case cases[] = {
        {"half-scale 440 Hz", 440.0, 0.5, -6.02, -9.03},
        {"quiet 3 kHz", 3000.0, 0.01, -40.0, -43.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> tone(44100 / 2);
        for (std::size_t i = 0; i < tone.size(); ++i) {
            tone[i] = c.amplitude *
                      std::sin(2.0 * std::numbers::pi * c.hz * static_cast<double>(i) / 44100.0 + 0.3);
        }
        const soundgen::SoundStats stats = soundgen::Measure(tone, 44100.0);
        EXPECT_NEAR(stats.seconds, 0.5, 1e-9);
        EXPECT_NEAR(stats.peakDb, c.peakDb, 0.05);
        EXPECT_NEAR(stats.rmsDb, c.rmsDb, 0.05);
        EXPECT_NEAR(stats.dominantHz, c.hz, 2.0);
        EXPECT_NEAR(stats.centroidHz, c.hz, 0.05 * c.hz);
        EXPECT_GT(stats.headDb, c.peakDb - 20.0) << "a tone that starts at once reads loud at its head";
    }
}

// The files under assets/Sounds are the generator's output: rendering them again gives the same
// samples (within a rounding step, for a maths library that differs in the last digit). A change to
// a recipe that was not followed by regenerating the files shows up here.
TEST(SoundGenBank, CommittedEffectsAreWhatTheGeneratorMakes) {
    const auto soundsDir = std::filesystem::path(MOTEL_SOURCE_ASSETS_DIR) / "Sounds";
    for (const soundgen::SoundRecipe& recipe : soundgen::SoundBank()) {
        if (recipe.music) continue;  // the long track is checked by its own loop test
        SCOPED_TRACE(recipe.name);
        const Signal made = soundgen::RenderMastered(recipe);
        const auto samples = soundgen::Quantise(made.Samples());
        const auto clip = engine::AudioClip::LoadWav(soundsDir / (recipe.name + ".wav"));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Frequency(), static_cast<int>(made.SampleRate()));
        ASSERT_EQ(clip->Data().size(), samples.size());
        int worst = 0;
        for (std::size_t i = 0; i < samples.size(); ++i)
            worst = std::max(worst, std::abs(clip->Data()[i] - samples[i]));
        EXPECT_LE(worst, 2) << "regenerate with motel_soundgen assets/Sounds";
    }
}

}  // namespace
