#pragma once
// Shader sources. Written in the common subset of GLSL 3.30 core and GLSL ES 3.00 (explicit attribute and output
// locations, no texture2D, precision statements), so a phone port only swaps the version line.

namespace engine::GlShaders {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kVersionHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
#else
inline constexpr const char* kVersionHeader = "#version 330 core\nprecision highp float;\nprecision highp int;\n";
#endif

// Lit meshes, drawn instanced: per-instance model and normal matrices; one directional light with its shadow map
// (or blob shadows from up to 16 casters), hemisphere ambient, an optional highlight and rim light, faceted
// normals from the screen-space slope of the surface, animated water, linear distance fog.
//
// Each program is built for one set of the kLitDefines below, so a pixel only pays for what its material and the
// frame use: a software rasteriser runs both sides of every branch, even one on a uniform.
inline constexpr const char* kLitDefines[] = {"LIT", "SHADOW_MAP", "SOFT_SHADOWS", "BLOBS", "FOG",
                                              "FACETED", "WAVES", "SPECULAR", "RIM"};

inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec3 a_normalMatrix0;
layout(location = 9) in vec3 a_normalMatrix1;
layout(location = 10) in vec3 a_normalMatrix2;
uniform mat4 u_viewProjection;
uniform mat4 u_shadowViewProjection;
uniform float u_shadowNormalOffset;
out vec3 v_worldPosition;
out vec3 v_normal;
out vec4 v_color;
#ifdef SHADOW_MAP
out vec3 v_shadowCoord;
#endif
void main() {
    vec4 world = mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
    v_worldPosition = world.xyz;
    v_normal = mat3(a_normalMatrix0, a_normalMatrix1, a_normalMatrix2) * a_normal;
    v_color = a_color;
#ifdef SHADOW_MAP
    // Looked up a little off the surface along its normal, so a lit face does not shadow itself.
    vec4 shadow = u_shadowViewProjection * vec4(world.xyz + normalize(v_normal) * u_shadowNormalOffset, 1.0);
    // Past the light's far plane counts as on it, so only a caster in front of it shades it.
    v_shadowCoord = vec3(shadow.xy * 0.5 + 0.5, min(shadow.z * 0.5 + 0.5, 1.0));
#endif
    gl_Position = u_viewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 v_worldPosition;
in vec3 v_normal;
in vec4 v_color;
#ifdef SHADOW_MAP
in vec3 v_shadowCoord;
#endif
uniform vec4 u_color;
uniform vec3 u_emission;
uniform vec3 u_towardsLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform vec3 u_cameraPosition;
uniform float u_specular;
uniform float u_shininess;
uniform float u_rim;
uniform float u_waves;
uniform float u_time;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
uniform int u_blobCount;
uniform vec4 u_blobs[16];
uniform float u_shadowStrength;
uniform sampler2DShadow u_shadowMap;
uniform float u_shadowSpread;     // the filter taps' distance from the centre, in map coordinates
layout(location = 0) out vec4 o_color;

#ifdef BLOBS
// How much of the strongest blob covers this point: 1 right under a caster standing on it, fading as the caster
// rises (a higher caster throws a wider, fainter blob). Casters below the surface do not shade it.
float BlobShade(vec3 p) {
    float shade = 0.0;
    for (int i = 0; i < u_blobCount; ++i) {
        vec4 blob = u_blobs[i];
        float height = blob.y - p.y;
        float radius = blob.w * (1.0 + 0.3 * max(height, 0.0));
        float d = length(p.xz - blob.xz) / max(radius, 0.001);
        float fade = clamp(1.0 - height / (4.0 * blob.w + 2.0), 0.0, 1.0) * step(-0.05, height);
        shade = max(shade, (1.0 - smoothstep(0.5, 1.0, d)) * fade);
    }
    return shade;
}
#endif

#ifdef SHADOW_MAP
// The share of the sun reaching this point. Every lookup is already a 2 x 2 blend of comparisons; soft shadows
// take four of them around the point. Outside the map its border reads as lit.
float SunVisibility() {
    vec3 c = v_shadowCoord;
#ifdef SOFT_SHADOWS
    float s = u_shadowSpread;
    return 0.25 * (texture(u_shadowMap, c + vec3(-s, -s, 0.0)) + texture(u_shadowMap, c + vec3(s, -s, 0.0)) +
                   texture(u_shadowMap, c + vec3(-s, s, 0.0)) + texture(u_shadowMap, c + vec3(s, s, 0.0)));
#else
    return texture(u_shadowMap, c);
#endif
}
#endif

void main() {
    vec4 base = u_color * v_color;
    vec3 color = base.rgb;
#ifdef LIT
    vec3 toEye = normalize(u_cameraPosition - v_worldPosition);
#ifdef FACETED
    // One normal per triangle, whatever the mesh's own: the slope of the surface across the pixel.
    vec3 n = normalize(cross(dFdx(v_worldPosition), dFdy(v_worldPosition)));
    n = dot(n, toEye) < 0.0 ? -n : n;
#else
    vec3 n = normalize(v_normal);
#endif
#ifdef WAVES
    // Slow crossing swells tilt the normal and lift the crests.
    vec2 p = v_worldPosition.xz;
    float t = u_time;
    vec2 slope = vec2(cos(p.x * 0.7 + t * 1.1) + 0.6 * cos((p.x + p.y) * 1.3 + t * 1.7),
                      cos(p.y * 0.8 - t * 0.9) + 0.6 * cos((p.x - p.y) * 1.1 - t * 1.3));
    n = normalize(n + vec3(slope.x, 0.0, slope.y) * (0.12 * u_waves));
    float crest = sin(p.x * 0.7 + t * 1.1) + sin(p.y * 0.8 - t * 0.9) + sin((p.x + p.y) * 0.45 + t * 0.6);
    base.rgb += vec3(smoothstep(1.8, 2.6, crest) * 0.16 * u_waves);
#endif
    float diffuse = max(dot(n, u_towardsLight), 0.0);
#ifdef SHADOW_MAP
    float sun = SunVisibility();
#else
    float sun = 1.0;
#endif
    // Hemisphere ambient: the sky's from above, the ground's from below, the plain one from the side.
    vec3 ambient = u_ambient + (u_ambientSky - u_ambient) * max(n.y, 0.0) + (u_ambientGround - u_ambient) * max(-n.y, 0.0);
    color = base.rgb * (ambient + u_lightColor * (diffuse * sun));
#ifdef SPECULAR
    vec3 halfway = normalize(u_towardsLight + toEye);
    color += u_lightColor * (u_specular * sun * step(1e-6, diffuse) * pow(max(dot(n, halfway), 0.0), u_shininess));
#endif
#ifdef RIM
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    color += (u_ambientSky + 0.5 * u_lightColor) * (u_rim * edge * edge * edge);
#endif
#ifdef BLOBS
    color *= 1.0 - u_shadowStrength * BlobShade(v_worldPosition);
#endif
#endif
    color += u_emission;
#ifdef FOG
    float d = distance(v_worldPosition, u_cameraPosition);
    color = mix(u_fogColor, color, clamp((u_fogRange.y - d) / (u_fogRange.y - u_fogRange.x), 0.0, 1.0));
#endif
    o_color = vec4(color, base.a);
}
)";

// The shadow map: depth only, from the light, the same instanced layout as the lit meshes.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
uniform mat4 u_viewProjection;
void main() {
    gl_Position = u_viewProjection * (mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0));
}
)";

