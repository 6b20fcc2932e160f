/*
 * Builds the drawer's shader programs, uploads meshes and textures, and boils materials down to a
 * draw state. The mesh, texture and material caches work alike: an entry is found by the asset's
 * address, its stored version is compared with the asset's, and the work is done again only when
 * they differ. Mesh and texture entries also note the frame of use, which Evict compares with the
 * current one. Constructors, destructors and lookups call GL directly, so the context has to be
 * current for them; the material states need none.
 */
#include "engine/render/gl/GlCaches.h"

#include <algorithm>
#include <cstddef>
#include <functional>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlShaders.h"

namespace engine {

namespace {

// One interleaved vertex as it lies in the vertex buffer. The attribute pointers in MeshFor are
// taken from these fields by offsetof, so a changed type or count here must be matched there.
struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    Color32 color;
};

// A failure is logged but the shader is returned all the same; linking it then fails and is logged
// too. The caller deletes it.
GLuint Compile(GLenum type, const std::string& source, const char* what) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error("render", std::string("shader ") + what + " does not compile: " + log);
    }
    return shader;
}

// The prefix goes before both stages, so its defines hold in the vertex and the fragment source
// alike. The program is returned even when linking failed.
GLuint Link(const char* prefix, const char* vertex, const char* fragment, const char* what) {
    GLuint vs = Compile(GL_VERTEX_SHADER, std::string(prefix) + vertex, what);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, std::string(prefix) + fragment, what);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked by this and go when the program is deleted, so nobody has
    // to remember them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("render", std::string("shader ") + what + " does not link: " + log);
    }
    return program;
}

// Mixes one value into a running hash. The shifted seed takes part, so the same values in another
// order give another result.
void HashMix(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

}  // namespace

// --- programs ---
GlPrograms::GlPrograms(GlContext& context) : _context(context) {
    const char* prefix = _context.ShaderPrefix();
    quadProgram = Link(prefix, glsl::kQuadVertex, glsl::kQuadFragment, "quad");
    shadowProgram = Link(prefix, glsl::kQuadVertex, glsl::kShadowFragment, "shadow");
    // The three composites come from one fragment source and differ in their defines; the
    // perspective build carries OUTLINES as well.
    const std::string outlined = std::string(prefix) + "#define OUTLINES\n";
    compositePrograms[0] = Link(prefix, glsl::kQuadVertex, glsl::kCompositeFragment, "composite");
    compositePrograms[1] = Link(outlined.c_str(), glsl::kQuadVertex, glsl::kCompositeFragment, "outline");
    compositePrograms[2] = Link((outlined + "#define PERSPECTIVE\n").c_str(), glsl::kQuadVertex,
                                glsl::kCompositeFragment, "outline in perspective");
}

GlPrograms::~GlPrograms() {
    for (GLuint program : _meshPrograms) {
        // Mesh programs are built on demand, so a slot nobody asked for is still 0.
        if (program) glDeleteProgram(program);
    }
    for (GLuint program : compositePrograms) glDeleteProgram(program);
    glDeleteProgram(quadProgram);
    glDeleteProgram(shadowProgram);
}

// The variant is a set of three bits, 0 to 7, as MaterialState::Variant() packs them: 5 is 1 + 4,
// textured with dissolve. A broken build still has a nonzero name, so it is logged once and not
// compiled again at each draw.
GLuint GlPrograms::MeshProgram(int variant) {
    GLuint& program = _meshPrograms[variant];
    if (program) return program;
    std::string prefix = _context.ShaderPrefix();
    if (variant & 1) prefix += "#define TEXTURED\n";
    if (variant & 2) prefix += "#define ALPHA_TEST\n";
    if (variant & 4) prefix += "#define DISSOLVE\n";
    program = Link(prefix.c_str(), glsl::kMeshVertex, glsl::kMeshFragment, "mesh");
    return program;
}

// A name the program does not use gives -1, which is remembered too; GL ignores uniform calls with
// that location. Locations stay valid because the programs are not linked again.
GLint GlPrograms::Uniform(GLuint program, const std::string& name) {
    auto key = std::make_pair(program, name);
    auto found = _uniforms.find(key);
    if (found != _uniforms.end()) return found->second;
    const GLint location = glGetUniformLocation(program, name.c_str());
    _uniforms.emplace(std::move(key), location);
    return location;
}

