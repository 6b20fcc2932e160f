/*
 * Draws the engine's frame with OpenGL: the scene into an off-screen colour and depth target, then
 * that picture onto the default frame buffer with outlines, then the screen's 2D layer on top.
 * GlRenderer is a thin shell round Impl, which holds the GPU objects and the frame's scratch
 * lists. Impl::DrawFrame fixes the order: Collect fills the draw lists, and the passes sort, batch
 * and draw them. Quads of all kinds gather in one pair of vectors that DrawQuads uploads and
 * empties. GL state carries over from pass to pass, so each sets what it relies on or leans on
 * DrawFrame's order.
 */
#include "engine/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OutlineTiles.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/render/ShadowGroups.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/DirectionalLight.h"
#include "engine/render/gl/GlCaches.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/Layer2D.h"

namespace engine {

namespace {

// The largest of the scales a model matrix applies along its axes.
float LargestScale(const Matrix4x4& model) {
    // The first three columns are where the unit axes land, so their lengths are the scales: a
    // model stretched by 1, 2 and 3 gives 3.
    return std::max(glm::length(Vector3(model[0])),
                    std::max(glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))));
}

// DrawQuads describes this layout to GL by offset: position is attribute 0, uv 1 and colour 2. A
// change here has to be matched there.
struct QuadVertex {
    Vector3 position;
    Vector2 uv;
    Color32 color;
};

// A plane of the view's frustum, facing inwards.
struct Plane {
    // Of unit length, so that dot(normal, point) + distance is the distance from the plane in
    // world units, positive on the inner side.
    Vector3 normal;
    float distance;
};

// One submesh of one object, as Collect found it this frame. The pointers are borrowed, so the
// lists are good only for the frame they were filled in.
struct MeshDraw {
    const Mesh* mesh;
    int subMesh;
    // Collect puts defaultMaterial here for a submesh without one, and DrawMeshRuns dereferences
    // it untested, so other code that fills a draw has to do the same.
    const Material* material;  // none: the default look
    std::size_t stateHash;
    Matrix4x4 model;
    Color tint;
    // Distance ahead of the camera, growing away from it; opaque copies go nearest first,
    // transparent draws farthest first.
    float viewDepth;
    int queue;
    int sortingOrder;
    bool flat;  // a floor, a rug: drawn after what stands on it, which then hides its pixels
};

// `hardness` is the share of the radius that stays fully opaque and must be below 1, as the fade
// divides by what is left. With 0.35, alpha is 1 up to r = 0.35, about a half at r = 0.675, and 0
// from r = 1 out to the corners.
std::shared_ptr<Texture> MakeSoftDisc(const std::string& name, int size, float hardness) {
    auto texture = std::make_shared<Texture>(name, size, size);
    std::vector<Color32> pixels(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measured at the pixel's centre and mapped to -1..1: for size 64 the first column
            // lies at -0.984 and the last at 0.984, so the disc is symmetrical.
            const float dx = (x + 0.5f) / size * 2.0f - 1.0f;
            const float dy = (y + 0.5f) / size * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp((1.0f - r) / (1.0f - hardness), 0.0f, 1.0f);
            // Smoothstep: the slope is zero at both ends, so neither the solid core nor the rim
            // shows an edge.
            a = a * a * (3.0f - 2.0f * a);
            // White even where fully transparent, so filtering between texels brings no dark
            // fringe and the vertex colour alone gives the tint.
            pixels[static_cast<std::size_t>(y) * size + x] =
                Color32(255, 255, 255, std::uint8_t(std::lround(a * 255)));
        }
    }
    texture->SetPixels(std::move(pixels));
    return texture;
}

}  // namespace

// Everything that needs the GL context to live. It keeps a reference to the context, which must
// therefore outlive it and be current whenever this is made, used or destroyed.
struct GlRenderer::Impl {
    GlContext& context;
    RenderStats stats;
    // Goes up once per DrawFrame, and is passed to the mesh and texture caches with each lookup
    // and each eviction.
    std::int64_t frame = 0;

    // The programs, meshes, textures and material looks kept on the GPU between frames.
    GlPrograms programs;
    GlMeshCache meshes;
    GLuint quadVao = 0, quadVbo = 0, quadIbo = 0;
    GlTextureCache textures;
    MaterialStates materialStates;
    // BindMaterial and SetLook write uniforms to this program, which must be the one in use by
    // then; DrawMeshRuns sees to both.
    GLuint meshProgram = 0;  // the build of the mesh shader in use

    // The scene is drawn off screen, colour with depth, so that the composite pass can read
    // both when it puts the picture on screen with its outlines.
    GLuint sceneFbo = 0;
    GLuint colorTexture = 0, depthTexture = 0;
    // The size the targets were last made with. FreeTargets leaves it as it is, which is why
    // EnsureTargets also asks whether sceneFbo exists.
    int targetWidth = 0, targetHeight = 0;

    std::shared_ptr<Texture> particleTexture = MakeSoftDisc("particle", 64, 0.35f);
    Material defaultMaterial{"Lit", "Default"};

    // Frame scratch, kept to save allocations.
    std::vector<MeshDraw> opaque, transparent;
    // One box per object tree that casts a blob shadow, found by the tree's root.
    std::vector<std::pair<const Transform*, Bounds>> shadowTrees;
    // Holds places in shadowTrees rather than pointers, since the vector may move its boxes as it
    // grows.
    std::unordered_map<const Transform*, std::size_t> shadowTreeIndex;
    // InView reads these, so SetFrustum has to run before Collect and DrawShadows.
    Plane frustum[6];
    // Where the outline pass looks this frame: tiles of the frame around opaque things in view.
    OutlineTiles outlineTiles;
    // Kept in the same order as the draw list being drawn: instance i belongs to draw i, on which
    // the offsets in DrawMeshRuns rest.
    std::vector<InstanceData> instances;
    // Quads waiting for the next DrawQuads, which empties both vectors. A pass that adds quads
    // must draw them before another pass adds its own.
    std::vector<QuadVertex> quadVertices;
    std::vector<std::uint32_t> quadIndices;

