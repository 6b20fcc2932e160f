#pragma once

// Drawing tests on a small off-screen frame: one hidden window and GL context for the whole
// test program (making one costs more than a test), an engine per test with the renderer
// installed, and helpers to read back what ended up on screen.
//
// The context is the one MOTEL_GL asks for: CTest runs these tests once on desktop OpenGL 3.3 and
// once more with MOTEL_GL=es on OpenGL ES 3.0, the phones' drawing path. A machine without any
// GL skips them; one that has GL but not the OpenGL asked for fails them. Every frame must draw
// without a GL error and without an error from the drawer (a shader that does not compile).

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Layer2D.h"
#include "tests/support/EngineTest.h"

namespace test {

class GlSceneTest : public EngineTest {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    static void SetUpTestSuite() {
        // Always off screen, so the picture does not depend on a desktop being there.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        KeepDriversLoaded();
        engine::GlContextSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        if (!engine::GlApiFromEnvironment(settings.api, contextError)) {
            contextMissing = true;
            return;
        }
        // The phones promise OpenGL ES 3.0 and no more; Mesa offers 3.2 unless told otherwise, and
        // then a call from a later version would pass here and fail on a phone.
        if (settings.api == engine::GlApi::Es) setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
        context = engine::GlContext::Open(settings, contextError).release();
        if (context) std::printf("drawing on %s\n", context->Describe().c_str());
        if (!context && settings.api != engine::GlApi::Any) {
            // Some GL is there, only not the one asked for: that is a fault, not a bare machine.
            settings.api = engine::GlApi::Any;
            std::string ignored;
            contextMissing = engine::GlContext::Open(settings, ignored) != nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete context;
        context = nullptr;
    }

    void SetUp() override {
        if (contextMissing) FAIL() << "the OpenGL asked for cannot be had: " << contextError;
        if (!context) GTEST_SKIP() << "no off-screen GL context on this machine: " << contextError;
        EngineTest::SetUp();
        context->MakeCurrent();
        engine::Screen::SetSize(context->DrawableWidth(), context->DrawableHeight());
        if (!log) log = std::make_unique<engine::LogCapture>();
        renderer = &engine::GlRenderer::Add(*engine, *context);
    }
    void TearDown() override {
        if (log) {
            for (const engine::LogEntry& entry : log->Entries()) {
                EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.message;
            }
            log.reset();
        }
        EngineTest::TearDown();
        engine::ProcessState::ResetAll();
    }

    // An orthographic main camera at `position` looking at `target`.
    engine::Camera* MakeCamera(const engine::Vector3& position, const engine::Vector3& target,
                               float size = 3.0f) {
        auto* object = engine::GameObject::Create("Main Camera");
        object->SetTag(engine::Camera::kMainCameraTag);
        object->GetTransform()->SetPosition(position);
        object->GetTransform()->LookAt(target);
        auto* camera = object->AddComponent<engine::Camera>();
        camera->orthographicSize = size;
        return camera;
    }

    // A lit unlit-coloured shape; `lit` false keeps its colour exact on screen.
    engine::GameObject* MakeShape(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                  const engine::Color& color, const engine::Vector3& position,
                                  bool lit = false) {
        auto* object = engine::GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        object->AddComponent<engine::MeshFilter>(std::move(mesh));
        auto material = std::make_shared<engine::Material>(lit ? "Lit" : "Unlit", name);
        material->SetColor(color);
        object->AddComponent<engine::MeshRenderer>(material);
        return object;
    }

    // Runs frames (each drawn) and reads the last one back.
    void Draw(int frames = 1) {
        RunFrames(frames);
        pixels = context->ReadPixels(width, height);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "on " << context->Describe();
    }
    engine::Color32 At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    static bool Near(engine::Color32 a, engine::Color32 b, int tolerance = 6) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    // How many pixels inside [x0, x1) x [y0, y1) pass `test`.
    template <class F>
    int Count(int x0, int y0, int x1, int y1, F&& test) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) n += test(At(x, y)) ? 1 : 0;
        }
        return n;
    }
    static int Luma(engine::Color32 c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }
    void Save(const std::string& file) const;
    static void KeepDriversLoaded();

    engine::Color32 Background() const { return engine::ToColor32(renderer->look.clearColor); }

    static inline engine::GlContext* context = nullptr;
    static inline std::string contextError;
    static inline bool contextMissing = false;  // GL is there, but not the OpenGL asked for
    std::unique_ptr<engine::LogCapture> log;
    engine::GlRenderer* renderer = nullptr;
    std::vector<engine::Color32> pixels;
    int width = 0, height = 0;
};

}  // namespace test