// --- meshes ---
GlMeshCache::GlMeshCache() {
    // Made before any mesh arrives, since MeshFor binds it while setting up a vertex array.
    glGenBuffers(1, &_instanceBuffer);
}

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, gpu] : _meshes) FreeMesh(gpu);
    glDeleteBuffers(1, &_instanceBuffer);
}

// Leaves the names in `gpu` as they are, so the entry has to be dropped right after.
void GlMeshCache::FreeMesh(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
}

// The pointer is good until the entry is evicted; adding other meshes does not move it. A changed
// mesh keeps its GL names and gets new contents.
GpuMesh* GlMeshCache::MeshFor(const Mesh& mesh, std::int64_t frame) {
    GpuMesh& gpu = _meshes[&mesh];
    gpu.lastUsed = frame;
    // The vao test makes a new entry upload even if the mesh's version happens to equal the
    // entry's initial 0.
    if (gpu.vao && gpu.version == mesh.Version()) return &gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    gpu.version = mesh.Version();
    ++_uploads;
    const auto& positions = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& uv = mesh.Uv();
    const auto& colors = mesh.Colors32();
    std::vector<MeshVertex> vertices(positions.size());
    Vector3 low(0.0f), high(0.0f);
    // Starting from the first vertex keeps the origin out of the box: a mesh from x = 5 to 7 would
    // otherwise get 0 to 7. An empty mesh gets a point at the origin.
    if (!positions.empty()) low = high = positions[0];
    for (const Vector3& p : positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    gpu.bounds.SetMinMax(low, high);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        MeshVertex& v = vertices[i];
        // A missing array gets a default for all vertices: normal up, uv zero, colour white. An
        // array that is present is read at each position's index, so it must be as long as the
        // positions.
        const Vector3 n = normals.empty() ? Vec3::up : normals[i];
        const Vector2 t = uv.empty() ? Vector2(0.0f) : uv[i];
        v.position[0] = positions[i].x;
        v.position[1] = positions[i].y;
        v.position[2] = positions[i].z;
        v.normal[0] = n.x;
        v.normal[1] = n.y;
        v.normal[2] = n.z;
        v.uv[0] = t.x;
        v.uv[1] = t.y;
        v.color = colors.empty() ? Color32(255, 255, 255, 255) : colors[i];
    }
    // All sub-meshes share one index buffer, one after the other. Two of 6 and 12 indices give the
    // ranges (0, 6) and (6, 12), counted in indices and not in bytes. The values go in unchanged,
    // since the sub-meshes also share the vertices.
    std::vector<std::uint32_t> indices;
    gpu.ranges.clear();
    gpu.topologies.clear();
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& sub = mesh.GetIndices(s);
        gpu.ranges.emplace_back(static_cast<std::uint32_t>(indices.size()),
                                static_cast<std::uint32_t>(sub.size()));
        gpu.topologies.push_back(mesh.GetTopology(s));
        indices.insert(indices.end(), sub.begin(), sub.end());
    }
    // Bound first, because the vertex array records the index buffer and the attribute pointers
    // set after it.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // Attributes 4 to 8 step once per copy instead of once per vertex. Only that is settled here;
    // their pointers are not, so they must be set with this vertex array bound before an instanced
    // call.
    for (int i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribDivisor(4 + i, 1);
    }
    // Unbound so that a later index buffer binding does not end up in this mesh's vertex array.
    glBindVertexArray(0);
    return &gpu;
}

