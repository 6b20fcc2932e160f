/*
 * Opens an SDL window with an OpenGL context on it and owns both until destruction. Open starts
 * SDL's video system, sets the frame buffer's attributes, makes the window, and then has
 * TryContext ask for one or two kinds of context. The kind that worked is kept as a flag, which
 * ShaderPrefix later turns into the matching shader header. The other methods need the context
 * that Open left current, or MakeCurrent called first if another was made current since.
 */
#include "engine/render/gl/GlContext.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace engine {

namespace {

// SDL reads these attributes when the context is created, so a second try on the same window only
// has to set them again: 3.3 core for desktop, 3.0 for ES. On failure `context` is left null,
// which Open tests.
bool TryContext(SDL_Window* window, bool gles, SDL_GLContext& context) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    context = SDL_GL_CreateContext(window);
    return context != nullptr;
}

}  // namespace

// `api` is written only when the name is known, so on false the caller's value stands. An unset
// variable is turned into an empty string first, because a std::string must not be built from
// null.
bool GlApiFromEnvironment(GlApi& api, std::string& error) {
    const char* value = std::getenv(kGlApiVariable);
    const std::string name = value ? value : "";
    if (name.empty()) {
        api = GlApi::Any;
    } else if (name == "es") {
        api = GlApi::Es;
    } else if (name == "desktop") {
        api = GlApi::Desktop;
    } else {
        error = std::string(kGlApiVariable) + " is '" + name + "': it may be 'es', 'desktop' or empty";
        return false;
    }
    return true;
}

std::unique_ptr<GlContext> GlContext::Open(const GlContextSettings& settings, std::string& error) {
    // SDL counts these starts, so each one needs its own SDL_QuitSubSystem: the failure paths
    // below call it themselves, and after success the destructor does.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("the video system could not start: ") + SDL_GetError();
        return nullptr;
    }
    // SDL's GL attributes are global and outlast a window, so what an earlier Open asked for would
    // otherwise carry over into this one.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Asked for before the window exists: on X11 the window's kind of GL (GLX or EGL) is settled
    // when it is made.
    if (settings.api == GlApi::Es) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (!window) {
        error = std::string("no window could be opened: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = nullptr;
    bool gles = settings.api == GlApi::Es;
    if (!TryContext(window, gles, context)) {
        // Copied before the second try, which may replace SDL's error text; with Any, the message
        // then gives both reasons, desktop first.
        std::string reasons = SDL_GetError();
        if (settings.api == GlApi::Any) {
            gles = true;
            if (!TryContext(window, true, context)) reasons += std::string("; ") + SDL_GetError();
        }
        if (!context) {
            const char* wanted = settings.api == GlApi::Es ? "no OpenGL ES 3.0 context: "
                                 : settings.api == GlApi::Desktop
                                     ? "no OpenGL 3.3 context: "
                                     : "no OpenGL 3.3 or OpenGL ES 3.0 context: ";
            error = wanted + reasons;
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
    }
    SDL_GL_MakeCurrent(window, context);
    // Late swaps tear rather than stall when the driver has that; plain vsync otherwise.
    if (settings.vsync) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    // The constructor is private, which std::make_unique could not reach. From here the destructor
    // does the cleaning up.
    std::unique_ptr<GlContext> result(new GlContext());
    result->_window = window;
    result->_context = context;
    result->_gles = gles;
    return result;
}

// Taken down in the reverse order of Open: the context, then the window it draws on, then the
// video system under both.
GlContext::~GlContext() {
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

const char* GlContext::ShaderPrefix() const {
    // Must come first in the shader's source, since GLSL wants #version ahead of all other code.
    // ES fragment shaders have no default float precision, hence the extra lines there.
    return _gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump "
                   "sampler2D;\n"
                 : "#version 330 core\n";
}

std::string GlContext::Describe() const {
    const auto text = [](GLenum name) {
        // glGetString gives null on an error, and a std::string must not be built from that.
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string(value ? value : "?");
    };
    return text(GL_VERSION) + " (" + text(GL_RENDERER) + ")";
}

int GlContext::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(_window), &w, &h);
    return w;
}

int GlContext::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(_window), &w, &h);
    return h;
}

void GlContext::MakeCurrent() {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), static_cast<SDL_GLContext>(_context));
}

void GlContext::SwapBuffers() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window));
}

std::vector<Color32> GlContext::ReadPixels(int& width, int& height) const {
    // The size comes from the drawable, not the window, so the buffer fits what glReadPixels
    // writes on a high-density screen too. Read before SwapBuffers: after a swap the back buffer's
    // contents are undefined.
    width = DrawableWidth();
    height = DrawableHeight();
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Rows are packed without padding, as the vector of width times height pixels expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace engine
