#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A decoded sound: 16-bit PCM, mono or stereo, interleaved. Clips are shared
// (std::shared_ptr) between the sources that play them and never change once made.
class AudioClip {
public:
    // A sound resource such as "Sounds/se/pop" (assets/Sounds/se/pop.wav). A missing resource
    // reads as none without a word; a file that is not a readable WAV is logged as a warning
    // naming the file and reads as none too.
    static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
    // A WAV file of any layout SDL reads (8/16/32-bit, float, ADPCM ...), converted to 16-bit;
    // more than two channels are mixed down to stereo. Errors as for Load.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string name = {});

    // Samples in memory, `channels` (1 or 2) interleaved; floats are clamped to [-1, 1].
    // Generated sounds and tests. Other channel counts or a frequency of 0 throw
    // ArgumentOutOfRangeException naming "channels" or "frequency".
    static std::shared_ptr<AudioClip> Create(std::string name, std::span<const float> samples, int channels,
                                             int frequency);
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<std::int16_t> samples,
                                             int channels, int frequency);

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    // Samples per second of one channel.
    int Frequency() const { return _frequency; }
    // Sample frames: samples per channel.
    int Samples() const { return static_cast<int>(_data.size() / static_cast<std::size_t>(_channels)); }
    // Seconds, at pitch 1.
    float Length() const { return static_cast<float>(Samples()) / static_cast<float>(_frequency); }
    double LengthSeconds() const { return static_cast<double>(Samples()) / _frequency; }

    const std::vector<std::int16_t>& Data() const { return _data; }
    // Unique for the life of the process: backends key their copies of the data on it.
    std::uint64_t Id() const { return _id; }

private:
    AudioClip(std::string name, std::vector<std::int16_t> data, int channels, int frequency);

    std::string _name;
    std::vector<std::int16_t> _data;
    int _channels;
    int _frequency;
    std::uint64_t _id;
};

}  // namespace engine