void GlMeshCache::Evict(std::int64_t frame) {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        // A mesh last used in frame 60 is still kept in frame 300 and goes in frame 301. Erasing
        // returns the next entry, which keeps the walk valid.
        if (frame - it->second.lastUsed > kEvictAfterFrames) {
            FreeMesh(it->second);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// --- textures ---
GlTextureCache::GlTextureCache() {
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    // A single white texel reads as 1.0 in all channels at any uv, so it can stand in wherever a
    // texture is lacking.
    const Color32 white(255, 255, 255, 255);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [texture, gpu] : _textures) glDeleteTextures(1, &gpu.id);
    glDeleteTextures(1, &_whiteTexture);
}

// An upload leaves the texture bound to the active unit, in place of whatever was there, so
// callers should fetch first and bind afterwards.
GLuint GlTextureCache::TextureFor(const Texture* texture, std::int64_t frame) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0 || !texture->HasPixels()) {
        auto& gpu = _textures[texture];
        if (texture && !texture->HasPixels() && gpu.id) return gpu.id;  // uploaded, pixels let go
        return _whiteTexture;
    }
    GpuTexture& gpu = _textures[texture];
    gpu.lastUsed = frame;
    if (gpu.id && gpu.version == texture->Version()) return gpu.id;
    if (!gpu.id) glGenTextures(1, &gpu.id);
    gpu.version = texture->Version();
    ++_uploads;
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    // This setting belongs to the context and may have been changed elsewhere; 1 means that rows
    // are read without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->Pixels().data());
    // Filter and wrap are applied together with an upload, so changing them on the texture shows
    // only once its Version() moves.
    const GLint filter = texture->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // GL's default minifying filter expects mipmaps and none are made here, so without this line
    // larger textures would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return gpu.id;
}

void GlTextureCache::Evict(std::int64_t frame) {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // The entry for the null texture is passed over; it holds no GL name to free.
        if (it->first && frame - it->second.lastUsed > kEvictAfterFrames) {
            glDeleteTextures(1, &it->second.id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

// --- materials ---
const MaterialState& MaterialStates::StateOf(const Material& material) {
    // A new state starts with the highest possible version, which no material is expected to have
    // reached, so the first request fills it in. The reference stays good until Clear().
    MaterialState& state = _states[&material];
    if (state.version == material.Version()) return state;
    state.version = material.Version();
    const std::string& shader = material.Shader();
    static const std::set<std::string> known = {
        "Lit", "Unlit", "Sprite", "Particle", "ParticleAdditive", "Dissolve", "Outline", "Transparent"};
    // The insert succeeds once per shader name, so many materials with the same unknown shader
    // give one warning.
    if (!known.count(shader) && _warnedShaders.insert(shader).second) {
        Log::Warning("render", "material '" + material.name + "' asks for shader '" + shader +
                                   "', which the drawer does not have; drawn as Lit");
    }
    // Lit by exclusion, so an unknown name comes out lit, as the warning says.
    state.lit =
        shader != "Unlit" && shader != "Sprite" && shader != "Particle" && shader != "ParticleAdditive";
    state.transparent = material.IsTransparent();
    state.additive = shader == "ParticleAdditive" || material.GetFloat("_Additive") >= 0.5f;
    // Having _Dissolve is enough, even at 0, while _Cutoff must also be above 0. Both choose the
    // shader build through Variant().
    state.dissolve = shader == "Dissolve" || material.HasFloat("_Dissolve");
    state.textured = material.MainTexture() != nullptr;
    state.alphaTest = material.HasFloat("_Cutoff") && material.GetFloat("_Cutoff") > 0.0f;
    // The hash covers what copies in one instanced call must have in common. Textures enter by
    // address, so two equal images in separate objects do not share a call.
    std::size_t h = std::hash<std::string>{}(shader);
    HashMix(h, reinterpret_cast<std::size_t>(material.MainTexture().get()));
    HashMix(h, std::hash<float>{}(material.MainTextureScale().x));
    HashMix(h, std::hash<float>{}(material.MainTextureScale().y));
    HashMix(h, std::hash<float>{}(material.MainTextureOffset().x));
    HashMix(h, std::hash<float>{}(material.MainTextureOffset().y));
    HashMix(h, static_cast<std::size_t>(material.RenderQueue()));
    for (const std::string& name : material.PropertyNames()) {
        // The main colour travels with each copy, so it must not keep two materials apart; the
        // main texture is already mixed in above.
        if (name == "_Color" || name == "_MainTex") continue;
        HashMix(h, std::hash<std::string>{}(name));
        // A float is spread over all four components. The property is also read as a colour and as
        // a texture, so a change in any of these forms changes the hash.
        const Vector4 v =
            material.HasFloat(name) ? Vector4(material.GetFloat(name)) : material.GetVector(name);
        const Color c = material.GetColor(name);
        for (float f : {v.x, v.y, v.z, v.w, c.r, c.g, c.b, c.a}) HashMix(h, std::hash<float>{}(f));
        HashMix(h, reinterpret_cast<std::size_t>(material.GetTexture(name).get()));
    }
    state.hash = h;
    return state;
}

}  // namespace engine
