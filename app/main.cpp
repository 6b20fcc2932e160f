// The motel game's program: reads the command line, sets up the engine and runs the stage.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Paths.h"
#include "app/autoplay/Autoplay.h"
#include "app/autoplay/AutoplayReport.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputReplayer.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Desktop.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AdMediationStandIn.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/InterfaceInput.h"
#include "engine/ui/draw/InterfaceDrawer.h"
#include "game/effects/EffectRandom.h"
#include "scene/Scenes.h"
#include "scene/Showcase.h"
#include "scene/StartPanelSkip.h"

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

void OnStopSignal(int) {
    g_stopRequested = 1;
}

// How long a headless run picked for want of a display lasts, when nobody said: the bot plays
// ten minutes of game time, long enough to clear the first stage.
constexpr double kFallbackHeadlessSeconds = 600.0;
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
            engine::InputReplayer replay = engine::InputReplayer::Load(options.replayFile);
            // A headless run has no screen of its own: it plays on the one the input was recorded
            // on, so that the interface is laid out as it was and every tap lands where it did.
            if (options.headless) engine::Screen::SetSize(replay.ScreenWidth(), replay.ScreenHeight());
            engine::InputSystem::Get().StartReplay(std::move(replay));
            std::printf("motel: replaying the input of %s\n", options.replayFile.c_str());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "motel: %s\n", error.what());
        return false;
    }
    return true;
}

// Writes the bot's report, with the run's speed, to --report's file. False (with the reason
// printed) when the file cannot be written.
bool WriteAutoplayReport(const app::Options& options, const app::Autoplay& bot, const app::RunRecord& run) {
    if (options.reportFile.empty()) return true;
    std::ofstream out(options.reportFile, std::ios::binary | std::ios::trunc);
    out << bot.Report().ToJson(&run);
    out.close();
    if (!out) {
        std::fprintf(stderr, "motel: --report: cannot write %s\n", options.reportFile.c_str());
        return false;
    }
    std::printf("autoplay: report written to %s\n", options.reportFile.c_str());
    return true;
}

// How often the simulated ads of --ads fill: most loads, not all, so the retries are seen too.
constexpr float kSimulatedFillRate = 0.8f;

// --ads: the desktop's ad service fills its ads and asks for consent (once a save). Its draws
// are its own, seeded from --seed, so a run with ads repeats too.
void InstallSimulatedAds(const app::Options& options) {
    if (!options.ads) return;
    engine::AdMediationStandIn::Settings ads;
    ads.fillRate = kSimulatedFillRate;
    ads.askConsent = true;
    ads.seed = options.seed.value_or(1);
    engine::AdMediation::Install(std::make_unique<engine::AdMediationStandIn>(ads));
}

// What every way of running does to a new engine before its first frame: input recording, the
// ad service, the interface's pointer and drawing, the bot, the scenes and the first one loaded.
// False (with the reason printed) when the command line asked for something that is not there.
bool PrepareEngine(engine::Engine& engine, const app::Options& options) {
    if (!StartInputRecording(options)) return false;
    InstallSimulatedAds(options);
    engine::ConnectInterfaceToInput(engine);
    engine::InterfaceDrawer::Get();
    if (options.autoplay) app::Autoplay::Add(engine, options.seed.value_or(1));
    // The looks draw from a generator of their own, seeded like the game's.
    EffectRandom::InitState(options.seed.value_or(1));
    scene::RegisterScenes(engine);
    scene::RegisterShowcase(engine);
    const std::string sceneName = options.scene.empty() ? std::string(scene::kStageScene) : options.scene;
    if (!engine.HasScene(sceneName)) {
        std::fprintf(stderr, "motel: --scene: there is no scene named '%s'\n", sceneName.c_str());
        return false;
    }
    // Made before the stage, it outlives the load and closes the panel in the stage's first frame.
    if (options.skipStart) scene::SkipFirstStartPanel();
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
    // A replay opens the window at the size it was recorded at (the phone has its own).
    if (const engine::InputReplayer* replay = engine::InputSystem::Get().Replay(); replay && !options.phone) {
        desktop.width = replay->ScreenWidth();
        desktop.height = replay->ScreenHeight();
    }
    if (!options.screenshotFile.empty()) desktop.screenshot = options.screenshotFile;
    desktop.seconds = options.seconds;
    desktop.frames = options.frames;
    desktop.drawOnlyTheShot = options.fastForward;
    const auto wallStart = std::chrono::steady_clock::now();
    int status = engine::RunDesktop(engine, desktop);
    if (const app::Autoplay* bot = app::Autoplay::Find()) {
        app::RunRecord run;
        run.frames = engine.FrameCount();
        run.simulatedSeconds = engine.RealtimeSinceStartup();
        run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        std::printf("%s", bot->Report().Summary(&run).c_str());
        if (!WriteAutoplayReport(options, *bot, run) && status == 0) status = 1;
    }
    engine::Prefs::Close();
    if (status == 0 && !options.screenshotFile.empty()) {
        std::printf("motel: wrote %s\n", options.screenshotFile.c_str());
    }
    return status;
}

