// motel_soundgen OUTPUT_DIR [--describe]: synthesises every sound effect and the music of the game
// into OUTPUT_DIR/se and OUTPUT_DIR/bgm as 16-bit mono WAV files, and prints what each one measures.
// --describe adds each sound's envelope (a strip of levels) and its strongest partials, which is how
// we look at a sound we cannot listen to in a build.
// Everything is computed from fixed seeds: the same build writes the same bytes every time.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/soundgen/SoundBank.h"
#include "tools/soundgen/SoundStats.h"
#include "tools/soundgen/Wav.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: motel_soundgen OUTPUT_DIR [--describe]\n"
                 "  writes OUTPUT_DIR/se/*.wav and OUTPUT_DIR/bgm/field.wav\n");
    return 2;
}

// One character per window, from silence (' ', below -60 dB) to full scale ('@').
std::string Strip(const std::vector<double>& levels) {
    static constexpr char shades[] = " .:-=+*#%@";
    std::string strip;
    for (double db : levels) {
        const double x = std::clamp((db + 60.0) / 60.0, 0.0, 0.999);
        strip += shades[static_cast<int>(x * 10.0)];
    }
    return strip;
}

void Describe(const std::vector<std::int16_t>& samples, double sampleRate, bool music) {
    std::vector<double> scaled(samples.begin(), samples.end());
    for (double& s : scaled) s /= 32767.0;
    const double window = music ? 0.25 : 0.01;
    std::printf("    envelope, %g s a mark: |%s|\n", window,
                Strip(soundgen::Envelope(scaled, sampleRate, window)).c_str());
    std::printf("    partials:");
    for (const auto& peak : soundgen::StrongestPartials(scaled, sampleRate, 6))
        std::printf(" %.0f Hz (%.0f dB)", peak.hz, peak.db);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const bool describe = argc == 3 && std::string(argv[2]) == "--describe";
    if ((argc != 2 && !describe) || std::string(argv[1]).starts_with("-")) return Usage();
    const std::filesystem::path root = argv[1];
    try {
        std::printf("%-34s %7s %6s %7s %7s %7s %7s %7s %8s %8s\n", "file", "seconds", "Hz", "peak", "rms",
                    "loud", "head", "tail", "main Hz", "centre");
        for (const soundgen::SoundRecipe& recipe : soundgen::SoundBank()) {
            const soundgen::Signal signal = soundgen::RenderMastered(recipe);
            const auto samples = soundgen::Quantise(signal.Samples());
            const auto file = root / (recipe.name + ".wav");
            std::filesystem::create_directories(file.parent_path());
            const int rate = static_cast<int>(signal.SampleRate());
            soundgen::WriteWav(file, samples, rate);

            const soundgen::SoundStats s = soundgen::Measure(samples, signal.SampleRate());
            std::printf("%-34s %7.3f %6d %7.1f %7.1f %7.1f %7.1f %7.1f %8.0f %8.0f\n", file.string().c_str(),
                        s.seconds, rate, s.peakDb, s.rmsDb, s.loudnessDb, s.headDb, s.tailDb, s.dominantHz,
                        s.centroidHz);
            if (describe) Describe(samples, signal.SampleRate(), recipe.music);
            if (recipe.music) {
                const int jump = samples.back() - samples.front();
                std::printf("%-34s loop seam: last %d, first %d (step %d)\n", "", samples.back(),
                            samples.front(), jump);
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "motel_soundgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
