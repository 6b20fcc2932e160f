#pragma once

// Shared pieces of the audio tests: generated clips, an engine whose audio runs on a chosen
// output, and measurements of what the loopback output rendered.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "tests/support/EngineTest.h"

namespace test {

constexpr int kRate = 44100;

inline std::shared_ptr<engine::AudioClip> SineClip(float frequency, float seconds, float amplitude = 0.5f) {
    std::vector<float> samples(static_cast<std::size_t>(std::lround(seconds * kRate)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / kRate));
    }
    return engine::AudioClip::Create("sine", samples, 1, kRate);
}

// A steady level: what one-shots add up to is easy to read off.
inline std::shared_ptr<engine::AudioClip> LevelClip(float level, float seconds) {
    std::vector<float> samples(static_cast<std::size_t>(std::lround(seconds * kRate)), level);
    return engine::AudioClip::Create("level", samples, 1, kRate);
}

inline double Rms(const std::vector<float>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, samples.size());
    if (from >= to) return 0.0;
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Rising zero crossings per second.
inline double ZeroCrossingFrequency(const std::vector<float>& samples, int rate) {
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) ++crossings;
    }
    return crossings * static_cast<double>(rate) / static_cast<double>(samples.size());
}

class AudioEngineTest : public EngineTest {
protected:
    // Starts the audio on `output`; false (after a skip) when the loopback cannot run here.
    bool StartAudio(engine::AudioOutput output) {
        audio = &engine::AudioSystem::Add(engine::Engine::Current(), output);
        return audio->Output() == output;
    }

    engine::AudioSource* MakeSource(const std::string& name = "speaker") {
        return engine::GameObject::Create(name)->AddComponent<engine::AudioSource>();
    }

    // Runs frames and gives back what they rendered, one channel.
    std::vector<float> RenderFrames(int count) {
        audio->TakeRenderedSamples();
        RunFrames(count);
        return Channel0(audio->TakeRenderedSamples());
    }

    std::vector<float> Channel0(const std::vector<float>& interleaved) const {
        const int channels = std::max(1, audio->RenderChannels());
        std::vector<float> out;
        for (std::size_t i = 0; i < interleaved.size(); i += static_cast<std::size_t>(channels)) {
            out.push_back(interleaved[i]);
        }
        return out;
    }

    engine::AudioSystem* audio = nullptr;
};

// Audio on OpenAL's loopback device: what the sources play is rendered frame by frame.
class LoopbackTest : public AudioEngineTest {
protected:
    void SetUp() override {
        AudioEngineTest::SetUp();
        if (!StartAudio(engine::AudioOutput::Loopback)) {
            GTEST_SKIP() << "OpenAL's loopback device (ALC_SOFT_loopback) is missing on this machine";
        }
    }
};

}  // namespace test
