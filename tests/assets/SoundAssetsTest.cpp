// The committed sounds under assets/Sounds: every file the game loads is there, in the layout the
// game expects, at a level that neither clips nor vanishes, and the quickly repeated effects and the
// looping music make no clicks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace {

const std::filesystem::path soundsDir = std::filesystem::path(MOTEL_SOURCE_ASSETS_DIR) / "Sounds";

enum class Kind { Effect, QuickEffect, Music };

struct SoundCase {
    const char* resource;  // under Sounds/, as the game names it
    Kind kind;
    double maxSeconds;
};

// Quick effects are the ones the game fires many times a second (stacking items, steps, payments,
// grade-ups): they restart their channel at a rising pitch, so any click at their edges repeats.
const SoundCase sounds[] = {
    {"se/pop", Kind::QuickEffect, 0.2},
    {"se/walk", Kind::QuickEffect, 0.25},
    {"se/factory_shop", Kind::QuickEffect, 0.5},
    {"se/grade_up", Kind::QuickEffect, 1.0},
    {"se/goal", Kind::Effect, 2.5},
    {"se/build", Kind::Effect, 2.5},
    {"se/kick_scooter", Kind::Effect, 2.5},
    {"se/bike", Kind::Effect, 2.5},
    {"se/build_garden", Kind::Effect, 2.5},
    {"se/get_flour", Kind::Effect, 2.5},
    {"se/get_donuts", Kind::Effect, 2.5},
    {"se/clear_donuts_shop", Kind::Effect, 2.5},
    {"bgm/field", Kind::Music, 0.0},
};

std::filesystem::path FileOf(const SoundCase& c) {
    return soundsDir / (std::string(c.resource) + ".wav");
}

std::string NameOf(const testing::TestParamInfo<SoundCase>& info) {
    std::string name = info.param.resource;
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

// The "fmt " chunk of a RIFF WAVE file, read straight from the bytes (the clip loader converts
// every layout to 16-bit, so it cannot tell us what is stored).
struct WavFormat {
    bool riff = false;
    int formatTag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

WavFormat ReadFormat(const std::filesystem::path& file) {
    // The chunks before the samples fit in the first few kilobytes.
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes(4096);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    auto u16 = [&bytes](std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | (u16(at + 2) << 16)); };
    WavFormat format;
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE") {
        return format;
    }
    format.riff = true;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.begin() + static_cast<long>(at),
                             bytes.begin() + static_cast<long>(at) + 4);
        const std::uint32_t size = u32(at + 4);
        if (id == "fmt " && size >= 16 && at + 24 <= bytes.size()) {
            format.formatTag = u16(at + 8);
            format.channels = u16(at + 10);
            format.rate = static_cast<int>(u32(at + 12));
            format.bits = u16(at + 22);
        }
        at += 8 + size + (size & 1);
    }
    return format;
}

std::vector<double> Mono(const engine::AudioClip& clip) {
    const auto& data = clip.Data();
    const int channels = clip.Channels();
    std::vector<double> mono(static_cast<std::size_t>(clip.Samples()));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        double sum = 0.0;
        for (int c = 0; c < channels; ++c) sum += data[i * channels + static_cast<std::size_t>(c)];
        mono[i] = sum / channels / 32768.0;
    }
    return mono;
}

double Db(double amplitude) {
    return 20.0 * std::log10(std::max(amplitude, 1e-9));
}

double Rms(const std::vector<double>& x, std::size_t begin, std::size_t end) {
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) sum += x[i] * x[i];
    return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

// RMS of the loudest 100 ms: how loud a short sound feels.
double LoudestRms(const std::vector<double>& x, int rate) {
    const auto window = static_cast<std::size_t>(rate / 10);
    double running = 0.0;
    double loudest = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        running += x[i] * x[i];
        if (i >= window) running -= x[i - window] * x[i - window];
        loudest = std::max(loudest, running);
    }
    return std::sqrt(loudest / static_cast<double>(window));
}

