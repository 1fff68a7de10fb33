#pragma once
// Shader sources. Written in the common subset of GLSL 3.30 core and GLSL ES 3.00 (explicit attribute and output
// locations, no texture2D, precision statements), so a phone port only swaps the version line.

namespace engine::GlShaders {

inline constexpr const char* kDesktopHeader = "#version 330 core\nprecision highp float;\nprecision highp int;\n";

// Lit meshes, drawn instanced: per-instance model and normal matrices; one directional light, ambient, a
// Blinn-Phong highlight, blob shadows from up to 16 casters, linear distance fog.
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
out vec3 v_worldPosition;
out vec3 v_normal;
out vec4 v_color;
void main() {
    vec4 world = mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
    v_worldPosition = world.xyz;
    v_normal = mat3(a_normalMatrix0, a_normalMatrix1, a_normalMatrix2) * a_normal;
    v_color = a_color;
    gl_Position = u_viewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 v_worldPosition;
in vec3 v_normal;
in vec4 v_color;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform float u_lit;
uniform vec3 u_towardsLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPosition;
uniform float u_specular;
uniform float u_shininess;
uniform float u_fog;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
uniform int u_blobCount;
uniform vec4 u_blobs[16];
uniform float u_shadowStrength;
layout(location = 0) out vec4 o_color;

// How much of the strongest blob covers this point: 1 right under a caster standing on it, fading as the caster
// rises (a higher caster throws a wider, fainter blob). Casters below the surface do not shade it.
float BlobShade(vec3 p) {
    float shade = 0.0;
    for (int i = 0; i < u_blobCount; ++i) {
        vec4 blob = u_blobs[i];
        float height = blob.y - p.y;
        if (height < -0.05) continue;
        float radius = blob.w * (1.0 + 0.3 * max(height, 0.0));
        float d = length(p.xz - blob.xz) / max(radius, 0.001);
        float fade = clamp(1.0 - height / (4.0 * blob.w + 2.0), 0.0, 1.0);
        shade = max(shade, (1.0 - smoothstep(0.5, 1.0, d)) * fade);
    }
    return shade;
}

void main() {
    vec4 base = u_color * v_color;
    vec3 color = base.rgb;
    if (u_lit > 0.5) {
        vec3 n = normalize(v_normal);
        float diffuse = max(dot(n, u_towardsLight), 0.0);
        float shade = u_shadowStrength > 0.0 ? 1.0 - u_shadowStrength * BlobShade(v_worldPosition) : 1.0;
        vec3 toEye = normalize(u_cameraPosition - v_worldPosition);
        vec3 halfway = normalize(u_towardsLight + toEye);
        float highlight = diffuse > 0.0 ? u_specular * pow(max(dot(n, halfway), 0.0), u_shininess) : 0.0;
        color = (base.rgb * (u_ambient + u_lightColor * diffuse) + u_lightColor * highlight) * shade;
    }
    color += u_emission;
    if (u_fog > 0.5) {
        float d = distance(v_worldPosition, u_cameraPosition);
        color = mix(u_fogColor, color, clamp((u_fogRange.y - d) / (u_fogRange.y - u_fogRange.x), 0.0, 1.0));
    }
    o_color = vec4(color, base.a);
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
