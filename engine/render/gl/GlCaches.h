#pragma once

// The GPU copies the drawer keeps between frames: its shader programs, the meshes and textures
// it uploaded (again only when their Version() moves, let go when nobody drew them for a while)
// and how each material draws. Used by GlRenderer alone, with its context current.

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

namespace engine {

class GlContext;
class Material;
class Texture;

// GPU copies nobody drew for this many frames are let go (their asset may be gone).
constexpr int kEvictAfterFrames = 240;

// What one mesh copy adds to an instanced call: its model matrix and tint.
struct InstanceData {
    Matrix4x4 model;
    Color tint;
};

// The drawer's shader programs and their uniform locations.
class GlPrograms {
public:
    explicit GlPrograms(GlContext& context);
    ~GlPrograms();
    GlPrograms(const GlPrograms&) = delete;
    GlPrograms& operator=(const GlPrograms&) = delete;

    // The build of the mesh shader for a MaterialState::Variant(), made when first needed.
    GLuint MeshProgram(int variant);
    GLint Uniform(GLuint program, const std::string& name);

    GLuint quadProgram = 0, shadowProgram = 0;
    // The composite plain, outlined, outlined in perspective.
    GLuint compositePrograms[3] = {};

private:
    GlContext& _context;
    GLuint _meshPrograms[8] = {};
    std::map<std::pair<GLuint, std::string>, GLint> _uniforms;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;  // first index, count per sub-mesh
    std::vector<MeshTopology> topologies;
    Bounds bounds;  // around the uploaded vertices, for culling and shadows
    std::int64_t lastUsed = 0;
};

// Meshes on the GPU, each with a vertex array that also reads the per-copy buffer of instanced
// calls (InstanceBuffer(): matrix columns at attributes 4 to 7, tint at 8).
class GlMeshCache {
public:
    GlMeshCache();
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The mesh's GPU copy, uploaded if new or changed; `frame` marks it used.
    GpuMesh* MeshFor(const Mesh& mesh, std::int64_t frame);
    void Evict(std::int64_t frame);
    GLuint InstanceBuffer() const { return _instanceBuffer; }
    std::int64_t Uploads() const { return _uploads; }

private:
    static void FreeMesh(GpuMesh& gpu);

    std::unordered_map<const Mesh*, GpuMesh> _meshes;
    GLuint _instanceBuffer = 0;
    std::int64_t _uploads = 0;
};

// Textures on the GPU; a missing or empty texture is drawn plain white.
class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    GLuint TextureFor(const Texture* texture, std::int64_t frame);
    void Evict(std::int64_t frame);
    GLuint White() const { return _whiteTexture; }
    std::int64_t Uploads() const { return _uploads; }

private:
    struct GpuTexture {
        GLuint id = 0;
        std::uint64_t version = 0;
        std::int64_t lastUsed = 0;
    };
    std::unordered_map<const Texture*, GpuTexture> _textures;
    GLuint _whiteTexture = 0;
    std::int64_t _uploads = 0;
};

// How a material draws, apart from its main colour (which goes per instance): copies of a mesh
// with equal keys share one instanced call.
struct MaterialState {
    std::uint64_t version = ~std::uint64_t(0);
    bool lit = true;
    bool transparent = false;
    bool additive = false;
    bool dissolve = false;
    bool textured = false;
    bool alphaTest = false;
    std::size_t hash = 0;

    // Which build of the mesh shader draws it.
    int Variant() const { return (textured ? 1 : 0) | (alphaTest ? 2 : 0) | (dissolve ? 4 : 0); }
};

// The MaterialState of each material drawn, brought up to date when its Version() moves.
class MaterialStates {
public:
    const MaterialState& StateOf(const Material& material);
    void Clear() { _states.clear(); }

private:
    std::unordered_map<const Material*, MaterialState> _states;
    std::set<std::string> _warnedShaders;
};

}  // namespace engine