double MaxAbs(const std::vector<double>& x, std::size_t begin, std::size_t end) {
    double peak = 0.0;
    for (std::size_t i = begin; i < end; ++i) peak = std::max(peak, std::abs(x[i]));
    return peak;
}

std::shared_ptr<engine::AudioClip> LoadClip(const SoundCase& c) {
    return engine::AudioClip::LoadWav(FileOf(c));
}

class SoundFile : public testing::TestWithParam<SoundCase> {};

TEST_P(SoundFile, IsA16BitPcmWavAtTheGamesRate) {
    const SoundCase& c = GetParam();
    ASSERT_TRUE(std::filesystem::exists(FileOf(c))) << FileOf(c);
    const WavFormat format = ReadFormat(FileOf(c));
    ASSERT_TRUE(format.riff);
    EXPECT_EQ(format.formatTag, 1) << "integer PCM";
    EXPECT_EQ(format.bits, 16);
    EXPECT_TRUE(format.channels == 1 || format.channels == 2) << format.channels;
    if (c.kind == Kind::Music) {
        EXPECT_TRUE(format.rate == 44100 || format.rate == 32000) << format.rate;
        EXPECT_LT(std::filesystem::file_size(FileOf(c)), 3u * 1024 * 1024);
    } else {
        EXPECT_EQ(format.rate, 44100);
    }
}

TEST_P(SoundFile, LoadsAsAClipOfASensibleLength) {
    const SoundCase& c = GetParam();
    const auto clip = LoadClip(c);
    ASSERT_NE(clip, nullptr) << FileOf(c);
    if (c.kind == Kind::Music) {
        EXPECT_GE(clip->LengthSeconds(), 20.0);
    } else {
        EXPECT_GT(clip->LengthSeconds(), 0.03);
        EXPECT_LT(clip->LengthSeconds(), c.maxSeconds);
    }
}

TEST_P(SoundFile, IsLoudEnoughWithoutEverReachingFullScale) {
    const auto clip = LoadClip(GetParam());
    ASSERT_NE(clip, nullptr);
    const auto& data = clip->Data();
    const int peak = std::abs(static_cast<int>(*std::max_element(
        data.begin(), data.end(), [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); })));
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_LE(Db(peak / 32768.0), -0.9) << "peaks sit at -1 dBFS at most";
    const auto x = Mono(*clip);
    EXPECT_GT(Db(Rms(x, 0, x.size())), -36.0) << "too quiet as a whole";
    EXPECT_GT(Db(LoudestRms(x, clip->Frequency())), -26.0) << "too quiet where it is loudest";
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundFile, testing::ValuesIn(sounds), NameOf);

class QuickEffect : public testing::TestWithParam<SoundCase> {};

// A restart cuts the previous play off and starts the next: both edges must be at rest.
TEST_P(QuickEffect, StartsAndEndsInSilenceWithShortFades) {
    const auto clip = LoadClip(GetParam());
    ASSERT_NE(clip, nullptr);
    const auto x = Mono(*clip);
    const auto rate = static_cast<std::size_t>(clip->Frequency());
    const double peak = MaxAbs(x, 0, x.size());
    EXPECT_LT(std::abs(x.front()), 0.002);
    EXPECT_LT(std::abs(x.back()), 0.002);
    EXPECT_LT(MaxAbs(x, 0, rate / 2000), 0.1 * peak) << "the first 0.5 ms rises gently";
    EXPECT_LT(MaxAbs(x, x.size() - rate / 200, x.size()), 0.03 * peak) << "the last 5 ms is faded out";
}

std::vector<SoundCase> QuickEffects() {
    std::vector<SoundCase> quick;
    std::copy_if(std::begin(sounds), std::end(sounds), std::back_inserter(quick),
                 [](const SoundCase& c) { return c.kind == Kind::QuickEffect; });
    return quick;
}

