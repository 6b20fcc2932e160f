#include "engine/platform/Desktop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/AdScreens.h"
#include "engine/platform/EventTranslator.h"
#include "engine/platform/FrameLimiter.h"
#include "engine/platform/PhoneSimulation.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Layer2D.h"
#include "engine/render/gl/Screenshot.h"

namespace engine {

namespace {

// A manual clock moves by this much a frame: the phone's 60 frames a second.
constexpr double kScreenshotStep = 1.0 / 60.0;

double SteadyNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// The frame buffer's size goes to the screen (and the safe area with it, for the phone).
void UpdateScreen(GlContext& context, EventTranslator& events, bool phone) {
    SDL_Window* window = static_cast<SDL_Window*>(context.NativeWindow());
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    const int dw = context.DrawableWidth();
    const int dh = context.DrawableHeight();
    events.SetSizes(ww, wh, dw, dh);
    if (Screen::Width() != dw || Screen::Height() != dh) Screen::SetSize(dw, dh);
    const float scale = ww > 0 ? float(dw) / float(ww) : 1.0f;
    if (phone) {
        Screen::SetSafeArea(PhoneSimulation::SafeArea(dw, dh));
        // A phone of this shape is about 440 dots per inch at 1080 pixels across.
        Screen::SetDpi(440.0f * float(dw) / 1080.0f);
    } else {
        float ddpi = 0.0f;
        Screen::SetDpi(SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f ? ddpi
                                                                                         : 96.0f * scale);
    }
}

// The fatal error's message, on screen in place of the game.
int AddFatalPanel(Layer2D& layer, std::string message) {
    return layer.AddPainter(std::numeric_limits<int>::max() - 1, [message](Layer2D& l) {
        const float w = float(Screen::Width());
        const float h = float(Screen::Height());
        l.FillRect({0, 0, w, h}, Color(0.12f, 0.1f, 0.1f, 0.92f));
        TextStyle title;
        title.size = std::max(18.0f, h * 0.04f);
        title.bold = true;
        TextStyle body = title;
        body.bold = false;
        body.size = title.size * 0.6f;
        body.color = Color(0.9f, 0.86f, 0.82f, 1.0f);
        l.DrawTextInRect("The game cannot go on", {0, h * 0.55f, w, h * 0.1f}, title, {0.5f, 0.5f});
        l.DrawTextInRect(message, {w * 0.05f, h * 0.3f, w * 0.9f, h * 0.22f}, body, {0.5f, 1.0f});
    });
}

}  // namespace

int RunDesktop(Engine& engine, const DesktopSettings& settings) {
    const bool screenshot = settings.screenshot.has_value();
    if (screenshot && !HasDisplay() && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Touches arrive as touches; SDL's made-up mouse events would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    GlContextSettings window;
    window.title = settings.phone ? "Motel (phone)" : "Motel";
    window.width = settings.phone ? PhoneSimulation::kLogicalWidth : settings.width;
    window.height = settings.phone ? PhoneSimulation::kLogicalHeight : settings.height;
    window.visible = !screenshot;
    window.resizable = !screenshot && !settings.phone;
    window.vsync = settings.vsync && !screenshot;
    std::string error;
    if (!GlApiFromEnvironment(window.api, error)) {
        std::fprintf(stderr, "motel: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<GlContext> context = GlContext::Open(window, error);
    if (!context) {
        std::fprintf(stderr, "motel: %s\n", error.c_str());
        return 1;
    }

    std::int64_t frames = 0;
    // A picture says what drew it: desktop OpenGL or the phones' OpenGL ES.
    if (screenshot) std::printf("motel: drawing on %s\n", context->Describe().c_str());

    EventTranslator events;
    UpdateScreen(*context, events, settings.phone);
    if (!screenshot) AudioSystem::SetDefaultOutput(AudioOutput::Device);

    auto* manual = dynamic_cast<ManualClock*>(&engine.GetClock());
    if (screenshot && !manual) {
        Log::Warning("platform", "the engine runs on the system clock: this screenshot may not repeat");
    }
    // Only the picture's own frame is drawn: the game runs on undrawn, as fast as headless, up
    // to the frame before it. What the game does never depends on what was drawn, so the
    // picture is the one every frame drawn would give; the drawer comes in for the last frame.
    if (screenshot && settings.drawOnlyTheShot && manual) {
        auto lastFrameNext = [&] {
            if (settings.frames) return frames + 1 >= *settings.frames;
            if (settings.seconds)
                return engine.RealtimeSinceStartup() + kScreenshotStep + 1e-9 >= *settings.seconds;
            return true;
        };
        while (!lastFrameNext() && !engine.QuitRequested() && !Application::FatalError()) {
            manual->Advance(kScreenshotStep);
            engine.RunFrame();
            ++frames;
        }
    }
    GlRenderer& renderer = GlRenderer::Add(engine, *context);
    Layer2D& layer = Layer2D::Get();
    // The ads first: the phone's cut-outs are drawn over them.
    const int adScreens = AdScreens::AddOverlay(layer);
    const int phoneOverlay = settings.phone ? PhoneSimulation::AddOverlay(layer) : 0;
    const bool capped = !screenshot && settings.frameCap > 0;
    FrameLimiter limiter(capped ? settings.frameCap : 0);
    int status = 0;
    int fatalPanel = 0;
    auto done = [&] {
        if (engine.QuitRequested()) return true;
        if (settings.frames) return frames >= *settings.frames;
        if (settings.seconds) return engine.RealtimeSinceStartup() + 1e-9 >= *settings.seconds;
        return screenshot && frames >= 1;
    };

    while (!done()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            const PlatformEventResult result = events.Translate(event);
            for (const PointerEvent& pointer : result.pointer) Input::Push(pointer);
            if (result.paused) engine.SetApplicationPaused(*result.paused);
            if (result.resized) UpdateScreen(*context, events, settings.phone);
            if (result.quit) engine.RequestQuit();
        }
        if (engine.QuitRequested()) break;

        if (const auto& fatal = Application::FatalError()) {
            if (screenshot || settings.frames || settings.seconds) {
                std::fprintf(stderr, "motel: the game cannot go on: %s\n", fatal->c_str());
                status = 1;
                // A picture asked for shows what the player would see: the message.
                if (screenshot) {
                    fatalPanel = AddFatalPanel(layer, *fatal);
                    renderer.DrawFrame();
                    if (Screenshot::Capture(*context, *settings.screenshot, error)) {
                        std::printf("motel: wrote %s\n", settings.screenshot->c_str());
                    } else {
                        std::fprintf(stderr, "motel: %s\n", error.c_str());
                    }
                }
                break;
            }
            // The game has stopped; its message stays up until the window is closed.
            if (!fatalPanel) fatalPanel = AddFatalPanel(layer, *fatal);
            renderer.DrawFrame();
        } else {
            if (manual) manual->Advance(kScreenshotStep);
            limiter.FrameStarted(SteadyNow());
            engine.RunFrame();
            ++frames;
        }
        if (screenshot && done()) break;
        context->SwapBuffers();
        if (const double sleep = limiter.SleepTime(SteadyNow()); sleep > 0.0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
        }
    }

    if (screenshot && status == 0) {
        if (Screenshot::Capture(*context, *settings.screenshot, error)) {
            std::printf("motel: wrote %s (%d x %d) after %lld frames\n", settings.screenshot->c_str(),
                        context->DrawableWidth(), context->DrawableHeight(), static_cast<long long>(frames));
        } else {
            std::fprintf(stderr, "motel: %s\n", error.c_str());
            status = 1;
        }
    }
    engine.Shutdown();
    layer.RemovePainter(adScreens);
    if (phoneOverlay) layer.RemovePainter(phoneOverlay);
    if (fatalPanel) layer.RemovePainter(fatalPanel);
    // The engine outlives the window: its drawer lets go of the GPU while the context lives.
    renderer.Detach();
    context.reset();
    return status;
}

}  // namespace engine