inline constexpr const char* kShadowFragment = R"(
void main() {}
)";

// The sky behind the world: one triangle over the whole screen at the far plane, so only pixels no mesh covered
// are shaded; the colour rises from the horizon's to the sky's with the view ray.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 u_inverseViewProjection;
uniform vec3 u_cameraPosition;
out vec3 v_ray;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vec4 far = u_inverseViewProjection * vec4(p, 1.0, 1.0);
    v_ray = far.xyz / far.w - u_cameraPosition;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 v_ray;
uniform vec3 u_skyColor;
uniform vec3 u_horizonColor;
layout(location = 0) out vec4 o_color;
void main() {
    float up = clamp(normalize(v_ray).y, 0.0, 1.0);
    o_color = vec4(mix(u_horizonColor, u_skyColor, smoothstep(0.0, 0.55, up)), 1.0);
}
)";

// Camera-facing sprite geometry in world space (texts, lines, trails, particles): textured, vertex coloured,
// unlit, fogged.
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec3 v_worldPosition;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_worldPosition = a_position;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(
in vec3 v_worldPosition;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform vec3 u_cameraPosition;
uniform float u_fog;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 color = texture(u_texture, v_uv) * v_color;
    if (u_fog > 0.5) {
        float d = distance(v_worldPosition, u_cameraPosition);
        color.rgb = mix(u_fogColor, color.rgb, clamp((u_fogRange.y - d) / (u_fogRange.y - u_fogRange.x), 0.0, 1.0));
    }
    o_color = color;
}
)";

// The UI's screen-space triangles: pixels with the origin at the top-left.
inline constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_screenSize.x * 2.0 - 1.0, 1.0 - a_position.y / u_screenSize.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr const char* kOverlayFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = texture(u_texture, v_uv) * v_color;
}
)";

}  // namespace engine::GlShaders