INSTANTIATE_TEST_SUITE_P(Sounds, QuickEffect, testing::ValuesIn(QuickEffects()), NameOf);

TEST(SoundLevels, EffectsAreMatchedInLoudness) {
    std::vector<std::pair<std::string, double>> levels;
    for (const SoundCase& c : sounds) {
        if (c.kind == Kind::Music) continue;
        const auto clip = LoadClip(c);
        ASSERT_NE(clip, nullptr) << c.resource;
        levels.emplace_back(c.resource, Db(LoudestRms(Mono(*clip), clip->Frequency())));
    }
    auto sorted = levels;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    const double median = sorted[sorted.size() / 2].second;
    for (const auto& [name, db] : levels) EXPECT_NEAR(db, median, 6.0) << name;
}

// The music loops: played round and round, its end must run into its start with no step, no
// gap and no burst of level, as if the seam were any other moment of the track.
TEST(MusicLoop, JoinsItsStartWithoutAClickOrAGap) {
    const auto clip = engine::AudioClip::LoadWav(soundsDir / "bgm/field.wav");
    ASSERT_NE(clip, nullptr);
    const auto x = Mono(*clip);
    const std::size_t n = x.size();
    const auto ms = static_cast<std::size_t>(clip->Frequency() / 1000);

    // The step across the seam is an ordinary one: no bigger than twice the median step of the
    // 20 ms around it. (The track's shakers make single large steps common, so the median is the
    // yardstick; at the seam the new bar's notes are only beginning, so a loop whose tails were
    // carried round has a small step there, while one cut at its end jumps by the level of the cut.)
    std::vector<double> steps;
    for (std::size_t i = n - 20 * ms; i < n + 20 * ms; ++i) {
        if (i != n - 1) steps.push_back(std::abs(x[(i + 1) % n] - x[i % n]));
    }
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() / 2), steps.end());
    const double medianStep = steps[steps.size() / 2];
    EXPECT_LE(std::abs(x.front() - x.back()), 2.0 * medianStep)
        << "last " << x.back() << ", first " << x.front();

    // Level and high-frequency level (of the sample-to-sample steps) in 2 ms slices, read round the
    // loop. The slices within 60 ms of the seam hold a downbeat, so they may be as loud as the
    // track's loudest moments elsewhere, but no louder: a click would stand out above all of them.
    const std::size_t slice = 2 * ms;
    const std::size_t slices = (n + slice - 1) / slice;
    const std::size_t near = 30;  // slices either side of the seam
    double loudestNear = 0.0, loudestElsewhere = 0.0, sharpestNear = 0.0, sharpestElsewhere = 0.0;
    for (std::size_t s = 0; s < slices; ++s) {
        double sum = 0.0;
        double stepSum = 0.0;
        for (std::size_t j = s * slice; j < (s + 1) * slice; ++j) {
            const double value = x[j % n];
            const double step = value - x[(j + n - 1) % n];
            sum += value * value;
            stepSum += step * step;
        }
        const bool nearSeam = s < near || s >= slices - near;
        double& loudest = nearSeam ? loudestNear : loudestElsewhere;
        double& sharpest = nearSeam ? sharpestNear : sharpestElsewhere;
        loudest = std::max(loudest, sum);
        sharpest = std::max(sharpest, stepSum);
    }
    EXPECT_LE(loudestNear, loudestElsewhere * 1.26) << "no burst of level at the seam (1 dB allowed)";
    EXPECT_LE(sharpestNear, sharpestElsewhere * 1.26) << "no click at the seam (1 dB allowed)";

    const double endLevel = Db(Rms(x, n - 20 * ms, n));
    const double startLevel = Db(Rms(x, 0, 20 * ms));
    EXPECT_GT(endLevel, -40.0) << "the end does not fall silent";
    EXPECT_GT(startLevel, -40.0) << "the start does not begin silent";
}

}  // namespace
