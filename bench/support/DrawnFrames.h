#pragma once

// Timing drawn frames off screen: each benchmark iteration is one frame on a manual clock,
// waited on until the software rasteriser has finished the picture, and "cpu ms" is the whole
// process's processor time a frame (the calling thread and the rasteriser's threads), which
// moves far less with the machine's load than the wall time does.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"

namespace bench {

inline double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// A 1280 x 720 context off screen, of the kind MOTEL_GL asks for (MOTEL_GL=es times the phones'
// drawing path); null, with the benchmark skipped and the reason given, when there is none.
inline std::unique_ptr<engine::GlContext> OpenOffscreenContext(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::GlContextSettings settings;
    settings.width = 1280;
    settings.height = 720;
    std::string error;
    if (!engine::GlApiFromEnvironment(settings.api, error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    auto context = engine::GlContext::Open(settings, error);
    if (!context) state.SkipWithError(("no off-screen GL context: " + error).c_str());
    return context;
}

// Runs the benchmark's frames and reports "cpu ms", and the drawer's counts of the last frame
// when a drawer is given.
inline void TimeDrawnFrames(benchmark::State& state, engine::Engine& engine, engine::ManualClock& clock,
                            const engine::GlRenderer* renderer = nullptr) {
    glFinish();
    const double cpuBefore = ProcessCpuMs();
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        engine.RunFrame();
        // The software rasteriser works behind the calls: wait for the picture itself.
        glFinish();
    }
    state.counters["cpu ms"] = (ProcessCpuMs() - cpuBefore) / double(state.iterations());
    if (!renderer) return;
    state.counters["draw calls"] = renderer->Stats().drawCalls;
    state.counters["instances"] = renderer->Stats().instances;
    state.counters["culled"] = renderer->Stats().culled;
}

}  // namespace bench