    // The vertex array remembers the element buffer bound while it is bound itself, but not the
    // array buffer; DrawQuads therefore binds quadVbo again before it sets the attributes.
    // Unbinding at the end keeps later element buffer bindings out of this array.
    explicit Impl(GlContext& c) : context(c), programs(c) {
        glGenVertexArrays(1, &quadVao);
        glGenBuffers(1, &quadVbo);
        glGenBuffers(1, &quadIbo);
        glBindVertexArray(quadVao);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
        glBindVertexArray(0);
    }

    ~Impl() {
        FreeTargets();
        glDeleteBuffers(1, &quadVbo);
        glDeleteBuffers(1, &quadIbo);
        glDeleteVertexArrays(1, &quadVao);
    }

    // --- the caches, as the passes use them this frame ---
    GLint Uniform(GLuint program, const std::string& name) { return programs.Uniform(program, name); }
    GpuMesh* MeshFor(const Mesh& mesh) { return meshes.MeshFor(mesh, frame); }
    GLuint TextureFor(const Texture* texture) { return textures.TextureFor(texture, frame); }
    const MaterialState& StateOf(const Material& material) { return materialStates.StateOf(material); }

    // Called at the end of a frame, when no pass still holds a GpuMesh pointer or a MaterialState
    // reference from the caches. Material looks are dropped all at once and worked out again when
    // next asked for.
    void Evict() {
        meshes.Evict(frame);
        textures.Evict(frame);
        materialStates.Clear();
    }

    // --- render targets ---
    void FreeTargets() {
        // Deleting texture name 0 does nothing in GL, so this also works before the first targets
        // exist. The names are zeroed so that a second call, or DepthTexture, does not meet
        // deleted ones.
        if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
        GLuint tex[2] = {colorTexture, depthTexture};
        glDeleteTextures(2, tex);
        sceneFbo = colorTexture = depthTexture = 0;
    }

