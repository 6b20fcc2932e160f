#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

// Which OpenGL a context is made with.
enum class GlApi {
    Any,      // 3.3 core where the driver has it, else OpenGL ES 3.0
    Desktop,  // 3.3 core only
    Es,       // OpenGL ES 3.0 only, as on the phones
};

// The environment variable with which the desktop game and the drawing tests are told which
// OpenGL to draw with: "es" (the phones' OpenGL ES 3.0, on a desktop through EGL), "desktop"
// (3.3 core), unset or empty for either.
inline constexpr const char* kGlApiVariable = "MOTEL_GL";

// The API named by kGlApiVariable; false, with the reason in `error`, for a name it does not know.
bool GlApiFromEnvironment(GlApi& api, std::string& error);

struct GlContextSettings {
    std::string title = "Motel";
    int width = 64;  // logical window size (points on a high-density screen)
    int height = 64;
    bool visible = false;  // hidden windows serve tests, benchmarks and screenshots
    bool resizable = false;
    bool vsync = false;
    GlApi api = GlApi::Any;
};

// A window with an OpenGL context made current on it: 3.3 core where the driver has it, else
// OpenGL ES 3.0 (the phones). With SDL_VIDEODRIVER=offscreen the window is an EGL surface with
// no display at all, which is how tests and CI draw. Shaders are written once and get the
// prefix of the context's language from ShaderPrefix().
class GlContext {
public:
    // None, with the reason in `error`, when no window or context can be made.
    static std::unique_ptr<GlContext> Open(const GlContextSettings& settings, std::string& error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // The SDL_Window, for the platform layer's event handling.
    void* NativeWindow() const { return _window; }
    // "#version 330 core" or "#version 300 es" with default precisions, then a newline.
    const char* ShaderPrefix() const;
    // Whether this is an OpenGL ES context.
    bool IsEs() const { return _gles; }
    // The driver's own words for its version and renderer, e.g. "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe)".
    std::string Describe() const;
    // Pixels of the frame buffer (larger than the window's size on a high-density screen).
    int DrawableWidth() const;
    int DrawableHeight() const;

    void MakeCurrent();
    void SwapBuffers();
    // What the default frame buffer holds now, RGBA rows from the bottom (as engine::Texture).
    std::vector<Color32> ReadPixels(int& width, int& height) const;

private:
    GlContext() = default;

    void* _window = nullptr;
    void* _context = nullptr;
    bool _gles = false;
};

}  // namespace engine
