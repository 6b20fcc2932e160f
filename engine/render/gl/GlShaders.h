#pragma once

// The drawer's shader sources, without their version line: GlContext::ShaderPrefix() goes in
// front, so the same text compiles as GLSL 3.30 core and as GLSL ES 3.00.

namespace engine::glsl {

// Meshes: per-vertex position, normal, uv, colour; per-instance model matrix and tint. The
// light is worked out here, per vertex: our models are flat-faced low-poly shapes, so it looks the
// same as per pixel, and the software rasteriser pays per pixel, not per vertex. Variants are
// built with TEXTURED, ALPHA_TEST and DISSOLVE, so that no pixel pays for what its look lacks.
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
uniform float uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
out vec4 vColor;
#ifdef TEXTURED
uniform vec4 uUvTransform;
out vec2 vUv;
#endif
#ifdef DISSOLVE
out vec3 vWorldPos;
#endif
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vec4 base = aColor * aTint;
    if (uLit > 0.5) {
        // The cofactors turn a normal as the inverse transpose does, up to a factor of the
        // determinant, which only its sign survives the normalize.
        vec3 a = aModel0.xyz, b = aModel1.xyz, c = aModel2.xyz;
        vec3 bc = cross(b, c);
        vec3 n = normalize(mat3(bc, cross(c, a), cross(a, b)) * aNormal) * sign(dot(a, bc));
        vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
        float wrap = clamp((dot(n, -uLightDir) + 0.3) / 1.3, 0.0, 1.0);
        base.rgb *= ambient + uLightColor * wrap;
    }
    vColor = base;
#ifdef TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
#ifdef DISSOLVE
    vWorldPos = world.xyz;
#endif
    gl_Position = uViewProj * world;
}
)";

// Lit colour x texture; alpha testing against _Cutoff. The dissolve eats the surface away by a
// 3D noise with a glowing rim.
inline constexpr const char* kMeshFragment = R"(
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uMainTex;
#endif
#ifdef ALPHA_TEST
uniform float _Cutoff;
#endif
#ifdef DISSOLVE
in vec3 vWorldPos;
uniform float _Dissolve;
uniform float _DissolveScale;
uniform vec4 _DissolveEdgeColor;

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
#endif
layout(location = 0) out vec4 oColor;

void main() {
    vec4 c = vColor;
#ifdef TEXTURED
    c *= texture(uMainTex, vUv);
#endif
#ifdef ALPHA_TEST
    if (c.a < _Cutoff) discard;
#endif
#ifdef DISSOLVE
    if (_Dissolve > 0.0) {
        float scale = _DissolveScale > 0.0 ? _DissolveScale : 6.0;
        float n = 0.65 * Noise(vWorldPos * scale) + 0.35 * Noise(vWorldPos * scale * 2.7);
        if (n < _Dissolve * 1.02) discard;
        if (n < _Dissolve + 0.05) c.rgb = mix(c.rgb, _DissolveEdgeColor.rgb, _DissolveEdgeColor.a);
    }
#endif
    oColor = c;
}
)";

// Textured, coloured triangles: sprites, particles, blob shadows, the 2D layer and the composite.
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

// Blob shadows: a soft disc worked out from the quad's uv (cheaper than reading a picture of one).
// Full strength out to 60% of the radius, then a smooth fall to nothing at the rim.
inline constexpr const char* kShadowFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 oColor;
void main() {
    float a = clamp((1.0 - length(vUv * 2.0 - 1.0)) * 2.5, 0.0, 1.0);
    oColor = vec4(vColor.rgb, vColor.a * a * a * (3.0 - 2.0 * a));
}
)";

// The scene's picture onto the screen, with dark lines where depth jumps (silhouettes) and,
// lighter, where the surface turns sharply (creases), both read from the opaque pass's depth
// alone. The picture's alpha says how much of the opaque surface still shows through what was
// drawn over it, so lines fade under glass, sparkles and balloons. A silhouette is looked for
// towards the right and above only, which draws its line on one side of every edge. A crease
// is a kink in the depth's slope across the pixel. Built with OUTLINES (else a plain copy) and, for
// perspective cameras, PERSPECTIVE.
inline constexpr const char* kCompositeFragment = R"(
uniform sampler2D uColor;
uniform vec2 uTexel;  // one texel of the targets in uv
#ifdef OUTLINES
uniform highp sampler2D uDepth;
uniform int uStep;
uniform vec4 uOutlineColor;
uniform vec2 uNearFar;
uniform float uPixelSize;

float ViewDepth(vec2 uv) {
    float d = texture(uDepth, uv).r;
    float n = uNearFar.x;
    float f = uNearFar.y;
#ifdef PERSPECTIVE
    return 2.0 * n * f / (f + n - (d * 2.0 - 1.0) * (f - n));
#else
    return n + d * (f - n);
#endif
}
#endif
layout(location = 0) out vec4 oColor;

void main() {
    // Nearest sampling at texel centres (the targets clamp at their edges): the software
    // rasteriser samples this way much faster than it fetches texels by index.
    vec2 uv = gl_FragCoord.xy * uTexel;
    vec4 color = texture(uColor, uv);
#ifdef OUTLINES
    vec2 reach = float(uStep) * uTexel;
    float d0 = ViewDepth(uv);
    float dr = ViewDepth(uv + vec2(reach.x, 0.0));
    float du = ViewDepth(uv + vec2(0.0, reach.y));
    float dl = ViewDepth(uv - vec2(reach.x, 0.0));
    float dd = ViewDepth(uv - vec2(0.0, reach.y));
    float threshold = max(0.08, 0.015 * min(d0, min(dr, du)));
    float silhouette = step(threshold, max(abs(dr - d0), abs(du - d0)));
    // Beside a silhouette's far side the second difference is the jump itself: no crease there.
    float beside = step(threshold, max(abs(dl - d0), abs(dd - d0)));
#ifdef PERSPECTIVE
    float pixel = uPixelSize * d0;
#else
    float pixel = uPixelSize;
#endif
    // The depth's slopes into and out of the pixel, per pixel of surface across the screen: a
    // crease is where the surface's profile turns by more than 60 degrees (cosine below 0.5).
    vec2 into = vec2(d0 - dl, d0 - dd) / (pixel * float(uStep));
    vec2 outof = vec2(dr - d0, du - d0) / (pixel * float(uStep));
    vec2 turn = 1.0 + into * outof;
    vec2 lengths = sqrt((1.0 + into * into) * (1.0 + outof * outof));
    float crease = max(step(turn.x, 0.5 * lengths.x), step(turn.y, 0.5 * lengths.y));
    float edge = max(silhouette, 0.45 * crease * (1.0 - beside));
    color.rgb = mix(color.rgb, uOutlineColor.rgb, uOutlineColor.a * edge * color.a);
#endif
    oColor = vec4(color.rgb, 1.0);
}
)";

}  // namespace engine::glsl