    static GLuint TargetTexture(GLint internalFormat, GLenum format, GLenum type, int w, int h) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        // Null data reserves the storage only; DrawFrame clears it before drawing.
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, type, nullptr);
        // There is one texel per screen pixel and there are no mipmaps. GL's default minifying
        // filter expects mipmaps and would leave the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // A lookup just past the frame's edge gets the edge texel again, not one from the opposite
        // side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return id;
    }

    void EnsureTargets(int w, int h) {
        // Targets are made again only when the size changes or none exist, so the usual frame
        // costs three comparisons.
        if (w == targetWidth && h == targetHeight && sceneFbo) return;
        FreeTargets();
        targetWidth = w;
        targetHeight = h;
        colorTexture = TargetTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h);
        // Float depth: the outline reads five texels of it per pixel, and a software rasteriser
        // reads plain floats much faster than packed 24-bit depth.
        depthTexture = TargetTexture(GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, w, h);
        glGenFramebuffers(1, &sceneFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
        // Only reported: drawing goes on, and GL then rejects the draws into this frame buffer.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("render", "the scene frame buffer is incomplete");
        }
    }

    // Material values into the mesh program: the look's switches, then every named float,
    // colour and vector property the shader declares.
    void BindMaterial(const Material& material, const MaterialState& state) {
        glUniform1f(Uniform(meshProgram, "uLit"), state.lit ? 1.0f : 0.0f);
        // An untextured look leaves unit 0 as it was, since its variant of the program is chosen
        // without a texture in mind.
        if (state.textured) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, TextureFor(material.MainTexture().get()));
        }
        const Vector2 scale = material.MainTextureScale();
        const Vector2 offset = material.MainTextureOffset();
        glUniform4f(Uniform(meshProgram, "uUvTransform"), scale.x, scale.y, offset.x, offset.y);
        // Properties this material does not have keep the shader's neutral value.
        for (const char* name : {"_Dissolve", "_DissolveScale", "_Cutoff"})
            glUniform1f(Uniform(meshProgram, name), 0.0f);
        glUniform4f(Uniform(meshProgram, "_DissolveEdgeColor"), 1.0f, 0.75f, 0.3f, 1.0f);
        // Runs after the neutral values so that the material's own win. Uniforms stay set in a
        // program between draws: a property that only some materials have needs a neutral value
        // above, or it would carry over from the material bound before.
        for (const std::string& name : material.PropertyNames()) {
            // These two travel another way: the colour as each instance's tint, so that copies in
            // different colours share a call, and the texture through unit 0.
            if (name == "_Color" || name == "_MainTex") continue;
            const GLint location = Uniform(meshProgram, name);
            // GL gives -1 for a uniform that the program lacks or that its compiler dropped.
            if (location < 0) continue;
            if (material.HasFloat(name)) {
                glUniform1f(location, material.GetFloat(name));
            } else if (material.HasColor(name)) {
                const Color c = material.GetColor(name);
                glUniform4f(location, c.r, c.g, c.b, c.a);
            } else if (material.HasVector(name)) {
                const Vector4 v = material.GetVector(name);
                glUniform4f(location, v.x, v.y, v.z, v.w);
            }
        }
    }

    void SetLook(const LookSettings& look) {
        // The way the light travels, not the way to the sun: straight down is (0, -1, 0).
        const Vector3 light = Normalized(look.lightDirection);
        glUniform3f(Uniform(meshProgram, "uLightDir"), light.x, light.y, light.z);
        glUniform3f(Uniform(meshProgram, "uLightColor"), look.lightColor.r, look.lightColor.g,
                    look.lightColor.b);
        glUniform3f(Uniform(meshProgram, "uSkyColor"), look.skyColor.r, look.skyColor.g, look.skyColor.b);
        glUniform3f(Uniform(meshProgram, "uGroundColor"), look.groundColor.r, look.groundColor.g,
                    look.groundColor.b);
        glUniform1i(Uniform(meshProgram, "uMainTex"), 0);
    }

    // --- the frame ---
    // The six planes of what the camera sees, from its view-projection (each row of clip space
    // against w); works for orthographic and perspective cameras alike.
    void SetFrustum(const Matrix4x4& viewProj) {
        // glm stores columns, so a row is picked out of all four of them.
        const auto row = [&](int r) {
            return Vector4(viewProj[0][r], viewProj[1][r], viewProj[2][r], viewProj[3][r]);
        };
        const Vector4 w = row(3);
        // A point is in view when -w <= x <= w in clip space, and likewise for y and z. Each half
        // of that is one plane: w + x >= 0 for the left side, w - x >= 0 for the right.
        const Vector4 planes[6] = {w + row(0), w - row(0), w + row(1), w - row(1), w + row(2), w - row(2)};
        for (int i = 0; i < 6; ++i) {
            // Scaled to a unit normal so that distances come out in world units. An orthographic
            // view 10 units to each side gives (0.1, 0, 0, 1) for its left plane, which becomes
            // the normal (1, 0, 0) with distance 10: inside is x >= -10.
            const float length = glm::length(Vector3(planes[i]));
            frustum[i] = {Vector3(planes[i]) / length, planes[i].w / length};
        }
    }

    bool InView(const Bounds& box) const {
        for (const Plane& plane : frustum) {
            // How far the box extends along the plane's normal from its centre. With the plane x
            // >= -10 and a half-width of 1, a centre at -10.5 is kept, and one at -11.5 is out.
            // The test errs towards drawing: a box off a corner of the view, but not wholly behind
            // any one plane, still passes.
            const float reach = glm::dot(glm::abs(plane.normal), box.extents);
            if (glm::dot(plane.normal, box.center) + plane.distance < -reach) return false;
        }
        return true;
    }

    // What the camera sees, sorted into opaque and transparent draws, and the boxes of the object
    // trees that cast shadows (whether or not they are in view: a shadow may reach into it).
    void Collect(const Camera& camera, const Matrix4x4& view, const LookSettings& look) {
        // Cleared rather than remade, which keeps the vectors' capacity from frame to frame.
        opaque.clear();
        transparent.clear();
        shadowTrees.clear();
        shadowTreeIndex.clear();
        stats.culled = 0;
        stats.lowDetail = 0;
        // Pixels a world unit spans on screen (at unit distance, in perspective), and the
        // threshold for low detail in this frame's pixels.
        const float height = float(std::max(Screen::Height(), 1));
        // On a screen 720 pixels high, an orthographic size of 5 gives 720 / 10 = 72 pixels per
        // unit; a perspective view of 60 degrees gives about 624 at distance 1. The lower bound on
        // the size prevents a division by zero.
        const float pixelsPerUnit = camera.orthographic
                                        ? height / (2.0f * std::max(camera.orthographicSize, 1e-6f))
                                        : height / (2.0f * std::tan(glm::radians(camera.fieldOfView) * 0.5f));
        // The threshold grows with screens taller than 720 pixels, doubling at 1440, so meshes
        // switch at the same share of the picture there; on smaller screens it stays as set.
        const float lowDetailPixels = look.lowDetailPixels * std::max(1.0f, height / 720.0f);
        for (Renderer* renderer : RenderScene::Get().Renderers()) {
            if (!renderer->IsDrawn()) continue;
            GameObject* object = renderer->GetGameObject();
            // The mask has one bit per layer: layer 3 is drawn when bit 8 is set.
            if (!(camera.cullingMask & (1u << object->Layer()))) continue;
            // Sprites are in the same list of renderers and have their own pass, DrawSprites.
            auto* meshRenderer = dynamic_cast<MeshRenderer*>(renderer);
            if (!meshRenderer) continue;
            const Mesh* mesh = meshRenderer->DrawnMesh();
            if (!mesh || mesh->VertexCount() == 0) continue;
            Transform* transform = object->GetTransform();
            const Matrix4x4 model = transform->LocalToWorldMatrix();
            // The box of what is uploaded, so a mesh whose own bounds were not brought up to date
            // after an edit is still culled by what it draws.
            const Bounds bounds = MeshFor(*mesh)->bounds.Transformed(model);
            // Must come before the culling test, which would skip the shadows of things just
            // outside the view.
            if (renderer->castShadows) AddShadowTree(ShadowTreeRoot(*transform), bounds);
            if (!InView(bounds)) {
                ++stats.culled;
                continue;
            }
            // Column 3 of the model matrix is the object's position. The view looks along -Z, so
            // the sign is turned to make depth grow away from the camera.
            const float depth = -(view * model[3]).z;
            // Materials are looked up by submesh number, so a low-detail mesh stands in only if it
            // has as many submeshes as the full one.
            if (const Mesh* low = mesh->LowDetail();
                low && low->VertexCount() > 0 && low->SubMeshCount() == mesh->SubMeshCount()) {
                // Held at the near plane or beyond, as an object's origin may lie at or behind the
                // camera while its box is still in view.
                const float distance = camera.orthographic ? 1.0f : std::max(depth, camera.nearClipPlane);
                // The size on screen of the mesh's detail: 0.1 units at scale 2 and 72 pixels per
                // unit make 14.4 pixels, and the low mesh is taken if that is under the threshold.
                const float pixels = mesh->DetailSize() * LargestScale(model) * pixelsPerUnit / distance;
                if (pixels < lowDetailPixels) {
                    mesh = low;
                    ++stats.lowDetail;
                }
            }
            bool opaqueParts = false;
            for (int s = 0; s < mesh->SubMeshCount(); ++s) {
                if (mesh->GetIndices(s).empty()) continue;
                const auto material = meshRenderer->MaterialForSubMesh(s);
                const Material& m = material ? *material : defaultMaterial;
                const MaterialState& state = StateOf(m);
                MeshDraw draw{mesh,
                              s,
                              &m,
                              state.hash,
                              model,
                              m.GetColor(),
                              depth,
                              m.RenderQueue(),
                              renderer->sortingOrder,
                              IsFlat(bounds)};
                (state.transparent ? transparent : opaque).push_back(draw);
                opaqueParts = opaqueParts || !state.transparent;
            }
            // Outlines are found from the depth texture, which only opaque draws write, so an
            // object with nothing but transparent parts marks no tiles.
            if (opaqueParts) outlineTiles.MarkArea(bounds);
        }
    }

    // --- where the outline can be ---
    void BeginOutlineAreas(const Camera& camera, const Matrix4x4& viewProj, const LookSettings& look, int w,
                           int h) {
        const Transform* eye = camera.GetTransform();
        OutlineTiles::View view;
        view.viewProj = viewProj;
        view.orthographic = camera.orthographic;
        view.orthographicSize = camera.orthographicSize;
        view.forward = eye->Forward();
        view.right = eye->Right();
        view.up = eye->Up();
        // The step must be the one Composite gives the shader, so that the marked tiles reach as
        // far as the shader looks. Begin has to come before Collect, which marks the areas.
        outlineTiles.Begin(view, OutlineStep(look.outlineWidth, h), !look.outlineAreasOnly || !look.outlines,
                           w, h);
    }

    // The object tree a thing's blob belongs to: its root's, or, under a root that only gathers
    // others (ShadowGroups), the child of that root it hangs under.
    static const Transform* ShadowTreeRoot(Transform& transform) {
        // Climbs until there is no parent, or until the parent is a topmost object with
        // ShadowGroups. For a grouping root over a guest with a head, the head and the guest both
        // give the guest; without the grouping, both give the root. ShadowGroups lower down the
        // tree has no effect.
        Transform* node = &transform;
        while (Transform* parent = node->Parent()) {
            if (!parent->Parent() && parent->GetGameObject()->GetComponent<ShadowGroups>()) return node;
            node = parent;
        }
        return node;
    }

    // One blob per object tree (a guest, a bed, a stack of crates), under the whole of it: a
    // head must not throw its own shadow in mid-air. Flat things (floors, rugs, marks) lie on
    // the ground and cast nothing.
    void AddShadowTree(const Transform* root, const Bounds& bounds) {
        const Vector3 size = bounds.Size();
        // Flat means under 0.02 units high, or under a twentieth of the longer side: a rug 2 units
        // wide and 0.05 high is dropped, since 0.05 < 0.1. Each part is judged alone, so a flat
        // part does not widen its tree's shadow.
        if (size.y < 0.02f || size.y < 0.05f * std::max(size.x, size.z)) return;
        // The place offered is that of the box about to be added. If the root is already known,
        // try_emplace leaves the stored place alone and the box there grows instead.
        const auto [found, added] = shadowTreeIndex.try_emplace(root, shadowTrees.size());
        if (added) {
            shadowTrees.emplace_back(root, bounds);
        } else {
            shadowTrees[found->second].second.Encapsulate(bounds);
        }
    }

    void DrawOpaque(const Matrix4x4& viewProj, const LookSettings& look) {
        // Copies of one mesh and one look next to each other, then one call per run.
        // Flat things last: the pixels of a floor under the things on it then fail the depth test
        // instead of being drawn twice.
        std::sort(opaque.begin(), opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
            // The material's queue outranks everything else, even the rule about flat things.
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.flat != b.flat) return b.flat;
            if (a.stateHash != b.stateHash) return a.stateHash < b.stateHash;
            // The order of the addresses means nothing; comparing them only brings equal meshes
            // together.
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
            // Among copies, nearest first, so that those behind fail the depth test before they
            // are shaded.
            return a.viewDepth < b.viewDepth;
        });
        // Filled only after the sort, since instances are found by their draw's place in the list.
        instances.clear();
        for (const MeshDraw& d : opaque) instances.push_back({d.model, d.tint});
        DrawMeshRuns(opaque, viewProj, look, true);
    }

    void UploadInstances() {
        glBindBuffer(GL_ARRAY_BUFFER, meshes.InstanceBuffer());
        // Null data gives the buffer fresh storage, so the driver need not wait for earlier draws
        // that still read the old one before the copy below.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                     nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                        instances.data());
    }

    void DrawMeshRuns(const std::vector<MeshDraw>& draws, const Matrix4x4& viewProj, const LookSettings& look,
                      bool merge) {
        if (draws.empty()) return;
        UploadInstances();
        // Neither program counts as bound on entry, because other passes change it in between; the
        // first run thus sets the program, the matrix and the look.
        meshProgram = 0;
        const Material* bound = nullptr;
        std::size_t i = 0;
        while (i < draws.size()) {
            std::size_t j = i + 1;
            if (merge) {
                // A run is a stretch of neighbours equal in mesh, submesh, look and queue: for A A
                // A B the first call draws 3 instances and the second 1. The first draw's material
                // serves the whole run, so whatever may differ within one hash has to travel in
                // InstanceData, as the tint does.
                while (j < draws.size() && draws[j].mesh == draws[i].mesh &&
                       draws[j].subMesh == draws[i].subMesh && draws[j].stateHash == draws[i].stateHash &&
                       draws[j].queue == draws[i].queue) {
                    ++j;
                }
            }
            const MeshDraw& first = draws[i];
            GpuMesh* gpu = MeshFor(*first.mesh);
            const MaterialState& state = StateOf(*first.material);
            const GLuint program = programs.MeshProgram(state.Variant());
            // Uniform values belong to a program, so a change of variant needs the matrix, the
            // look and the material set again, even when the material is the same as before.
            if (meshProgram != program) {
                meshProgram = program;
                glUseProgram(meshProgram);
                glUniformMatrix4fv(Uniform(meshProgram, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
                SetLook(look);
                bound = nullptr;
            }
            if (bound != first.material) {
                BindMaterial(*first.material, state);
                bound = first.material;
            }
            glBindVertexArray(gpu->vao);
            glBindBuffer(GL_ARRAY_BUFFER, meshes.InstanceBuffer());
            const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
            // Neither OpenGL 3.3 nor ES 3.0 can start a draw at a given instance, so the attribute
            // pointers are moved instead: a run starting at draw 3 reads from 3 *
            // sizeof(InstanceData).
            const std::size_t base = i * sizeof(InstanceData);
            // A matrix attribute takes up four slots, one per column: 4 to 7 here, with the tint
            // in 8. Only the pointers are set; enabling them and advancing them once per instance
            // is left to the mesh's vertex array.
            for (int c = 0; c < 4; ++c) {
                glVertexAttribPointer(
                    4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                    reinterpret_cast<void*>(base + sizeof(Vector4) * static_cast<std::size_t>(c)));
            }
            glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + offsetof(InstanceData, tint)));
            // The range counts in indices while GL wants a byte offset, hence the multiplication
            // by the index size below.
            const auto [firstIndex, count] = gpu->ranges[static_cast<std::size_t>(first.subMesh)];
            const GLenum mode =
                gpu->topologies[static_cast<std::size_t>(first.subMesh)] == MeshTopology::Lines
                    ? GL_LINES
                    : GL_TRIANGLES;
            glDrawElementsInstanced(
                mode, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                reinterpret_cast<void*>(static_cast<std::size_t>(firstIndex) * sizeof(std::uint32_t)),
                static_cast<GLsizei>(j - i));
            ++stats.drawCalls;
            stats.instances += static_cast<int>(j - i);
            i = j;
        }
        // Unbound so that a later element buffer binding does not end up in the last mesh's vertex
        // array.
        glBindVertexArray(0);
    }

    // Quads in quadVertices / quadIndices with one texture and one matrix (by default through
    // the textured quad shader).
    void DrawQuads(const Matrix4x4& matrix, GLuint texture, GLuint program = 0) {
        // Callers need not check for an empty batch; such a call costs nothing and is not counted.
        if (quadIndices.empty()) return;
        if (!program) program = programs.quadProgram;
        glUseProgram(program);
        glUniformMatrix4fv(Uniform(program, "uMatrix"), 1, GL_FALSE, &matrix[0][0]);
        glUniform1i(Uniform(program, "uTexture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindVertexArray(quadVao);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVertices.size() * sizeof(QuadVertex)),
                     quadVertices.data(), GL_STREAM_DRAW);
        // Bound after quadVao, because this binding is stored in whichever vertex array is
        // current.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(quadIndices.size() * sizeof(std::uint32_t)), quadIndices.data(),
                     GL_STREAM_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(QuadVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
        glEnableVertexAttribArray(2);
        // Normalised: the bytes 0 to 255 reach the shader as 0 to 1.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(QuadVertex, color)));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadIndices.size()), GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        ++stats.drawCalls;
        // The vectors are free for the next batch at once, as glBufferData has already copied
        // them.
        quadVertices.clear();
        quadIndices.clear();
    }

    // The corners must go round the quad in order, since it is split along the line from corner 0
    // to corner 2. A second quad starts at vertex 4 and gets the indices 4 5 6, 4 6 7.
    void AddQuad(const Vector3 corners[4], const Vector2 uv[4], Color32 color) {
        const auto base = static_cast<std::uint32_t>(quadVertices.size());
        for (int k = 0; k < 4; ++k) quadVertices.push_back({corners[k], uv[k], color});
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) quadIndices.push_back(base + i);
    }

    void DrawShadows(const Matrix4x4& viewProj, const LookSettings& look) {
        stats.shadows = 0;
        if (!look.blobShadows) return;
        const Color32 color = ToColor32(Color(0.0f, 0.0f, 0.0f, look.shadowStrength));
        // The lean below is taken per unit of height: light along (0.6, -0.8, 0) gives 0.6 / 0.8 *
        // 0.08 = 0.06, so a thing 2 units high has its blob moved by 0.12. Light that is nearly
        // level or comes from below gives no lean, which also keeps the division away from zero.
        const Vector3 light = Normalized(look.lightDirection);
        // Shadows lean a little away from the sun, never far: they say "this stands here".
        const Vector2 lean = light.y < -0.1f ? Vector2(light.x, light.z) / -light.y * 0.08f : Vector2(0.0f);
        for (const auto& [root, bounds] : shadowTrees) {
            const Vector3 size = bounds.Size();
            // Just above the lowest point of the tree, so that the blob does not lie in the same
            // plane as the floor.
            const float y = bounds.Min().y + 0.01f;
            // Extents are half sizes: a box 1 unit wide gives 0.5 * 1.2 + 0.2 = 0.8 to each side.
            // The fixed part keeps thin things from having almost no shadow.
            const float rx = bounds.extents.x * 1.2f + 0.2f;
            const float rz = bounds.extents.z * 1.2f + 0.2f;
            const Vector2 c(bounds.center.x + lean.x * size.y, bounds.center.z + lean.y * size.y);
            // Tests the blob itself, as shadowTrees also holds trees that are out of view.
            if (!InView(Bounds(Vector3(c.x, y, c.y), Vector3(2.0f * rx, 0.0f, 2.0f * rz)))) continue;
            const Vector3 corners[4] = {{c.x - rx, y, c.y - rz},
                                        {c.x + rx, y, c.y - rz},
                                        {c.x + rx, y, c.y + rz},
                                        {c.x - rx, y, c.y + rz}};
            const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            AddQuad(corners, uv, color);
            ++stats.shadows;
        }
        if (quadIndices.empty()) return;
        glEnable(GL_DEPTH_TEST);
        // Blobs are hidden by what stands in front of them but write no depth, so they give the
        // outline pass no edges and do not cut into one another.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        // Pulls the blob's depth towards the camera, which with the small lift keeps the floor
        // from flickering through it.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
        glEnable(GL_BLEND);
        // The colour is blended while the target's alpha stays as it was: a shadow darkens a
        // surface without covering it, so the outline there keeps its full strength.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        DrawQuads(viewProj, textures.White(), programs.shadowProgram);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // The scene's colour onto the default frame buffer, outlined.
    void Composite(const Camera* camera, const LookSettings& look, int w, int h) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        // Without a camera nothing was drawn, and there is no projection to read depth with.
        const bool outlined = look.outlines && camera;
        const GLuint plain = programs.compositePrograms[0];
        // Depth turns into distance differently in the two projections, so each has its own build
        // of the outline program; 0 means no outline, and the loop below skips it.
        const GLuint outline = outlined ? programs.compositePrograms[camera->orthographic ? 1 : 2] : 0;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, colorTexture);
        for (GLuint program : {plain, outline}) {
            if (!program) continue;
            glUseProgram(program);
            glUniform1i(Uniform(program, "uColor"), 0);
            glUniform2f(Uniform(program, "uTexel"), 1.0f / float(w), 1.0f / float(h));
        }
        if (outlined) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, depthTexture);
            glUniform1i(Uniform(outline, "uDepth"), 1);
            glUniform1i(Uniform(outline, "uStep"), OutlineStep(look.outlineWidth, h));
            glUniform4f(Uniform(outline, "uOutlineColor"), look.outlineColor.r, look.outlineColor.g,
                        look.outlineColor.b, look.outlineColor.a);
            glUniform2f(Uniform(outline, "uNearFar"), camera->nearClipPlane, camera->farClipPlane);
            // World units a pixel spans (at unit distance, in perspective).
            const float pixel = camera->orthographic
                                    ? 2.0f * camera->orthographicSize / float(h)
                                    : 2.0f * std::tan(glm::radians(camera->fieldOfView) * 0.5f) / float(h);
            // An orthographic size of 5 on 720 rows gives 10 / 720, about 0.014 units per pixel.
            glUniform1f(Uniform(outline, "uPixelSize"), pixel);
            glActiveTexture(GL_TEXTURE0);
        }
        // Positions are in pixels from the bottom left corner, the same as GL's own window
        // coordinates.
        const Matrix4x4 pixels = glm::ortho(0.0f, float(w), 0.0f, float(h), -1.0f, 1.0f);
        const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const Color32 white(255, 255, 255, 255);
        // Tiles in the last column and row may stick out of the frame and are cut off at its edge.
        // Each rectangle gets the same uv of 0 to 1, so uv does not tell where in the frame it
        // lies.
        const auto addRect = [&](float x0, float y0, float x1, float y1) {
            x1 = std::min(x1, float(w));
            y1 = std::min(y1, float(h));
            const Vector3 corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
            AddQuad(corners, uv, white);
        };
        if (!outlined || outlineTiles.Everywhere()) {
            stats.outlineShare = outlined ? 1.0f : 0.0f;
            addRect(0, 0, float(w), float(h));
            DrawQuads(pixels, colorTexture, outlined ? outline : plain);
        } else {
            // The plain tiles copied, then the marked ones looked at, in rectangles.
            const OutlineTiles::Split split = outlineTiles.Rectangles();
            // One draw call per program at most: pass 0 gathers the plain rectangles, pass 1 the
            // marked ones, and DrawQuads skips a pass that has none.
            for (int pass = 0; pass < 2; ++pass) {
                for (const OutlineTiles::Rect& run : pass ? split.marked : split.plain) {
                    addRect(float(run.x0 * OutlineTiles::kTile), float(run.y0 * OutlineTiles::kTile),
                            float(run.x1 * OutlineTiles::kTile), float(run.y1 * OutlineTiles::kTile));
                }
                DrawQuads(pixels, colorTexture, pass ? outline : plain);
            }
            stats.outlineShare =
                float(split.markedTiles) / float(std::max(1, outlineTiles.Columns() * outlineTiles.Rows()));
        }
        // Frees the scene's textures before the next frame draws into them, since sampling a
        // texture that is also the target is undefined in GL. Unit 0 comes last so that it stays
        // the active one.
        for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE0}) {
            glActiveTexture(unit);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
    }

    void DrawTransparent(const Matrix4x4& viewProj, const LookSettings& look) {
        if (transparent.empty()) return;
        // Blending depends on order, so within a queue and sorting order the farthest is drawn
        // first.
        std::sort(transparent.begin(), transparent.end(), [](const MeshDraw& a, const MeshDraw& b) {
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
            return a.viewDepth > b.viewDepth;
        });
        instances.clear();
        for (const MeshDraw& d : transparent) instances.push_back({d.model, d.tint});
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        // Colour blends as usual while alpha shrinks by what covers it: glass of alpha 0.25 over
        // an opaque surface leaves 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
        // Without merging, each draw is a call of its own and the sorted order holds.
        DrawMeshRuns(transparent, viewProj, look, false);
    }

    void DrawSprites(const Camera& camera, const Matrix4x4& viewProj, const Matrix4x4& view) {
        struct SpriteDraw {
            const SpriteRenderer* renderer;
            float depth;
        };
        std::vector<SpriteDraw> sprites;
        for (Renderer* renderer : RenderScene::Get().Renderers()) {
            auto* sprite = dynamic_cast<SpriteRenderer*>(renderer);
            if (!sprite || !sprite->IsDrawn() || !sprite->sprite) continue;
            if (!(camera.cullingMask & (1u << sprite->GetGameObject()->Layer()))) continue;
            const Matrix4x4 model = sprite->GetTransform()->LocalToWorldMatrix();
            sprites.push_back({sprite, -(view * model[3]).z});
        }
        // The sorting order decides first; depth, farthest first, only settles ties.
        std::sort(sprites.begin(), sprites.end(), [](const SpriteDraw& a, const SpriteDraw& b) {
            if (a.renderer->sortingOrder != b.renderer->sortingOrder)
                return a.renderer->sortingOrder < b.renderer->sortingOrder;
            return a.depth > b.depth;
        });
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
        for (const SpriteDraw& d : sprites) {
            const SpriteRenderer::Quad quad = d.renderer->LocalQuad();
            const Matrix4x4 model = d.renderer->GetTransform()->LocalToWorldMatrix();
            Vector3 corners[4];
            // Corners are moved to world space here, so every sprite can use the same
            // view-projection matrix.
            for (int k = 0; k < 4; ++k) corners[k] = Vector3(model * Vector4(quad.corners[k], 1.0f));
            Color tint = d.renderer->color;
            if (auto material = d.renderer->SharedMaterial()) tint = tint * material->GetColor();
            AddQuad(corners, quad.uv, ToColor32(tint));
            // One call per sprite, since neighbours in the sorted order may have different
            // textures.
            DrawQuads(viewProj, TextureFor(d.renderer->sprite->texture.get()));
        }
    }

    void DrawParticles(const Camera& camera, const Matrix4x4& viewProj) {
        stats.particles = 0;
        const Transform* cam = camera.GetTransform();
        // The camera's own axes span each quad, so particles face the view wherever they are.
        const Vector3 right = cam->Right();
        const Vector3 up = cam->Up();
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        for (ParticleSystem* system : RenderScene::Get().ParticleSystems()) {
            if (system->ParticleCount() == 0) continue;
            if (!(camera.cullingMask & (1u << system->GetGameObject()->Layer()))) continue;
            // A system without a material gets white, ordinary blending and the soft disc.
            const Material* material = system->material.get();
            const bool additive = material && StateOf(*material).additive;
            const Color tint = material ? material->GetColor() : Color::White();
            const Texture* texture =
                material && material->MainTexture() ? material->MainTexture().get() : particleTexture.get();
            const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const Particle& p : system->Particles()) {
                const Vector3 centre = system->WorldPosition(p);
                const float half = p.size * 0.5f;
                const float a = glm::radians(p.rotation);
                // Already scaled by half the size, so r and u run from the centre to the middle of
                // an edge. At 90 degrees c is 0 and s is half: r points up and u left, a quarter
                // turn.
                const float c = std::cos(a) * half, s = std::sin(a) * half;
                const Vector3 r = right * c + up * s;
                const Vector3 u = -right * s + up * c;
                const Vector3 corners[4] = {centre - r - u, centre + r - u, centre + r + u, centre - r + u};
                AddQuad(corners, uv, ToColor32(p.color * tint));
                ++stats.particles;
            }
            if (additive) {
                // Adds light to what is there instead of replacing a share of it, so the order
                // within the system does not matter.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
            }
            DrawQuads(viewProj, TextureFor(texture));
        }
    }

    // Batches of the 2D list in one space: screen batches with `matrix` (and scissors), world
    // batches with the camera's view-projection times their plane.
    void DrawLayer(const DrawList2D& list, bool world, const Matrix4x4& matrix, int height) {
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Over the scene, the alpha keeps what shows of the opaque surfaces for the outline.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, world ? GL_ZERO : GL_ONE,
                            GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Batch2D& batch : list.batches) {
            // A negative `world` marks a screen batch, any other value is a place in list.worlds.
            // Both calls walk the whole list and take their own kind.
            if ((batch.world >= 0) != world || batch.indexCount == 0) continue;
            // Each index becomes a vertex of its own, so the batch's indices simply count from 0:
            // a rectangle of six indices uploads six vertices. That leaves no offset into the full
            // vertex list to keep track of.
            for (std::uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i) {
                const Vertex2D& v = list.vertices[list.indices[i]];
                quadIndices.push_back(static_cast<std::uint32_t>(quadVertices.size()));
                quadVertices.push_back({Vector3(v.position, 0.0f), v.uv, v.color});
            }
            if (world) {
                if (batch.depthTest) {
                    glEnable(GL_DEPTH_TEST);
                } else {
                    glDisable(GL_DEPTH_TEST);
                }
                DrawQuads(matrix * list.worlds[static_cast<std::size_t>(batch.world)],
                          TextureFor(batch.texture.get()));
            } else {
                glDisable(GL_DEPTH_TEST);
                if (batch.clipped) {
                    glEnable(GL_SCISSOR_TEST);
                    // Rounded outwards so that partly covered pixels stay: x 10.4 with width 5.2
                    // ends at 15.6, which gives 10 to 16, 6 pixels wide. The sizes are held at 0
                    // or more because GL rejects negative ones.
                    const int x0 = static_cast<int>(std::floor(batch.clip.x));
                    const int y0 = static_cast<int>(std::floor(batch.clip.y));
                    const int x1 = static_cast<int>(std::ceil(batch.clip.x + batch.clip.width));
                    const int y1 = static_cast<int>(std::ceil(batch.clip.y + batch.clip.height));
                    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
                } else {
                    glDisable(GL_SCISSOR_TEST);
                }
                DrawQuads(matrix, TextureFor(batch.texture.get()));
            }
        }
        // The scissor would otherwise go on cutting whatever is drawn or cleared next.
        glDisable(GL_SCISSOR_TEST);
        (void)height;
    }

    void DrawFrame(LookSettings look) {
        // `look` is a copy, so what the sun overrides here lasts for this frame only and the
        // renderer's own settings return when there is no sun.
        if (const DirectionalLight* sun = DirectionalLight::Main()) {
            look.lightDirection = sun->GetTransform()->Forward();
            look.lightColor = Color(sun->color.r * sun->intensity, sun->color.g * sun->intensity,
                                    sun->color.b * sun->intensity, 1.0f);
            if (sun->ambient) {
                look.skyColor = sun->skyColor;
                look.groundColor = sun->groundColor;
            }
        }
        ++frame;
        stats.drawCalls = 0;
        stats.instances = 0;
        const int w = Screen::Width();
        const int h = Screen::Height();
        // A window with no area has nothing to draw, and targets of size 0 could not be completed.
        if (w <= 0 || h <= 0) return;
        EnsureTargets(w, h);
        // Recorded once for both uses: the world batches go into the scene before the composite,
        // the screen batches over it.
        const DrawList2D& list = Layer2D::Get().Record();

        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glViewport(0, 0, w, h);
        glDisable(GL_SCISSOR_TEST);
        // Clearing obeys the write masks and the scissor, so these have to be reset first or old
        // depth could survive.
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Alpha starts at 1, fully uncovered; the blended passes lower it where they cover the
        // scene.
        const float clear[4] = {look.clearColor.r, look.clearColor.g, look.clearColor.b, 1.0f};
        glClearBufferfv(GL_COLOR, 0, clear);
        glClearDepthf(1.0f);
        glClear(GL_DEPTH_BUFFER_BIT);

        if (Camera* camera = Camera::Main()) {
            const Matrix4x4 view = camera->ViewMatrix();
            const Matrix4x4 viewProj = camera->ProjectionMatrix() * view;
            // Our view matrix mirrors the world (it looks along -Z of a +Z-forward world), which
            // turns the meshes' outward windings clockwise on screen.
            glFrontFace(glm::determinant(Matrix4x4(glm::mat3(view))) < 0.0f ? GL_CW : GL_CCW);
            // The order of these three matters: Collect tests against the frustum and marks tiles
            // that BeginOutlineAreas has set up.
            SetFrustum(viewProj);
            BeginOutlineAreas(*camera, viewProj, look, w, h);
            Collect(*camera, view, look);

            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_TRUE);
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glDisable(GL_BLEND);
            DrawOpaque(viewProj, look);

            // After the opaque things, whose depth hides the blobs, and before the transparent
            // ones, which blend over them.
            DrawShadows(viewProj, look);
            // DrawShadows may have switched culling off, and DrawTransparent does not set it.
            glEnable(GL_CULL_FACE);
            DrawTransparent(viewProj, look);
            DrawSprites(*camera, viewProj, view);
            DrawParticles(*camera, viewProj);
            DrawLayer(list, true, viewProj, h);
        }

        // Runs without a camera too, so the clear colour still reaches the screen.
        Composite(Camera::Main(), look, w, h);
        glViewport(0, 0, w, h);
        // Drawn after the composite, so text and panels get no outlines and are not covered by
        // any.
        DrawLayer(list, false, glm::ortho(0.0f, float(w), 0.0f, float(h), -1.0f, 1.0f), h);

        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        stats.meshUploads = meshes.Uploads();
        stats.textureUploads = textures.Uploads();
        // At frames 60, 120 and so on, after the last use of the caches in this frame.
        if (frame % 60 == 0) Evict();
    }
};

