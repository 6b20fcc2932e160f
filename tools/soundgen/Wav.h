#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace soundgen {

// Rounds [-1, 1] samples to 16-bit; anything beyond is clamped (the mastering keeps the sounds
// well below that).
std::vector<std::int16_t> Quantise(const std::vector<double>& samples);

// Writes a canonical 16-bit PCM mono WAV file (RIFF, "fmt " and "data" chunks, little-endian).
// Throws std::runtime_error naming the file when it cannot be written.
void WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace soundgen
