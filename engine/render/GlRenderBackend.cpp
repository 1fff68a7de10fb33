/*
 * Turns a RenderFrame into OpenGL calls, drawing either into the window or into an offscreen
 * buffer that is read back as an image. Create builds the programs a frame cannot do without, then
 * probes the optional features. Draw and Capture meet in Gl::DrawFrame, which uploads instances,
 * fills the shadow map, draws meshes, sky and sprites, scales the world up if it was drawn
 * smaller, and lays the overlays on top. Meshes, textures and lit shader variants reach the GPU on
 * first use; one frame counter ages the caches and tells which uniforms are current. Draw and
 * Capture rely on the window's context being current.
 */
#include "engine/render/GlRenderBackend.h"

#include "engine/log/Log.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/OpenGL.h"
#include "engine/window/Window.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>

// Sections: programs · render targets · GPU caches (meshes, textures) · the scene (shadow map, meshes, sky,
// sprites) · overlays · capture.

namespace engine {
namespace {

constexpr uint64_t kEvictAfterFrames = 600;   // GPU copies unused this long are freed
constexpr GLint kShadowMapUnit = 1;           // sprites and overlays keep unit 0
// Multiplied by the size of a shadow texel in metres in SetFrameUniforms, so the offset shrinks as
// the map gets finer.
constexpr float kShadowNormalOffsetTexels = 1.5f;

// Returns 0 on failure with the driver's log in `error`, cut to 2047 characters; on success
// `error` is left as it was.
GLuint CompileShader(GLenum kind, const char* defines, const char* body, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    // GLSL wants #version ahead of any other code, so the header goes first, and the defines must
    // come before the body that tests them. The null lengths passed below mean the strings are
    // zero-terminated.
    const char* sources[3] = {GlShaders::kVersionHeader, defines, body};
    glShaderSource(shader, 3, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Both stages get the same defines, so a variant's vertex and fragment shaders agree on what they
// pass between them. Returns 0 on failure, with nothing left allocated.
GLuint LinkProgram(const char* vertex, const char* fragment, std::string& error, const char* defines = "") {
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, defines, vertex, error);
    if (!vs) return 0;
    const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, defines, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is just marked here and goes away with its program, so neither the
    // success path nor the failure path has to remember the two names.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void SetColor3(GLint location, const Color& c) { glUniform3f(location, c.r, c.g, c.b); }

// A whole multiple of the world's image (1080 x 1920 over 540 x 960) scales up by repeating each pixel: the facets
// stay crisp, and a software rasteriser copies at about half what filtering costs it.
GLenum UpscaleFilter(PixelSize world, PixelSize target) {
    // Both axes must scale by the same whole number. 1080 x 1920 over 720 x 1280 leaves a
    // remainder of 360 and filters linearly; 200 x 300 over 100 x 100 divides evenly but by 2 and
    // 3, so it filters too. The world's size must not be zero.
    const bool whole = target.width % world.width == 0 && target.height % world.height == 0 &&
                       target.width / world.width == target.height / world.height;
    return whole ? GL_NEAREST : GL_LINEAR;
}

// The lit program's variants: bit i switches on GlShaders::kLitDefines[i].
constexpr uint32_t kLitLight = 1u << 0, kLitShadowMap = 1u << 1, kLitSoftShadows = 1u << 2, kLitBlobs = 1u << 3,
                   kLitFog = 1u << 4, kLitFaceted = 1u << 5, kLitWaves = 1u << 6, kLitSpecular = 1u << 7,
                   kLitRim = 1u << 8;
// One array slot for each combination of defines. The order of kLitDefines has to match the bits
// above, since BuildLit pairs them by index alone.
constexpr size_t kLitVariants = size_t {1} << std::size(GlShaders::kLitDefines);

// What the material asks of the lit program; the frame adds shadows and fog.
uint32_t MaterialFeatures(const Material& m) {
    // Unlit materials ask for nothing, whatever their other settings say; LitFor may still add
    // fog.
    if (!m.lit) return 0;
    uint32_t features = kLitLight;
    // A switch stored as a float, hence the threshold at one half; the three below are strengths,
    // where anything above 0 needs the code. A lit material with waves at 0.2 and nothing else
    // gives 1 | 64 = 65.
    if (m.GetFloat("faceted", 0.f) > 0.5f) features |= kLitFaceted;
    if (m.GetFloat("waves", 0.f) > 0.f) features |= kLitWaves;
    if (m.GetFloat("specular", 0.f) > 0.f) features |= kLitSpecular;
    if (m.GetFloat("rim", 0.f) > 0.f) features |= kLitRim;
    return features;
}

}  // namespace

// Holds the GL objects and the drawing code. Constructing it makes no GL calls; Build must succeed
// before DrawFrame, because the fallback variant, the white texture and the vertex arrays come
// from there.
struct GlRenderBackend::Gl {
    // ------------------------------------------------------------------------------------------------ programs
    struct LitProgram {
        GLuint id = 0;
        bool failed = false;        // did not build: the plain variant draws in its place
        uint64_t frameSet = 0;      // the frame whose uniforms it holds
        // Locations found by BuildLit. One that a variant compiled out is -1, which glUniform
        // calls ignore, so the same setup code serves every variant.
        GLint viewProjection, color, emission, towardsLight, lightColor, ambient, ambientSky, ambientGround,
            cameraPosition, specular, shininess, rim, waves, time, fogColor, fogRange, blobCount, blobs,
            shadowStrength, shadowViewProjection, shadowNormalOffset, shadowMap, shadowSpread;
    };
    std::array<LitProgram, kLitVariants> lit;   // by LitFeature bits, built on first use
    // Set by DrawMeshes before its first batch and read by LitFor, which merges it with the
    // material's own bits.
    uint32_t frameFeatures = 0;                 // this frame's shadows and fog
    struct ShadowProgram {
        GLuint id = 0;
        GLint viewProjection;
    } shadow;
    struct SkyProgram {
        GLuint id = 0;
        GLint inverseViewProjection, cameraPosition, skyColor, horizonColor;
    } sky;
    struct SpriteProgram {
        GLuint id = 0;
        GLint viewProjection, texture, cameraPosition, fog, fogColor, fogRange;
    } sprite;
    struct OverlayProgram {
        GLuint id = 0;
        GLint screenSize, texture;
    } overlay;

    // ------------------------------------------------------------------------------------------------ caches
    struct GpuMesh {
        // The vertex array remembers the vertex layout and the index buffer; the instance pointers
        // in it are aimed anew for each draw.
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        uint64_t lastUsed = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        // The image's version at the last upload; TextureFor uploads again when it differs.
        uint32_t version = 0;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    // Keyed by the mesh's id, whereas the textures below are keyed by the image's address.
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<const Image2D*, GpuTexture> textures;
    // Stands in for images that are null, empty or short of pixels, so a draw has a texture to
    // bind in those cases too.
    GLuint white = 0;
    // Holds the instances of the whole frame; batches find theirs by offset, in the shadow pass
    // and the lit pass alike.
    GLuint instanceBuffer = 0;

    // Streamed geometry: one VAO each for sprites and overlays.
    GLuint spriteVao = 0, spriteVbo = 0, spriteIbo = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;

    // Capture target.
    GLuint captureFbo = 0, captureColor = 0, captureDepth = 0;
    // The size the storage was last allocated at. As with shadowSize and worldSize, the buffers
    // are reallocated when the requested size differs.
    PixelSize captureSize;

    // The shadow map, and the world's own image when it is drawn smaller than the screen.
    RenderFeatures features;
    GLuint shadowFbo = 0, shadowDepth = 0;
    int shadowSize = 0;
    GLuint worldFbo = 0, worldColor = 0, worldDepth = 0;
    PixelSize worldSize;
    GLuint emptyVao = 0;   // the sky's triangle has no vertex data, but core GL draws only with a VAO bound

    // Raised at the start of DrawFrame, so drawing sees 1 or more. A LitProgram's frameSet of 0
    // therefore counts as out of date on its first use.
    uint64_t frame = 0;

    // Needs the context current, which ~GlRenderBackend sees to. GL skips the name 0 in these
    // deletes, so a Gl whose Build stopped halfway, or whose optional targets were not created,
    // goes through the same code.
    ~Gl() {
        for (auto& [id, m] : meshes) Free(m);
        for (auto& [image, t] : textures) glDeleteTextures(1, &t.id);
        glDeleteTextures(1, &white);
        glDeleteBuffers(1, &instanceBuffer);
        const GLuint buffers[] = {spriteVbo, spriteIbo, overlayVbo, overlayIbo};
        glDeleteBuffers(4, buffers);
        const GLuint arrays[] = {spriteVao, overlayVao};
        glDeleteVertexArrays(2, arrays);
        const GLuint framebuffers[] = {captureFbo, shadowFbo, worldFbo};
        glDeleteFramebuffers(3, framebuffers);
        const GLuint renderbuffers[] = {captureColor, captureDepth, worldDepth};
        glDeleteRenderbuffers(3, renderbuffers);
        const GLuint targets[] = {shadowDepth, worldColor};
        glDeleteTextures(2, targets);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteProgram(shadow.id);
        glDeleteProgram(sky.id);
        for (const LitProgram& program : lit) glDeleteProgram(program.id);
        glDeleteProgram(sprite.id);
        glDeleteProgram(overlay.id);
    }

    // Builds what every frame may need and stops at the first program that fails, with its log in
    // `error`. Shadow maps and the scaled world are left to DetectFeatures, since drawing can do
    // without them.
    bool Build(std::string& error) {
        // The plain lit variant is required up front: LitFor falls back on it when a richer one
        // does not build.
        if (!BuildLit(kLitLight, error)) return false;
        const auto at = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };

        sky.id = LinkProgram(GlShaders::kSkyVertex, GlShaders::kSkyFragment, error);
        if (!sky.id) return false;
        sky.inverseViewProjection = at(sky.id, "u_inverseViewProjection");
        sky.cameraPosition = at(sky.id, "u_cameraPosition");
        sky.skyColor = at(sky.id, "u_skyColor");
        sky.horizonColor = at(sky.id, "u_horizonColor");
        glGenVertexArrays(1, &emptyVao);

        sprite.id = LinkProgram(GlShaders::kSpriteVertex, GlShaders::kSpriteFragment, error);
        if (!sprite.id) return false;
        sprite.viewProjection = at(sprite.id, "u_viewProjection");
        sprite.texture = at(sprite.id, "u_texture");
        sprite.cameraPosition = at(sprite.id, "u_cameraPosition");
        sprite.fog = at(sprite.id, "u_fog");
        sprite.fogColor = at(sprite.id, "u_fogColor");
        sprite.fogRange = at(sprite.id, "u_fogRange");

        overlay.id = LinkProgram(GlShaders::kOverlayVertex, GlShaders::kOverlayFragment, error);
        if (!overlay.id) return false;
        overlay.screenSize = at(overlay.id, "u_screenSize");
        overlay.texture = at(overlay.id, "u_texture");

        const uint8_t opaqueWhite[4] = {255, 255, 255, 255};
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, opaqueWhite);
        // The default minifying filter expects mipmaps, and a texture without them would count as
        // incomplete. The single texel needs a filter that does without.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenBuffers(1, &instanceBuffer);

        glGenVertexArrays(1, &spriteVao);
        glGenBuffers(1, &spriteVbo);
        glGenBuffers(1, &spriteIbo);
        // The index buffer binding belongs to the vertex array, so it is made while the array is
        // bound; DrawSprites then reaches spriteIbo by binding spriteVao. The GL_ARRAY_BUFFER
        // binding is not part of it: the attribute pointers record the buffer, but an upload has
        // to bind it again.
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                              reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                              reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
        glEnableVertexAttribArray(2);
        // Four bytes, normalised: 255 reaches the shader as 1.0 and 0 as 0.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex),
                              reinterpret_cast<void*>(offsetof(SpriteVertex, color)));

        glGenVertexArrays(1, &overlayVao);
        glGenBuffers(1, &overlayVbo);
        glGenBuffers(1, &overlayIbo);
        glBindVertexArray(overlayVao);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D),
                              reinterpret_cast<void*>(offsetof(Vertex2D, color)));
        // With no vertex array bound, a later index buffer binding cannot slip into the overlays'
        // array.
        glBindVertexArray(0);
        return true;
    }

    // Builds the variant for one set of bits into its slot of `lit`. Bits 33 (1 | 32), for
    // example, put the defines at index 0 and index 5 ahead of the shader, one per line.
    // `features` must be below kLitVariants.
    bool BuildLit(uint32_t features, std::string& error) {
        std::string defines;
        for (size_t i = 0; i < std::size(GlShaders::kLitDefines); ++i) {
            if (features & (1u << i)) defines += std::string("#define ") + GlShaders::kLitDefines[i] + "\n";
        }
        LitProgram& p = lit[features];
        p.id = LinkProgram(GlShaders::kLitVertex, GlShaders::kLitFragment, error, defines.c_str());
        if (!p.id) {
            // Remembered so that LitFor does not compile the same broken variant, and log it,
            // again for each material change.
            p.failed = true;
            return false;
        }
        const auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
        p.viewProjection = at("u_viewProjection");
        p.color = at("u_color");
        p.emission = at("u_emission");
        p.towardsLight = at("u_towardsLight");
        p.lightColor = at("u_lightColor");
        p.ambient = at("u_ambient");
        p.ambientSky = at("u_ambientSky");
        p.ambientGround = at("u_ambientGround");
        p.cameraPosition = at("u_cameraPosition");
        p.specular = at("u_specular");
        p.shininess = at("u_shininess");
        p.rim = at("u_rim");
        p.waves = at("u_waves");
        p.time = at("u_time");
        p.fogColor = at("u_fogColor");
        p.fogRange = at("u_fogRange");
        p.blobCount = at("u_blobCount");
        p.blobs = at("u_blobs");
        p.shadowStrength = at("u_shadowStrength");
        p.shadowViewProjection = at("u_shadowViewProjection");
        p.shadowNormalOffset = at("u_shadowNormalOffset");
        p.shadowMap = at("u_shadowMap");
        p.shadowSpread = at("u_shadowSpread");
        // A sampler's unit is stored in the program and outlasts other programs being used, so
        // setting it once here is enough. glUniform writes to the program in use, hence the bind
        // around it.
        glUseProgram(p.id);
        glUniform1i(p.shadowMap, kShadowMapUnit);
        glUseProgram(0);
        return true;
    }

    // The variant for a material under this frame, built on first use, holding the frame's uniforms.
    LitProgram& LitFor(const Material& material, const RenderFrame& f) {
        uint32_t features = MaterialFeatures(material);
        // Shadows and blobs go to lit materials; unlit ones take just the fog. With shadow map and
        // fog on (2 | 16 = 18), a lit faceted material (33) becomes 51, while an unlit one (0)
        // becomes 16.
        features |= features & kLitLight ? frameFeatures : frameFeatures & kLitFog;
        if (!lit[features].id && !lit[features].failed) {
            std::string error;
            if (!BuildLit(features, error)) Log::Error("render: a lit shader variant does not build: {}", error);
        }
        LitProgram& p = lit[features].id ? lit[features] : lit[kLitLight];
        // Must come before the uniforms, both those set below and the material's in DrawBatches:
        // they go to whichever program is in use.
        glUseProgram(p.id);
        // Materials sharing a variant pay for the frame's uniforms once; the values stay in the
        // program when another one is used in between.
        if (p.frameSet != frame) {
            p.frameSet = frame;
            SetFrameUniforms(p, f);
        }
        return p;
    }

    // ------------------------------------------------------------------------------------------------ render targets

    // Finds what this driver can do beyond the plain path; each feature it lacks costs one log line and leaves the
    // simpler path in its place. `allowed` switches features off on purpose (tests of the simpler paths).
    void DetectFeatures(const RenderFeatures& allowed) {
        // A feature that is not allowed is not even probed: its program and targets stay 0, and
        // the flag keeps DrawFrame away from them.
        features.shadowMaps = allowed.shadowMaps && BuildShadowPass();
        // A small trial size is enough to learn whether the driver accepts the combination of
        // formats; DrawFrame resizes the target when it first needs it.
        features.scaledWorld = allowed.scaledWorld && BindWorldTarget({64, 64});
        if (allowed.scaledWorld && !features.scaledWorld) {
            Log::Warning("render: the world is drawn at the screen's size (this driver cannot draw into a texture)");
        }
        // The probes leave their own framebuffers bound, so the window's is put back.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // True when both the depth shader and a depth-only framebuffer work. The trial uses the
    // smallest map allowed; DrawShadowMap asks for the frame's own size later.
    bool BuildShadowPass() {
        std::string error;
        shadow.id = LinkProgram(GlShaders::kShadowVertex, GlShaders::kShadowFragment, error);
        if (!shadow.id) {
            Log::Warning("render: shadow maps are off (the depth shader does not build: {}); blob shadows instead", error);
            return false;
        }
        shadow.viewProjection = glGetUniformLocation(shadow.id, "u_viewProjection");
        if (!BindShadowMap(RenderQuality::kMinShadowMapSize)) {
            Log::Warning("render: shadow maps are off (this driver cannot draw into a depth texture); blob shadows instead");
            return false;
        }
        return true;
    }

    // Leaves the shadow framebuffer bound, ready to draw into, and reallocates only when the size
    // changes. The caller has to bind its next target itself.
    bool BindShadowMap(int size) {
        if (!shadowFbo) {
            glGenFramebuffers(1, &shadowFbo);
            glGenTextures(1, &shadowDepth);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        if (shadowSize != size) {
            glBindTexture(GL_TEXTURE_2D, shadowDepth);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                         nullptr);
            // Linear filtering of a compared depth texture blends four comparisons: a soft edge for free.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
#ifdef __EMSCRIPTEN__
            // WebGL 2 has no border colour: the map's edge texels reach outwards instead.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#else
            // Past the map's edge nothing is known to cast: its border is the far depth, lit.
            const float farDepth[4] = {1.f, 1.f, 1.f, 1.f};
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
            glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farDepth);
#endif
            // Lookups now return the result of a comparison instead of a depth: 1 where the tested
            // depth is at or before the stored one, 0 where something nearer to the light was
            // drawn.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth, 0);
            // The framebuffer has no colour attachment. Drawing and reading of colour are switched
            // off so that desktop GL does not count it as incomplete for lacking one.
            const GLenum noColour = GL_NONE;   // glDrawBuffer is desktop-only
            glDrawBuffers(1, &noColour);
            glReadBuffer(GL_NONE);
            shadowSize = size;
        }
        // Checked on calls that skip the allocation too, so a size the driver refused reports
        // false again the next time it is asked for.
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    // Leaves the world's framebuffer bound and reallocates only on a change of size. DrawFrame
    // blits the colour out of it; the depth serves just the passes that draw into it.
    bool BindWorldTarget(PixelSize size) {
        if (!worldFbo) {
            glGenFramebuffers(1, &worldFbo);
            glGenTextures(1, &worldColor);
            glGenRenderbuffers(1, &worldDepth);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, worldFbo);
        if (worldSize != size) {
            glBindTexture(GL_TEXTURE_2D, worldColor);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, worldColor, 0);
            glBindRenderbuffer(GL_RENDERBUFFER, worldDepth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, worldDepth);
            worldSize = size;
        }
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    // ------------------------------------------------------------------------------------------------ GPU caches

    static void Free(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }

    // Uploads a mesh on first sight and stamps it as used this frame. While a copy is cached the
    // mesh's data is not read again, so changed geometry needs a new id to show. A first upload
    // leaves no vertex array bound and the mesh's own vertex buffer on GL_ARRAY_BUFFER.
    GpuMesh& MeshFor(const Mesh& mesh) {
        auto [it, added] = meshes.try_emplace(mesh.Id());
        GpuMesh& gpu = it->second;
        gpu.lastUsed = frame;
        if (!added) return gpu;
        const auto& vertices = mesh.Vertices();
        const auto& indices = mesh.Indices();
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        // Instance attributes: the pointers are set per batch, into the shared instance buffer.
        for (GLuint a = 4; a <= 10; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
        gpu.indexCount = static_cast<GLsizei>(indices.size());
        return gpu;
    }

    // Returns the GPU copy of an image, uploading it when it is new or its version or size has
    // changed. Code that edits pixels in place must raise the version, as Capture does, or the old
    // copy stays in use.
    GLuint TextureFor(const Image2D* image) {
        // The pixel count is worked out in size_t so that large sizes do not overflow int. A 4 x 4
        // image needs 64 bytes; with fewer, the upload would read past the end of the vector.
        if (!image || image->width <= 0 || image->height <= 0 ||
            image->rgba.size() < static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4) {
            return white;
        }
        auto [it, added] = textures.try_emplace(image);
        GpuTexture& gpu = it->second;
        gpu.lastUsed = frame;
        if (!added && gpu.version == image->version && gpu.width == image->width && gpu.height == image->height) {
            return gpu.id;
        }
        // A changed image keeps its texture name and gets new storage under it.
        if (added) glGenTextures(1, &gpu.id);
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image->rgba.data());
        // Mipmaps keep scaled-down world text from shimmering; drawn 1:1 (the UI) they change nothing.
        if (image->linearFilter) glGenerateMipmap(GL_TEXTURE_2D);
        // The filter is read at upload time only, so a new value of linearFilter takes effect with
        // the next version or size change.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, image->linearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, image->linearFilter ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gpu.version = image->version;
        gpu.width = image->width;
        gpu.height = image->height;
        return gpu.id;
    }

    // Frees the copies that have gone unused for kEvictAfterFrames. DrawFrame calls it on every
    // 60th frame, so one last used in frame 100 is 560 frames old at frame 660 and goes at frame
    // 720. lastUsed is not ahead of `frame`, so the unsigned subtraction does not wrap.
    void Evict() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (frame - it->second.lastUsed < kEvictAfterFrames) {
                ++it;
                continue;
            }
            Free(it->second);
            // erase returns the next entry, which keeps the loop's iterator valid.
            it = meshes.erase(it);
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (frame - it->second.lastUsed < kEvictAfterFrames) {
                ++it;
                continue;
            }
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        }
    }

    // ------------------------------------------------------------------------------------------------ the scene

    // Draws into the framebuffer `targetFbo` of size `target`: the world (at the quality's scale, then scaled up),
    // then the overlays at the target's full resolution.
    void DrawFrame(const RenderFrame& f, GLuint targetFbo, PixelSize target, RenderStats& stats) {
        ++frame;
        // The scissor test would also cut the clears and the blit below down to its rectangle.
        glDisable(GL_SCISSOR_TEST);
        // Keep the framebuffer's alpha at 1 under blending, so captures are opaque.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        const PixelSize world = features.scaledWorld ? WorldPixelSize(f.quality, target) : target;
        // If the smaller target cannot be bound, the world is drawn straight into the target at
        // full size.
        const bool scaled = f.hasCamera && world != target && BindWorldTarget(world);
        if (f.hasCamera) {
            // Before the shadow pass, because both passes read their matrices from this buffer.
            UploadInstances(f);
            const bool mapped = f.shadows == ShadowMode::Map && features.shadowMaps && DrawShadowMap(f, stats);
            // Needed even when the world target was bound above: the shadow pass may have bound
            // its own framebuffer since. Clear then sets the viewport, which that pass changed
            // too.
            glBindFramebuffer(GL_FRAMEBUFFER, scaled ? worldFbo : targetFbo);
            Clear(f.clearColor, scaled ? world : target);
            DrawMeshes(f, mapped, stats);
            DrawSprites(f, stats);
            if (scaled) {
                glBindFramebuffer(GL_READ_FRAMEBUFFER, worldFbo);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targetFbo);
                // Copies colour alone: the overlays that follow are drawn without a depth test, so
                // the world's depth has no further use.
                glBlitFramebuffer(0, 0, world.width, world.height, 0, 0, target.width, target.height,
                                  GL_COLOR_BUFFER_BIT, UpscaleFilter(world, target));
                ++stats.drawCalls;
            }
        } else {
            // Without a camera there is no world to draw, but the overlays still need a clean
            // background.
            glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
            Clear(Color::Black(), target);
        }
        // Binds the target for both reading and drawing, which ends the split made for the blit.
        // Capture depends on it when it reads the pixels back.
        glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
        glViewport(0, 0, target.width, target.height);
        DrawOverlays(f, target, stats);
        glBindVertexArray(0);
        if (frame % 60 == 0) Evict();
    }

    static void Clear(const Color& color, PixelSize size) {
        glViewport(0, 0, size.width, size.height);
        // The colour's own alpha is ignored: an opaque background is what the blending set up in
        // DrawFrame keeps at 1.
        glClearColor(color.r, color.g, color.b, 1.f);
        // glClear obeys the depth mask; with writes off, the previous depths would stay.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Sends the instances of the whole frame in one go. Batches refer to them by index, so their
    // order here must be that of f.instances.
    void UploadInstances(const RenderFrame& f) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const auto bytes = static_cast<GLsizeiptr>(f.instances.size() * sizeof(MeshInstance));
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);   // orphan last frame's copy
        // WebGL 2 reads a length of 0 as "everything from there on".
        if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, f.instances.data());
    }

    // False when there is nothing to draw into it (the lit pass then skips the lookups).
    bool DrawShadowMap(const RenderFrame& f, RenderStats& stats) {
        if (f.shadowCasters.empty()) return false;
        const int size = std::clamp(f.quality.shadowMapSize, RenderQuality::kMinShadowMapSize, RenderQuality::kMaxShadowMapSize);
        if (!BindShadowMap(size)) return false;
        glViewport(0, 0, size, size);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        // Pushed away from the light by the surface's slope, so lit faces do not shadow themselves.
        glEnable(GL_POLYGON_OFFSET_FILL);
        // The offset is 1.5 times the polygon's depth slope plus 2 of the smallest depth steps: a
        // slope of 0.01 is moved by 0.015 and those two steps. Larger values detach shadows from
        // their casters.
        glPolygonOffset(1.5f, 2.f);
        glUseProgram(shadow.id);
        glUniformMatrix4fv(shadow.viewProjection, 1, GL_FALSE, glm::value_ptr(f.shadowViewProjection));
        for (const MeshBatch& batch : f.shadowCasters) {
            DrawInstanced(batch);
            // Counts instances rather than batches: a batch of 40 adds 40 here and one draw call.
            stats.shadowCasters += static_cast<int>(batch.instanceCount);
            ++stats.drawCalls;
        }
        // Left on, it would shift the depths of the lit pass as well.
        glDisable(GL_POLYGON_OFFSET_FILL);
        return true;
    }

    void DrawMeshes(const RenderFrame& f, bool mapped, RenderStats& stats) {
        glEnable(GL_DEPTH_TEST);
        // Unlike GL_LESS, this also passes a fragment at the depth already stored, including the 1
        // the buffer was cleared to.
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);   // meshes are clockwise seen from the front
        // Set before the batches are drawn, since LitFor picks variants by it. A rendered shadow
        // map rules out blobs; a frame in Map mode whose map was not drawn gets neither.
        frameFeatures = f.fog ? kLitFog : 0;
        if (mapped) {
            frameFeatures |= kLitShadowMap | (f.quality.shadowSoftness > 0.f ? kLitSoftShadows : 0);
            glActiveTexture(GL_TEXTURE0 + kShadowMapUnit);
            glBindTexture(GL_TEXTURE_2D, shadowDepth);
            // glBindTexture works on the active unit. Going back to unit 0 keeps later binds from
            // replacing the shadow map on its own unit.
            glActiveTexture(GL_TEXTURE0);
        } else if (f.shadows == ShadowMode::Blob && !f.blobs.empty()) {
            frameFeatures |= kLitBlobs;
        }
        glDisable(GL_BLEND);
        DrawBatches(f.opaque, f, stats);
        // The sky after the opaque meshes: the depth test keeps it to the pixels they left open.
        if (f.skyGradient) DrawSky(f, f.projection * f.view, stats);
        // Transparent meshes are still hidden by opaque ones but write no depth, so they do not
        // cut each other out. They blend in the order of the list, which therefore decides what
        // lies on top.
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        DrawBatches(f.transparent, f, stats);
        glDepthMask(GL_TRUE);
    }

    // The frame's uniforms, set on each lit variant the first time the frame uses it.
    void SetFrameUniforms(const LitProgram& p, const RenderFrame& f) {
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(f.projection * f.view));
        glUniform3fv(p.cameraPosition, 1, glm::value_ptr(f.cameraPosition));
        glUniform3fv(p.towardsLight, 1, glm::value_ptr(f.towardsLight));
        // A frame without a light uses the same variants, with the light's colour set to black.
        SetColor3(p.lightColor, f.hasLight ? f.lightColor : Color::Black());
        SetColor3(p.ambient, f.ambient);
        SetColor3(p.ambientSky, f.ambientSky);
        SetColor3(p.ambientGround, f.ambientGround);
        glUniform1f(p.time, f.time);
        SetColor3(p.fogColor, f.fogColor);
        glUniform2f(p.fogRange, f.fogStart, f.fogEnd);
        glUniformMatrix4fv(p.shadowViewProjection, 1, GL_FALSE, glm::value_ptr(f.shadowViewProjection));
        // Texels become metres: with texels of 0.02 m the offset is 0.02 * 1.5 = 0.03 m.
        glUniform1f(p.shadowNormalOffset, f.shadowTexelMetres * kShadowNormalOffsetTexels);
        const float softness = std::clamp(f.quality.shadowSoftness, 0.f, RenderQuality::kMaxShadowSoftness);
        // Softness is in texels, the uniform in fractions of the map: 1 on a map of 1024 becomes
        // about 0.00098. The max avoids dividing by zero while no map has been allocated.
        glUniform1f(p.shadowSpread, softness / static_cast<float>(std::max(shadowSize, 1)));
        // Blobs beyond the limit are dropped from the end of the list, which keeps the copy inside
        // the fixed array.
        const int blobCount = static_cast<int>(std::min<size_t>(f.blobs.size(), RenderSystem::kMaxBlobShadows));
        Vector4 blobs[RenderSystem::kMaxBlobShadows];
        // Packed into one vector per blob, position in xyz and radius in w.
        for (int i = 0; i < blobCount; ++i) blobs[i] = Vector4(f.blobs[i].position, f.blobs[i].radius);
        glUniform1i(p.blobCount, blobCount);
        if (blobCount > 0) glUniform4fv(p.blobs, blobCount, glm::value_ptr(blobs[0]));
    }

    // Draws one triangle without vertex data; the inverse matrix lets the shader get from the
    // screen back to the world. The depth test stays on as DrawMeshes set it.
    void DrawSky(const RenderFrame& f, const Matrix4& viewProjection, RenderStats& stats) {
        glUseProgram(sky.id);
        glUniformMatrix4fv(sky.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProjection)));
        glUniform3fv(sky.cameraPosition, 1, glm::value_ptr(f.cameraPosition));
        SetColor3(sky.skyColor, f.skyColor);
        SetColor3(sky.horizonColor, f.horizonColor);
        // The sky leaves no depth behind, so the transparent meshes and sprites drawn after it are
        // tested against the opaque meshes alone.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);   // the triangle winds the other way round from the meshes
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        ++stats.drawCalls;
    }

    void DrawBatches(const std::vector<MeshBatch>& batches, const RenderFrame& f, RenderStats& stats) {
        // Starting from null makes the first batch of each call select its program again. The
        // transparent pass needs that, because DrawSky has put another program in use since the
        // opaque one.
        const Material* current = nullptr;
        const LitProgram* program = nullptr;
        for (const MeshBatch& batch : batches) {
            // Neighbouring batches with the same material skip the setup, so lists grouped by
            // material cost less. On a change the uniforms are set even if the variant is the
            // same, as they still hold the last material's values.
            if (batch.material != current) {
                current = batch.material;
                const Material& m = *current;
                program = &LitFor(m, f);
                glUniform4f(program->color, m.color.r, m.color.g, m.color.b, m.color.a);
                SetColor3(program->emission, m.emission);
                // Out-of-range settings are limited here: specular 3 becomes 1, shininess 0
                // becomes 1 and 500 becomes 256. MaterialFeatures looked at the raw values.
                glUniform1f(program->specular, Clamp01(m.GetFloat("specular", 0.f)));
                glUniform1f(program->shininess, Clamp(m.GetFloat("shininess", 32.f), 1.f, 256.f));
                glUniform1f(program->rim, Clamp01(m.GetFloat("rim", 0.f)));
                glUniform1f(program->waves, Clamp01(m.GetFloat("waves", 0.f)));
            }
            // Set per batch, not per material: batches that share a material can differ in whether
            // they receive shadows.
            glUniform1f(program->shadowStrength, batch.receiveShadows ? f.shadowStrength : 0.f);
            DrawInstanced(batch);
            ++stats.drawCalls;
        }
    }

    // Draws one batch with whichever program is in use, for the shadow pass and the lit pass. The
    // batch's instance range must lie inside what UploadInstances sent.
    void DrawInstanced(const MeshBatch& batch) {
        // Comes before the two binds below, because a first upload changes both the vertex array
        // and the GL_ARRAY_BUFFER binding.
        GpuMesh& gpu = MeshFor(*batch.mesh);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // WebGL 2 has no draw call that takes a first instance, so the pointers are moved to the
        // batch's start instead: firstInstance 10 begins 10 strides into the buffer.
        const size_t base = batch.firstInstance * sizeof(MeshInstance);
        constexpr auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
        // A matrix takes one attribute location per column. Column 2 of the model goes to location
        // 6, 32 bytes into the matrix; column 2 of the normal matrix goes to location 10, 24 bytes
        // in.
        for (GLuint column = 0; column < 4; ++column) {
            glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + column * 16));
        }
        for (GLuint column = 0; column < 3; ++column) {
            glVertexAttribPointer(8 + column, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + offsetof(MeshInstance, normalMatrix) + column * 12));
        }
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.instanceCount));
    }

    // Sprites are tested against the world's depth but write none, so the order of the batches
    // decides how they overlap. They are drawn into the same target as the meshes and scaled up
    // with them.
    void DrawSprites(const RenderFrame& f, RenderStats& stats) {
        if (f.sprites.empty()) return;
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glUseProgram(sprite.id);
        const Matrix4 viewProjection = f.projection * f.view;
        glUniformMatrix4fv(sprite.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(sprite.cameraPosition, 1, glm::value_ptr(f.cameraPosition));
        glUniform1f(sprite.fog, f.fog ? 1.f : 0.f);
        SetColor3(sprite.fogColor, f.fogColor);
        glUniform2f(sprite.fogRange, f.fogStart, f.fogEnd);
        glUniform1i(sprite.texture, 0);
        glActiveTexture(GL_TEXTURE0);

        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.spriteVertices.size() * sizeof(SpriteVertex)),
                     f.spriteVertices.data(), GL_STREAM_DRAW);
        // Goes to spriteIbo, through the vertex array bound above. The sprites of the whole frame
        // are sent once and the batches below take ranges of it.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.spriteIndices.size() * sizeof(uint32_t)),
                     f.spriteIndices.data(), GL_STREAM_DRAW);
        for (const SpriteBatch& batch : f.sprites) {
            glBindTexture(GL_TEXTURE_2D, TextureFor(batch.texture));
            // The last argument is an offset in bytes, not an index: firstIndex 6 starts at byte
            // 24.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(batch.firstIndex * sizeof(uint32_t)));
            ++stats.drawCalls;
        }
        // Depth writes go back on, as DrawMeshes leaves them too.
        glDepthMask(GL_TRUE);
    }

    // ------------------------------------------------------------------------------------------------ overlays

    void DrawOverlays(const RenderFrame& f, PixelSize target, RenderStats& stats) {
        if (f.overlays.empty()) return;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glEnable(GL_SCISSOR_TEST);
        glUseProgram(overlay.id);
        glUniform2f(overlay.screenSize, static_cast<float>(target.width), static_cast<float>(target.height));
        glUniform1i(overlay.texture, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(overlayVao);
        for (const DrawList2D* list : f.overlays) {
            if (list->commands.empty()) continue;
            glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->vertices.size() * sizeof(Vertex2D)),
                         list->vertices.data(), GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->indices.size() * sizeof(uint32_t)),
                         list->indices.data(), GL_STREAM_DRAW);
            for (const DrawCommand2D& command : list->commands) {
                // Skips ranges that run past the list's indices: 12 from index 90 in a list of 100
                // would end at 102. The sum is made in size_t so that it does not wrap at 32 bits.
                if (command.indexCount == 0 ||
                    static_cast<size_t>(command.firstIndex) + command.indexCount > list->indices.size()) {
                    continue;
                }
                // Clip rectangles are top-left pixels; GL's scissor counts rows from the bottom.
                const int x0 = std::clamp(static_cast<int>(std::floor(command.clip.x0)), 0, target.width);
                const int x1 = std::clamp(static_cast<int>(std::ceil(std::min(command.clip.x1, 1e8f))), 0, target.width);
                const int y0 = std::clamp(static_cast<int>(std::floor(command.clip.y0)), 0, target.height);
                const int y1 = std::clamp(static_cast<int>(std::ceil(std::min(command.clip.y1, 1e8f))), 0, target.height);
                // Nothing would be visible, and glScissor rejects a negative width or height.
                if (x1 <= x0 || y1 <= y0) continue;
                // On a target 1920 high, a clip from row 100 to row 300 starts at 1920 - 300 =
                // 1620 from the bottom and is 200 high.
                glScissor(x0, target.height - y1, x1 - x0, y1 - y0);
                glBindTexture(GL_TEXTURE_2D, TextureFor(command.texture));
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<size_t>(command.firstIndex) * sizeof(uint32_t)));
                ++stats.drawCalls;
            }
        }
        // Capture blits to the window after this, and a scissor left on would crop that copy to
        // the last command's rectangle.
        glDisable(GL_SCISSOR_TEST);
    }

    // ------------------------------------------------------------------------------------------------ capture

    bool BindCaptureTarget(PixelSize size) {
        if (!captureFbo) {
            glGenFramebuffers(1, &captureFbo);
            glGenRenderbuffers(1, &captureColor);
            glGenRenderbuffers(1, &captureDepth);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, captureFbo);
        if (captureSize != size) {
            glBindRenderbuffer(GL_RENDERBUFFER, captureColor);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width, size.height);
            glBindRenderbuffer(GL_RENDERBUFFER, captureDepth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, captureColor);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, captureDepth);
            captureSize = size;
        }
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
};