GlRenderer::GlRenderer(GlContext& context) : _impl(std::make_unique<Impl>(context)) {}

// _impl is destroyed after this body, and its GL deletions act on whichever context is current,
// hence the switch first.
GlRenderer::~GlRenderer() {
    if (_impl) _impl->context.MakeCurrent();
}

// For letting go of the GPU objects while the context still exists. Afterwards drawing does
// nothing, and Stats and DepthTexture give empty answers; a second call returns at once.
void GlRenderer::Detach() {
    if (!_impl) return;
    _impl->context.MakeCurrent();
    _impl.reset();
}

bool GlRenderer::Detached() const {
    return !_impl;
}

GlRenderer& GlRenderer::Add(Engine& engine, GlContext& context) {
    // An engine has one renderer: if it is already there it is returned as it is, and `context` is
    // not used.
    if (GlRenderer* existing = engine.FindSubsystem<GlRenderer>()) return *existing;
    return engine.AddSubsystem(std::make_unique<GlRenderer>(context));
}

GlRenderer& GlRenderer::Get() {
    if (GlRenderer* renderer = Find()) return *renderer;
    Misuse("the renderer is added by the set-up code (GlRenderer::Add) before it is used");
}

// Gives null both when there is no current engine and when it has no renderer; Get treats the two
// alike as misuse.
GlRenderer* GlRenderer::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindSubsystem<GlRenderer>() : nullptr;
}

void GlRenderer::Render() {
    DrawFrame();
}

void GlRenderer::DrawFrame() {
    if (_impl) _impl->DrawFrame(look);
}

const RenderStats& GlRenderer::Stats() const {
    // Static, so that the reference returned after Detach stays valid.
    static const RenderStats none;
    return _impl ? _impl->stats : none;
}

// 0 before the first targets are made and after Detach. The name can change when the screen's size
// does, so ask again each frame instead of keeping it.
unsigned GlRenderer::DepthTexture() const {
    return _impl ? _impl->depthTexture : 0;
}

}  // namespace engine
