#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine {

class Engine;

// How the desktop game runs.
struct DesktopSettings {
    // A portrait phone-shaped window with a notch and a home bar.
    bool phone = false;
    // Draw off screen and write the frame at `seconds` (or `frames`, else the first) as a PNG.
    std::optional<std::filesystem::path> screenshot;
    std::optional<double> seconds;       // stop after this much real time on the engine's clock
    std::optional<std::int64_t> frames;  // stop after this many frames
    // With a screenshot on a ManualClock: the frames before the picture's run undrawn (as fast
    // as headless); the picture is the same.
    bool drawOnlyTheShot = false;
    int frameCap = 60;  // frames a second at most; 0: no cap
    bool vsync = true;
    int width = 1280;  // window size in points (the phone has its own)
    int height = 720;
};

// The desktop game's main loop: opens the window and its OpenGL context, starts the sound card,
// installs the drawer, then pumps the window's events into the input and the pause notices,
// runs the engine's frames (Engine::RunFrame) and shows them, until the window is closed, the
// game quits, or the settings' time or frames are up; then Engine::Shutdown. The engine, its
// scenes and subsystems are the program's, made before the call.
//
// A screenshot runs hidden, uncapped and silent; on an engine with a ManualClock every frame is
// exactly 1/60 s, so the same seed gives the same picture. Without a display and without
// SDL_VIDEODRIVER, a screenshot draws through the "offscreen" driver. MOTEL_GL=es draws with
// OpenGL ES 3.0, as the phones do; MOTEL_GL=desktop with OpenGL 3.3 only (GlApiFromEnvironment).
//
// Returns the exit code: 0; 1 when no window can be opened (the reason on stderr), the picture
// cannot be written, or the game reported a fatal error.
int RunDesktop(Engine& engine, const DesktopSettings& settings);

}  // namespace engine
