#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/render/Color.h"

namespace engine {

class Engine;
class GlContext;

// What the last frames cost and did, for tests, benchmarks and the debug overlay.
struct RenderStats {
    int drawCalls = 0;                // this frame
    int instances = 0;                // mesh copies drawn this frame
    int culled = 0;                   // mesh copies left out this frame: outside the camera's view
    int lowDetail = 0;                // mesh copies drawn with their mesh's low-detail stand-in
    float outlineShare = 0.0f;        // share of the frame the outline pass looked at this frame
    int shadows = 0;                  // blob shadows drawn this frame
    int particles = 0;                // particles drawn this frame
    std::int64_t meshUploads = 0;     // since the start
    std::int64_t textureUploads = 0;  // since the start
};

// The look of the world: one sun, a sky-to-ground ambient, soft blob shadows and outlines.
struct LookSettings {
    Color clearColor{0.93f, 0.87f, 0.78f, 1.0f};
    // Tuned so that a face turned to the sky shows about its authored colour and the sides
    // fall off softly. The way the sunlight travels: from the upper left behind the camera.
    Vector3 lightDirection{-0.45f, -1.0f, 0.35f};
    Color lightColor{0.52f, 0.49f, 0.45f, 1.0f};
    Color skyColor{0.56f, 0.56f, 0.60f, 1.0f};
    Color groundColor{0.40f, 0.36f, 0.34f, 1.0f};
    bool outlines = true;
    Color outlineColor{0.18f, 0.13f, 0.12f, 1.0f};
    // In pixels at 720 lines; wider on taller frames so it reads the same.
    float outlineWidth = 2.0f;
    // The outline is looked for only where one can be: around the opaque things in view (a thin
    // one, such as a floor or a rug, along its edges alone); elsewhere the picture is copied as it
    // is. Off: the outline pass looks at every pixel (the same picture, more work).
    bool outlineAreasOnly = true;
    bool blobShadows = true;
    float shadowStrength = 0.4f;
    // A mesh with a low-detail stand-in (Mesh::LowDetail) is drawn with it where its finest
    // detail spans fewer pixels than this (at 720 lines; 0 draws every mesh in full).
    float lowDetailPixels = 4.0f;
};

// The forward drawer of the running engine's RenderScene through OpenGL 3.3 / GLES 3.0: the
// main camera's view of every mesh, sprite and particle, then the 2D layer on top. Its turn is
// Render(), the last of the frame. Opaque copies of one mesh with one look are drawn in one
// instanced call; copies outside the camera's view are left out; the depth of the opaque pass
// feeds the outline. Meshes
// and textures go to the GPU once, and again only when their Version() moves.
//
// Needs its context current whenever it draws; made and destroyed with the context current.
class GlRenderer final : public Subsystem {
public:
    static constexpr SubsystemSlot kSlot = SubsystemSlot::GlRenderer;

    explicit GlRenderer(GlContext& context);
    ~GlRenderer() override;

    // The set-up code adds the renderer, on its context; a second call gives the one there.
    static GlRenderer& Add(Engine& engine, GlContext& context);
    // The running engine's renderer; asking before it was added is a programming error.
    static GlRenderer& Get();
    // The running engine's renderer, or null.
    static GlRenderer* Find();

    LookSettings look;

    void Render() override;
    // Draws the frame into the context's default frame buffer (what Render does).
    void DrawFrame();

    // Lets go of every GPU object while the context is still current; from then on the
    // renderer draws nothing. The window calls this before it closes its context, since the
    // engine (which owns the renderer) may outlive it.
    void Detach();
    bool Detached() const;

    const RenderStats& Stats() const;
    // The GL texture of the frame's depth from the opaque pass of the last frame drawn (what the
    // outlines are found from).
    unsigned DepthTexture() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