// "autoplay: stage 1, money 340, 1:00 played", once a simulated minute (with the stage's VIP
// guests once any came: "..., money 340, 3 VIP guests came (2 served, 1 gave up), 2 tips
// collected, 1:00 played"), and a line when a stage is cleared.
class AutoplayProgress {
public:
    void Frame(const app::Autoplay& bot, double simulated) {
        const auto& stages = bot.Report().stages;
        for (; _clearsShown < stages.size(); ++_clearsShown) {
            const app::StageRecord& stage = stages[_clearsShown];
            if (!stage.clearSeconds) break;
            std::printf("autoplay: stage %d cleared in %s\n", stage.stageIndex + 1,
                        app::MinutesAndSeconds(*stage.clearSeconds).c_str());
            std::fflush(stdout);
        }
        if (simulated + 1e-9 < _nextLine) return;
        // The running stage's VIP guests, once any came.
        const std::string vip = stages.empty() ? std::string() : app::VipLine(stages.back());
        std::printf("autoplay: stage %d, money %d, %s%s played\n", bot.StageNumber(), bot.Money(),
                    vip.empty() ? "" : (vip + ", ").c_str(),
                    app::MinutesAndSeconds(simulated + 1e-9).c_str());
        std::fflush(stdout);
        _nextLine += 60.0;
    }

private:
    double _nextLine = 60.0;
    std::size_t _clearsShown = 0;
};

int RunHeadless(const app::Options& options) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::EngineSettings settings;
    settings.clock = clock;
    settings.seed = options.seed.value_or(1);
    engine::Engine engine(settings);
    if (!PrepareEngine(engine, options)) return 2;

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    const app::Autoplay* bot = app::Autoplay::Find();
    AutoplayProgress progress;
    const auto wallStart = std::chrono::steady_clock::now();
    std::int64_t frames = 0;
    double simulated = 0.0;
    double nextReport = 10.0;
    // --seconds is counted in whole frames: summing 1/60 s steps would drift by a frame over a
    // long run. -1: no limit.
    std::int64_t frameLimit = -1;
    if (options.frames) frameLimit = *options.frames;
    if (options.seconds) frameLimit = std::llround(*options.seconds / kHeadlessFrameStep);
    auto done = [&] {
        if (g_stopRequested || engine.QuitRequested()) return true;
        return frameLimit >= 0 && frames >= frameLimit;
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
        if (bot) {
            progress.Frame(*bot, simulated);
        } else if (simulated >= nextReport) {
            std::printf("motel: %.0f s of game time played\n", simulated);
            std::fflush(stdout);
            nextReport += 10.0;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    int status = 0;
    if (bot) {
        app::RunRecord run{frames, simulated, wall};
        std::printf("%s", bot->Report().Summary(&run).c_str());
        if (!WriteAutoplayReport(options, *bot, run)) status = 1;
    }
    engine.Shutdown();
    engine::Prefs::Close();
    std::printf("motel: ran %lld frames, %.2f s of game time, in %.2f s of wall time\n",
                static_cast<long long>(frames), simulated, wall);
    return status;
}

// The bot's save folders are "motel-autoplay-<pid>" in the temporary folder.
constexpr std::string_view kThrowawayPrefix = "motel-autoplay-";

// The process id a folder of the bot's is named after; none for any other name.
std::optional<pid_t> ThrowawayOwner(const std::string& name) {
    if (name.rfind(kThrowawayPrefix, 0) != 0) return std::nullopt;
    const char* digits = name.c_str() + kThrowawayPrefix.size();
    const char* end = name.c_str() + name.size();
    long long pid = 0;
    auto [last, error] = std::from_chars(digits, end, pid);
    if (error != std::errc() || last != end || digits == end || *digits == '0' || pid <= 0 ||
        pid > std::numeric_limits<pid_t>::max()) {
        return std::nullopt;
    }
    return static_cast<pid_t>(pid);
}

// A run that was killed leaves its folder behind: the folders of runs whose process is gone go
// now. Only this user's folders of the bot's own name, and never one whose process still lives
// (kill(pid, 0) fails with ESRCH only for a process that is not there).
void RemoveStaleThrowawayDirs(const std::filesystem::path& temp) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(temp, error), end; !error && it != end; it.increment(error)) {
        const std::optional<pid_t> owner = ThrowawayOwner(it->path().filename().string());
        if (!owner || *owner == ::getpid()) continue;
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
            continue;
        }
        if (::kill(*owner, 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        std::filesystem::remove_all(it->path(), ignored);
    }
}

