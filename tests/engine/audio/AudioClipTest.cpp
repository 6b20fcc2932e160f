// Clips from WAV files, from resource paths and from samples in memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::AudioClip;
using engine::LogLevel;

// WAV numbers are little-endian whatever the machine, so the low byte goes first: 22050, which is
// 0x5622, is written as 22 56.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
// The low half goes first, and Put16 orders the bytes within each half, so 16 becomes 10 00 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

// A RIFF WAVE file: format tag 1 is integer PCM, 3 is float.
void WriteWav(const std::filesystem::path& file, std::uint16_t formatTag, int channels, int rate, int bits,
              const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    // Bytes taken by one sample of all channels together: 8-bit stereo gives 2 * 8 / 8 = 2. It
    // holds only for bit depths that are whole bytes.
    const auto blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    for (char c : std::string("RIFF")) out.push_back(static_cast<std::uint8_t>(c));
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 8 + 16 for the format
    // chunk and 8 for the data header, which makes 36, plus the data. Six bytes of data give 42.
    Put32(out, static_cast<std::uint32_t>(36 + data.size()));
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
    // Size of the format chunk's body, the six fields that follow: 2 + 2 + 4 + 4 + 2 + 2. Adding a
    // field means changing this and the 36 above.
    Put32(out, 16);
    Put16(out, formatTag);
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(rate));
    // Bytes per second: 22050 Hz in 16-bit mono is 22050 * 2 = 44100.
    Put32(out, static_cast<std::uint32_t>(rate * blockAlign));
    Put16(out, blockAlign);
    Put16(out, static_cast<std::uint16_t>(bits));
    for (char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
    Put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // Opening a stream does not create folders, so they have to exist first.
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream closes at the end of this statement, so the file is complete when a test
    // goes on to load it. Binary mode keeps bytes that look like line ends unchanged.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

// Copies the floats in the machine's own byte order, which is the order WAV wants on little-endian
// machines.
std::vector<std::uint8_t> FloatBytes(const std::vector<float>& samples) {
    std::vector<std::uint8_t> bytes(samples.size() * sizeof(float));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

// Runs without an engine: loading clips needs only an assets folder, so each test gets an empty
// one and removes it afterwards.
class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets = test::TestTempPath("motel-audio");
        // Clears what an interrupted run may have left; a folder that does not exist is no error
        // here.
        std::filesystem::remove_all(assets);
        engine::Application::SetAssetsPath(assets);
    }
    void TearDown() override {
        engine::ProcessState::ResetAll();
        std::filesystem::remove_all(assets);
    }

    std::filesystem::path assets;
};

TEST_F(AudioClipTest, WavFilesOfEveryCommonLayoutBecomeSixteenBitClips) {
    struct Case {
        const char* name;
        std::uint16_t formatTag;
        int channels;
        int rate;
        int bits;
        std::vector<std::uint8_t> data;
        // Counted per channel, so four bytes of 8-bit stereo are 2 samples although the data holds
        // 4 values.
        int samples;
        std::vector<std::int16_t> expected;  // the first values, interleaved
    };
    // The 16-bit bytes 00 40 read as 0x4000, or 16384. Eight-bit samples are unsigned around 0x80,
    // so FF becomes (255 - 128) * 256 = 32512 and 00 becomes -32768. Floats map 1.0 to full scale,
    // so 0.5 lands at about 16384; the comparison below allows a difference of 1 for rounding.
    const Case cases[] = {
        {"pcm16_mono", 1, 1, 22050, 16, {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F}, 3, {16384, -16384, 32767}},
        {"pcm8_stereo", 1, 2, 8000, 8, {0x80, 0xFF, 0x00, 0x80}, 2, {0, 32512, -32768, 0}},
        {"float_mono", 3, 1, 48000, 32, FloatBytes({0.5f, -1.0f}), 2, {16384, -32768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = assets / (std::string(c.name) + ".wav");
        WriteWav(file, c.formatTag, c.channels, c.rate, c.bits, c.data);
        auto clip = AudioClip::LoadWav(file);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), c.name);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Frequency(), c.rate);
        EXPECT_EQ(clip->Samples(), c.samples);
        EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(c.samples) / static_cast<float>(c.rate));
        // Guards the loop, which indexes the clip's data by the expected count.
        ASSERT_GE(clip->Data().size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(clip->Data()[i], c.expected[i], 1) << i;
    }
}

TEST_F(AudioClipTest, AResourcePathFindsTheWavUnderTheAssets) {
    // 200 bytes of 16-bit mono are 100 samples. The resource path leaves out ".wav", and the clip
    // is named after its last part.
    WriteWav(assets / "Sounds/se/pop.wav", 1, 1, 44100, 16, std::vector<std::uint8_t>(200, 0));
    engine::LogCapture log;
    auto pop = AudioClip::Load("Sounds/se/pop");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->Name(), "pop");
    EXPECT_EQ(pop->Samples(), 100);
    EXPECT_EQ(AudioClip::Load("Sounds/se/missing"), nullptr);
    EXPECT_EQ(AudioClip::Load("../outside"), nullptr);
    // A path that finds nothing gives null without a word in the log, unlike a file that is found
    // but cannot be read, which warns.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AudioClipTest, AFileThatIsNotAWavIsAWarningNamingIt) {
    const auto file = assets / "Sounds/bgm/field.wav";
    std::filesystem::create_directories(file.parent_path());
    // The file has the right name and place, so the lookup succeeds and it is the content that
    // gets refused.
    std::ofstream(file) << "ID3 this is an mp3, honestly";
    engine::LogCapture log;
    EXPECT_EQ(AudioClip::Load("Sounds/bgm/field"), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, file.string()));
}

TEST_F(AudioClipTest, ClipsFromSamplesInMemory) {
    const std::vector<float> stereo = {0.0f, 1.0f, -1.0f, 2.0f, -3.0f, 0.25f};
    auto clip = AudioClip::Create("generated", stereo, 2, 100);
    EXPECT_EQ(clip->Samples(), 3);
    EXPECT_FLOAT_EQ(clip->Length(), 0.03f);
    // Values beyond 1 are clamped, so 2.0 and -3.0 end at the limits. The scale is 32767 on both
    // sides, so -1.0 gives -32767, and 0.25 * 32767 = 8191.75 rounds to 8192.
    EXPECT_EQ(clip->Data(), (std::vector<std::int16_t>{0, 32767, -32767, 32767, -32767, 8192}));
    // Ids belong to the clip object: the same name and samples still give a new one.
    EXPECT_NE(clip->Id(), AudioClip::Create("generated", stereo, 2, 100)->Id());

    // Reduces a call to the name of the parameter it rejects. An exception of another type passes
    // through and fails the test, and a call that throws nothing yields a text that shows up
    // plainly in the comparison.
    auto paramOf = [](auto&& make) {
        try {
            make();
        } catch (const engine::ArgumentOutOfRangeException& error) {
            return error.ParamName();
        }
        return std::string("nothing thrown");
    };
    // Six values would divide evenly by three, so it is the channel count itself that is refused.
    EXPECT_EQ(paramOf([&] { AudioClip::Create("x", stereo, 3, 100); }), "channels");
    EXPECT_EQ(paramOf([&] { AudioClip::Create("x", stereo, 2, 0); }), "frequency");
}

}  // namespace