GlRenderBackend::GlRenderBackend(Window& window) : m_window(window), m_gl(std::make_unique<Gl>()) {}

// Deleting GL objects acts on the current context, so the window's own is selected before the Gl
// goes.
GlRenderBackend::~GlRenderBackend() {
    m_window.MakeCurrent();
    m_gl.reset();
}

// Returns null when a required program does not build; the partly built backend is then freed on
// the way out. Optional features that fail do not stop it, they just come back switched off in
// Features().
std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(Window& window, const RenderFeatures& allowed) {
    window.MakeCurrent();
    std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend(window));
    std::string error;
    if (!backend->m_gl->Build(error)) {
        Log::Error("render: the OpenGL shaders do not build: {}", error);
        return nullptr;
    }
    backend->m_gl->DetectFeatures(allowed);
    return backend;
}

RenderFeatures GlRenderBackend::Features() const { return m_gl->features; }

PixelSize GlRenderBackend::ScreenSize() const { return m_window.DrawableSize(); }

// Framebuffer 0 is the window's own. The size is asked for on each call, so a resized window takes
// effect with the next frame.
void GlRenderBackend::Draw(const RenderFrame& frame, RenderStats& stats) {
    m_gl->DrawFrame(frame, 0, ScreenSize(), stats);
}

// Draws the frame offscreen at the window's size, reads it into `image` and shows it in the window
// as well. The two early returns leave `image` untouched.
bool GlRenderBackend::Capture(const RenderFrame& frame, Image2D& image, RenderStats& stats) {
    const PixelSize size = ScreenSize();
    if (size.width <= 0 || size.height <= 0) return false;
    if (!m_gl->BindCaptureTarget(size)) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Log::Error("render: the offscreen framebuffer is incomplete");
        return false;
    }
    m_gl->DrawFrame(frame, m_gl->captureFbo, size, stats);

    image.width = size.width;
    image.height = size.height;
    image.rgba.resize(static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads from the capture framebuffer, which DrawFrame leaves bound as its target.
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL reads rows bottom up; images are stored top down.
    const size_t row = static_cast<size_t>(size.width) * 4;
    // Swaps rows from the outside in. With a height of 5 it swaps rows 0 and 4, then 1 and 3; the
    // middle row is already in place.
    for (int y = 0; y < size.height / 2; ++y) {
        std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>((size.height - 1 - y) * row));
    }
    // Tells TextureFor that the pixels have changed, should the same image be drawn as a texture.
    ++image.version;

    // Show the same picture in the window.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_gl->captureFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Both sides have the same size, so pixels are copied one to one and need no filtering.
    glBlitFramebuffer(0, 0, size.width, size.height, 0, 0, size.width, size.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

}  // namespace engine
