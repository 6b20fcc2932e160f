#pragma once

// The drawer's shader sources, without their version line: GlContext::ShaderPrefix() goes in
// front, so the same text compiles as GLSL 3.30 core and as GLSL ES 3.00.

namespace engine::glsl {

// Meshes: per-vertex position, normal, uv, colour; per-instance model matrix and tint.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProj;
uniform mat4 uView;
uniform vec4 uUvTransform;
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vViewNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
    vWorldPos = world.xyz;
    vNormal = n;
    vViewNormal = mat3(uView) * n;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor * aTint;
    gl_Position = uViewProj * world;
}
)";

// Flat colour (vertex colour x tint x texture) lit by one sun over a sky-to-ground ambient.
// Built a second time with DISSOLVE for materials that have "_Dissolve", which eats the surface
// away by a 3D noise with a glowing rim: the software rasteriser would pay for the noise on
// every pixel otherwise, even with the value at 0.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vViewNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform float uHasTexture;
uniform float uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform float _Dissolve;
uniform float _DissolveScale;
uniform vec4 _DissolveEdgeColor;
uniform float _Cutoff;
layout(location = 0) out vec4 oColor;
layout(location = 1) out vec4 oNormal;

float Hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float Noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x), mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x), mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y),
               f.z);
}

void main() {
    vec4 base = vColor;
    if (uHasTexture > 0.5) base *= texture(uMainTex, vUv);
    if (_Cutoff > 0.0 && base.a < _Cutoff) discard;
#ifdef DISSOLVE
    if (_Dissolve > 0.0) {
        float scale = _DissolveScale > 0.0 ? _DissolveScale : 6.0;
        float n = 0.65 * Noise(vWorldPos * scale) + 0.35 * Noise(vWorldPos * scale * 2.7);
        if (n < _Dissolve * 1.02) discard;
        if (n < _Dissolve + 0.05) base.rgb = mix(base.rgb, _DissolveEdgeColor.rgb, _DissolveEdgeColor.a);
    }
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 c = base.rgb;
    if (uLit > 0.5) {
        vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
        float wrap = clamp((dot(n, -uLightDir) + 0.3) / 1.3, 0.0, 1.0);
        c = base.rgb * (ambient + uLightColor * wrap);
    }
    oColor = vec4(c, base.a);
    oNormal = vec4(normalize(vViewNormal) * 0.5 + 0.5, 1.0);
}
)";

// Textured, coloured triangles: sprites, particles, blob shadows and the 2D layer.
inline constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColor;
void main() {
    oColor = texture(uTexture, vUv) * vColor;
    if (oColor.a <= 0.002) discard;
}
)";

// A triangle over the whole frame, from gl_VertexID alone.
inline constexpr const char* kFullscreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The scene's picture onto the screen, with dark lines where depth jumps (silhouettes) and,
// lighter, where the surface turns sharply (creases), read from the opaque pass's depth and
// normals. The picture's alpha says how much of the opaque surface still shows through what
// was drawn over it, so lines fade under glass, sparkles and balloons. Each pixel looks at its
// neighbours to the right and above only: a line one side of every edge, at a third of the
// reads of a full cross, which is what a software rasteriser can afford over a whole frame.
inline constexpr const char* kCompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uColor;
uniform float uOutlines;
uniform sampler2D uDepth;
uniform sampler2D uNormals;
uniform float uWidth;
uniform vec4 uOutlineColor;
uniform vec2 uNearFar;
uniform float uOrthographic;
layout(location = 0) out vec4 oColor;

float ViewDepth(float d) {
    float n = uNearFar.x;
    float f = uNearFar.y;
    if (uOrthographic > 0.5) return mix(n, f, d);
    float z = d * 2.0 - 1.0;
    return 2.0 * n * f / (f + n - z * (f - n));
}

void main() {
    ivec2 size = textureSize(uDepth, 0);
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec4 color = texelFetch(uColor, p, 0);
    oColor = vec4(color.rgb, 1.0);
    if (uOutlines < 0.5) return;
    int step = max(1, int(uWidth + 0.5));
    ivec2 right = min(p + ivec2(step, 0), size - 1);
    ivec2 up = min(p + ivec2(0, step), size - 1);
    float d0 = ViewDepth(texelFetch(uDepth, p, 0).r);
    float d1 = ViewDepth(texelFetch(uDepth, right, 0).r);
    float d2 = ViewDepth(texelFetch(uDepth, up, 0).r);
    float threshold = max(0.08, 0.015 * min(d0, min(d1, d2)));
    float edge = 0.0;
    if (abs(d1 - d0) > threshold || abs(d2 - d0) > threshold) {
        edge = 1.0;
    } else {
        vec4 n0 = texelFetch(uNormals, p, 0);
        vec4 n1 = texelFetch(uNormals, right, 0);
        vec4 n2 = texelFetch(uNormals, up, 0);
        vec3 a = n0.xyz * 2.0 - 1.0;
        if (n0.a > 0.5 && (dot(a, n1.xyz * 2.0 - 1.0) < 0.5 || dot(a, n2.xyz * 2.0 - 1.0) < 0.5)) edge = 0.45;
    }
    oColor.rgb = mix(color.rgb, uOutlineColor.rgb, uOutlineColor.a * edge * color.a);
}
)";

}  // namespace engine::glsl
