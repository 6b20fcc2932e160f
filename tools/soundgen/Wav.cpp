/*
 * Turns floating-point samples into 16-bit integers and stores them as a WAV file. WriteWav builds
 * the whole file in memory through the Put helpers, header first and samples after, then writes it
 * in one call.
 */
#include "tools/soundgen/Wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

namespace soundgen {
namespace {

// Shifting the bytes out low first gives little-endian output on any host: 0x1234 becomes 34 12.
void PutU16(std::vector<unsigned char>& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
    bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}
void PutU32(std::vector<unsigned char>& bytes, std::uint32_t value) {
    PutU16(bytes, value & 0xFFFF);
    PutU16(bytes, value >> 16);
}
// Copies exactly four characters without a terminator, so shorter names need padding, as in "fmt
// ".
void PutTag(std::vector<unsigned char>& bytes, const char* tag) {
    bytes.insert(bytes.end(), tag, tag + 4);
}

}  // namespace

std::vector<std::int16_t> Quantise(const std::vector<double>& samples) {
    std::vector<std::int16_t> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [](double sample) {
        const double clamped = std::clamp(sample, -1.0, 1.0);
        // Scaling by 32767 keeps both signs symmetric: -1.0 becomes -32767, and -32768 is never
        // produced.
        return static_cast<std::int16_t>(std::lround(clamped * 32767.0));
    });
    return out;
}

void WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<unsigned char> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes, hence 36.
    PutU32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutU32(bytes, 16);
    PutU16(bytes, 1);  // integer PCM
    PutU16(bytes, 1);  // mono
    PutU32(bytes, static_cast<std::uint32_t>(sampleRate));
    PutU32(bytes, static_cast<std::uint32_t>(sampleRate) * 2);  // bytes per second
    PutU16(bytes, 2);                                           // bytes per frame
    PutU16(bytes, 16);                                          // bits per sample
    PutTag(bytes, "data");
    PutU32(bytes, dataBytes);
    for (std::int16_t sample : samples) PutU16(bytes, static_cast<std::uint16_t>(sample));

    // An existing file is replaced, but the stream creates no directories, so the parent must
    // already exist.
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (!stream) throw std::runtime_error("cannot open " + file.string() + " for writing");
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!stream) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace soundgen
