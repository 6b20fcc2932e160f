// A drawn frame of the shipped stage at 1280 x 720 off screen, as the player sees it just after
// the start panel closes: the character in the lobby, the first room, the shelves, the motel's
// building and props, the HUD. bench/render's full-stage frame is a fixed, denser scene of its
// own; this one moves with what the stage scene puts in view. "cpu ms" is the whole process's
// processor time a frame (the calling thread and the software rasteriser's threads).

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/DrawnFrames.h"
#include "engine/core/Application.h"
#include "engine/core/Core.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/storage/Prefs.h"
#include "game/core/ObjectPoolManager.h"
#include "game/store/PermanentStore.h"
#include "scene/Scenes.h"

namespace {

namespace fs = std::filesystem;

void BM_ShippedStageFrame(benchmark::State& state) {
    auto context = bench::OpenOffscreenContext(state);
    if (!context) return;
    const fs::path data = fs::temp_directory_path() / ("motel-frame-bench-" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    engine::Application::SetAssetsPath(MOTEL_SOURCE_ASSETS_DIR);
    engine::Prefs::Open(data / "prefs.sqlite3");
    engine::Prefs::SetString(Store::PermanentStore::PrefsKey, R"({"schemeVersion":"0.2","stageIndex":)" +
                                                                  std::to_string(state.range(0)) + "}");
    {
        auto clock = std::make_shared<engine::ManualClock>();
        engine::Engine engine(engine::EngineSettings{clock});
        engine::Screen::SetSize(context->DrawableWidth(), context->DrawableHeight());
        engine::GlRenderer& renderer = engine::GlRenderer::Add(engine, *context);
        scene::RegisterScenes(engine);
        engine.LoadScene(scene::kStageScene);
        engine.RunFrame();
        if (engine::GameObject* panel = engine::GameObject::Find("GameStartPanel")) panel->SetActive(false);
        for (int i = 0; i < 30; ++i) {  // uploads, glyphs and the camera's settling out of the way
            clock->Advance(1.0 / 60.0);
            engine.RunFrame();
        }
        bench::TimeDrawnFrames(state, engine, *clock, &renderer);
        renderer.Detach();
    }
    engine::Screen::Reset();
    engine::Prefs::Close();
    ObjectPoolManager::_objPoolsList.clear();
    fs::remove_all(data);
}
BENCHMARK(BM_ShippedStageFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
