/*
 * Makes 16-bit clips from samples in memory or from WAV files. Load turns a resource path into a
 * file for LoadWav, which lets SDL decode and convert it and then calls Create; the float Create
 * converts its samples and calls the 16-bit one. The layout is checked before the constructor
 * runs, since that divides by the channel count. Unreadable files give null and a warning, while a
 * bad layout throws.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/storage/Resources.h"

namespace engine {
namespace {

// Counting from 1 leaves 0 unused as an id; the atomic keeps ids distinct even when clips are made
// on several threads.
std::atomic<std::uint64_t> g_nextClipId{1};
// The variable exists so that the registration runs during static initialisation; its value is not
// read.
[[maybe_unused]] const bool kCounterRegistered =
    ProcessState::Register({"Audio clip id", ProcessState::Kind::Counter,
                            [] { return "next " + std::to_string(g_nextClipId.load()); }, nullptr});

void CheckLayout(int channels, int frequency) {
    if (channels != 1 && channels != 2) {
        throw ArgumentOutOfRangeException("channels",
                                          std::to_string(channels) + " (a clip is mono or stereo)");
    }
    if (frequency <= 0) throw ArgumentOutOfRangeException("frequency", std::to_string(frequency));
}

}  // namespace

// With 7 samples in stereo, 7 % 2 = 1 is taken off and 6 remain, three whole frames.
AudioClip::AudioClip(std::string name, std::vector<std::int16_t> data, int channels, int frequency)
    : _name(std::move(name)),
      _data(std::move(data)),
      _channels(channels),
      _frequency(frequency),
      _id(g_nextClipId++) {
    // A torn last frame (odd sample count in stereo) is dropped rather than read past.
    _data.resize(_data.size() - _data.size() % static_cast<std::size_t>(_channels));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<std::int16_t> samples,
                                             int channels, int frequency) {
    CheckLayout(channels, frequency);
    // The constructor is private, which rules out std::make_shared.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::span<const float> samples, int channels,
                                             int frequency) {
    // Checked here as well as in the other Create, so a bad layout throws before any sample is
    // converted.
    CheckLayout(channels, frequency);
    std::vector<std::int16_t> data(samples.size());
    std::transform(samples.begin(), samples.end(), data.begin(), [](float sample) {
        if (!(sample == sample)) return std::int16_t{0};  // NaN is silence
        const float clamped = std::clamp(sample, -1.0f, 1.0f);
        // Scaling by 32767 on both sides keeps the range symmetrical: -1 gives -32767, not -32768,
        // and 0.5 gives 16384 after rounding.
        return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
    });
    return Create(std::move(name), std::move(data), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
    const auto file = Resources::Resolve(resourcePath, {".wav"});
    if (!file) return nullptr;
    std::string name(resourcePath);
    // "Sounds/se/pop" is named "pop"; a path without a slash keeps its whole text.
    if (auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
    return LoadWav(*file, std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, std::string name) {
    if (name.empty()) name = file.stem().string();
    SDL_AudioSpec wavFormat;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &wavFormat, &buffer, &length)) {
        Log::Warning("audio",
                     file.string() + " is not a readable WAV file (" + SDL_GetError() + "); no sound");
        return nullptr;
    }
    // Mono stays mono, and anything above two channels becomes stereo. The frequency is passed
    // unchanged as source and target, so nothing is resampled.
    const int channels = std::min<int>(wavFormat.channels, 2);
    SDL_AudioCVT convert;
    // Negative means the conversion is impossible, 0 that the samples already fit, 1 that
    // SDL_ConvertAudio has to run.
    const int needed = SDL_BuildAudioCVT(&convert, wavFormat.format, wavFormat.channels, wavFormat.freq,
                                         AUDIO_S16SYS, static_cast<Uint8>(channels), wavFormat.freq);
    if (needed < 0) {
        Log::Warning("audio",
                     file.string() + ": cannot convert its samples (" + SDL_GetError() + "); no sound");
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place and may need len_mult times the source size on the way: 1000 bytes
    // with a multiplier of 4 need a buffer of 4000.
    std::vector<Uint8> bytes(static_cast<std::size_t>(length) *
                             static_cast<std::size_t>(std::max(1, convert.len_mult)));
    std::memcpy(bytes.data(), buffer, length);
    // The samples are copied by now, so the returns below have no SDL buffer left to free.
    SDL_FreeWAV(buffer);
    int converted = static_cast<int>(length);
    if (needed == 1) {
        convert.buf = bytes.data();
        convert.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&convert) != 0) {
            Log::Warning("audio",
                         file.string() + ": cannot convert its samples (" + SDL_GetError() + "); no sound");
            return nullptr;
        }
        // len_cvt is the converted size in bytes, which can be less than the buffer holds; the
        // rest must not become samples.
        converted = convert.len_cvt;
    }
    // The division turns bytes into samples and leaves out an odd last byte.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(converted) / sizeof(std::int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
    return Create(std::move(name), std::move(samples), channels, wavFormat.freq);
}

}  // namespace engine
