// The motel game's program: reads the command line, sets up the engine and runs the stage.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Paths.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Desktop.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/InterfaceInput.h"
#include "engine/ui/draw/InterfaceDrawer.h"
#include "scene/Scenes.h"
#include "scene/Showcase.h"

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

void OnStopSignal(int) {
    g_stopRequested = 1;
}

// How long a headless run picked for want of a display lasts, when nobody said.
constexpr double kFallbackHeadlessSeconds = 60.0;
// Headless frames advance the simulated clock by this much: the phone's 60 frames a second.
constexpr double kHeadlessFrameStep = 1.0 / 60.0;

// --print-pref and --list-prefs: look at the saves without starting the game or changing them.
int RunPrefsTool(const app::Options& options) {
    const std::filesystem::path file = engine::Prefs::DefaultFilePath();
    engine::Prefs::Open(file, engine::KeyValueAccess::ReadOnly);
    int status = 0;
    if (options.listPrefs) {
        for (const std::string& key : engine::Prefs::Keys()) std::printf("%s\n", key.c_str());
    } else {
        const std::string& key = *options.printPref;
        switch (engine::Prefs::TypeOf(key)) {
            case engine::KeyValueType::String:
                std::printf("%s\n", engine::Prefs::GetString(key).c_str());
                break;
            case engine::KeyValueType::Float:
                std::printf("%.9g\n", static_cast<double>(engine::Prefs::GetFloat(key)));
                break;
            case engine::KeyValueType::None:
                std::fprintf(stderr, "motel: nothing is stored under '%s' in %s\n", key.c_str(),
                             file.c_str());
                status = 2;
                break;
        }
    }
    engine::Prefs::Close();
    return status;
}

// Starts recording or replaying the player's input, as the command line asks. False (with the
// reason printed) when the file cannot be written or read.
bool StartInputRecording(const app::Options& options) {
    try {
        if (!options.recordFile.empty()) {
            engine::Input::StartRecording(options.recordFile);
            std::printf("motel: recording the input to %s\n", options.recordFile.c_str());
        } else if (!options.replayFile.empty()) {
            engine::Input::StartReplay(options.replayFile);
            std::printf("motel: replaying the input of %s\n", options.replayFile.c_str());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "motel: %s\n", error.what());
        return false;
    }
    return true;
}

// What every way of running does to a new engine before its first frame: input recording, the
// interface's pointer and drawing, the scenes and the first one loaded. False (with the reason
// printed) when the command line asked for something that is not there.
bool PrepareEngine(engine::Engine& engine, const app::Options& options) {
    if (!StartInputRecording(options)) return false;
    engine::ConnectInterfaceToInput(engine);
    engine::InstallInterfaceDrawer(engine);
    scene::RegisterScenes(engine);
    scene::RegisterShowcase(engine);
    const std::string sceneName = options.scene.empty() ? std::string(scene::kStageScene) : options.scene;
    if (!engine.HasScene(sceneName)) {
        std::fprintf(stderr, "motel: --scene: there is no scene named '%s'\n", sceneName.c_str());
        return false;
    }
    engine.LoadScene(sceneName);
    return true;
}

// The desktop game in its window; with --screenshot, one picture drawn off screen at a fixed
// 1/60 s per frame, so the same seed gives the same picture.
int RunWindowed(const app::Options& options) {
    engine::EngineSettings settings;
    if (!options.screenshotFile.empty()) settings.clock = std::make_shared<engine::ManualClock>();
    settings.seed = options.seed.value_or(1);
    engine::Engine engine(settings);
    if (!PrepareEngine(engine, options)) return 2;
    engine::DesktopSettings desktop;
    desktop.phone = options.phone;
    if (!options.screenshotFile.empty()) desktop.screenshot = options.screenshotFile;
    desktop.seconds = options.seconds;
    desktop.frames = options.frames;
    const int status = engine::RunDesktop(engine, desktop);
    engine::Prefs::Close();
    if (status == 0 && !options.screenshotFile.empty()) {
        std::printf("motel: wrote %s\n", options.screenshotFile.c_str());
    }
    return status;
}

int RunHeadless(const app::Options& options) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::EngineSettings settings;
    settings.clock = clock;
    settings.seed = options.seed.value_or(1);
    engine::Engine engine(settings);
    if (!PrepareEngine(engine, options)) return 2;

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    const auto wallStart = std::chrono::steady_clock::now();
    std::int64_t frames = 0;
    double simulated = 0.0;
    double nextReport = 10.0;
    auto done = [&] {
        if (g_stopRequested || engine.QuitRequested()) return true;
        if (options.frames) return frames >= *options.frames;
        if (options.seconds) return simulated + 1e-9 >= *options.seconds;
        return false;
    };
    while (!done()) {
        clock->Advance(kHeadlessFrameStep);
        engine.RunFrame();
        ++frames;
        if (const auto& fatal = engine::Application::FatalError()) {
            std::fprintf(stderr, "motel: the game cannot go on: %s\n", fatal->c_str());
            engine.Shutdown();
            engine::Prefs::Close();
            return 1;
        }
        simulated = engine.RealtimeSinceStartup();
        if (simulated >= nextReport) {
            std::printf("motel: %.0f s of game time played\n", simulated);
            std::fflush(stdout);
            nextReport += 10.0;
        }
    }
    engine.Shutdown();
    engine::Prefs::Close();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("motel: ran %lld frames, %.2f s of game time, in %.2f s of wall time\n",
                static_cast<long long>(frames), simulated, wall);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "motel: %s\n\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    app::Options options = parsed.options;
    if (options.help) {
        std::printf("%s", app::Usage().c_str());
        return 0;
    }

    auto assets = app::FindAssetsDir(options.assetsDir, app::ProgramDir(argv[0]));
    if (!assets) {
        if (!options.assetsDir.empty()) {
            std::fprintf(stderr, "motel: --assets: no such folder: %s\n", options.assetsDir.c_str());
        } else {
            std::fprintf(stderr,
                         "motel: the game's assets folder was not found next to the program; "
                         "name it with --assets DIR\n");
        }
        return 2;
    }
    engine::Application::SetAssetsPath(*assets);
    engine::Application::SetPersistentDataPath(
        options.dataDir.empty() ? engine::Application::DefaultDataPath() : options.dataDir);

    if (options.printPref || options.listPrefs) return RunPrefsTool(options);

    // A picture is drawn off screen, display or not.
    if (!options.screenshotFile.empty()) {
        if (options.headless) {
            std::fprintf(stderr, "motel: --screenshot draws a picture, so it cannot run --headless\n");
            return 2;
        }
        return RunWindowed(options);
    }
    if (!options.headless) {
        if (app::HasDisplay()) return RunWindowed(options);
        std::printf("motel: no display found (DISPLAY and WAYLAND_DISPLAY are unset): running headless.\n");
        options.headless = true;
        if (!options.frames && !options.seconds) options.seconds = kFallbackHeadlessSeconds;
    }

    char limit[64];
    if (options.frames) {
        std::snprintf(limit, sizeof limit, "%lld frames", static_cast<long long>(*options.frames));
    } else if (options.seconds) {
        std::snprintf(limit, sizeof limit, "%g s of game time", *options.seconds);
    } else {
        std::snprintf(limit, sizeof limit, "until stopped (Ctrl+C)");
    }
    std::printf("motel: headless, seed %u, assets %s, saves in %s, running %s\n", options.seed.value_or(1),
                assets->c_str(), engine::Application::PersistentDataPath().c_str(), limit);
    std::fflush(stdout);
    return RunHeadless(options);
}