// The bot plays on a save of its own unless told where the saves are: it neither reads the
// player's progress (so a run repeats) nor overwrites it. The folder goes when the run ends,
// and a killed run's folder at the next run's start.
class ThrowawayDataDir {
public:
    explicit ThrowawayDataDir(app::Options& options) {
        if (!options.autoplay || !options.dataDir.empty()) return;
        const std::filesystem::path temp = std::filesystem::temp_directory_path();
        RemoveStaleThrowawayDirs(temp);
        _path = temp / (std::string(kThrowawayPrefix) + std::to_string(static_cast<long long>(::getpid())));
        std::error_code error;
        std::filesystem::remove_all(_path, error);
        options.dataDir = _path;
    }
    ~ThrowawayDataDir() {
        if (_path.empty()) return;
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }

private:
    std::filesystem::path _path;
};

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
    const bool prefsTool = options.printPref || options.listPrefs;
    // Without a display the game runs headless, and since nobody can play it so, the bot does.
    bool fellBack = false;
    if (!prefsTool && options.screenshotFile.empty() && !options.headless && !app::HasDisplay()) {
        fellBack = true;
        options.headless = true;
        if (!options.autoplay && options.scene.empty()) options.autoplay = true;
        if (!options.frames && !options.seconds) options.seconds = kFallbackHeadlessSeconds;
    }
    const ThrowawayDataDir throwaway(options);
    engine::Application::SetPersistentDataPath(
        options.dataDir.empty() ? engine::Application::DefaultDataPath() : options.dataDir.string());

    if (prefsTool) return RunPrefsTool(options);

    // A picture is drawn off screen, display or not.
    if (!options.screenshotFile.empty()) {
        if (options.headless) {
            std::fprintf(stderr, "motel: --screenshot draws a picture, so it cannot run --headless\n");
            return 2;
        }
        return RunWindowed(options);
    }
    if (!options.headless) return RunWindowed(options);
    if (fellBack) {
        std::printf("motel: no display found (DISPLAY and WAYLAND_DISPLAY are unset): running headless.\n");
        if (options.autoplay) std::printf("motel: the bot plays (--autoplay); Ctrl+C stops it.\n");
    }

    char limit[64];
    if (options.frames) {
        std::snprintf(limit, sizeof limit, "%lld frames", static_cast<long long>(*options.frames));
    } else if (options.seconds) {
        std::snprintf(limit, sizeof limit, "%g s of game time", *options.seconds);
    } else {
        std::snprintf(limit, sizeof limit, "until stopped (Ctrl+C)");
    }
    std::printf("motel: headless%s, seed %u, assets %s, saves in %s, running %s\n",
                options.autoplay ? " autoplay" : "", options.seed.value_or(1), assets->c_str(),
                engine::Application::PersistentDataPath().c_str(), limit);
    std::fflush(stdout);
    return RunHeadless(options);
}
