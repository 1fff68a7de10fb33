#include "engine/render/GlRenderBackend.h"

#include "engine/log/Log.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>

// Sections: programs · GPU caches (meshes, textures) · the scene (meshes, sprites) · overlays · capture.

namespace engine {
namespace {

constexpr uint64_t kEvictAfterFrames = 600;   // GPU copies unused this long are freed

GLuint CompileShader(GLenum kind, const char* body, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    const char* sources[2] = {GlShaders::kDesktopHeader, body};
    glShaderSource(shader, 2, sources, nullptr);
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

GLuint LinkProgram(const char* vertex, const char* fragment, std::string& error) {
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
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

}  // namespace

struct GlRenderBackend::Gl {
    // ------------------------------------------------------------------------------------------------ programs
    struct LitProgram {
        GLuint id = 0;
        GLint viewProjection, color, emission, lit, towardsLight, lightColor, ambient, cameraPosition, specular,
            shininess, fog, fogColor, fogRange, blobCount, blobs, shadowStrength;
    } lit;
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
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        uint64_t lastUsed = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        uint32_t version = 0;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<const Image2D*, GpuTexture> textures;
    GLuint white = 0;
    GLuint instanceBuffer = 0;

    // Streamed geometry: one VAO each for sprites and overlays.
    GLuint spriteVao = 0, spriteVbo = 0, spriteIbo = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;

    // Capture target.
    GLuint captureFbo = 0, captureColor = 0, captureDepth = 0;
    PixelSize captureSize;

    uint64_t frame = 0;

    ~Gl() {
        for (auto& [id, m] : meshes) Free(m);
        for (auto& [image, t] : textures) glDeleteTextures(1, &t.id);
        glDeleteTextures(1, &white);
        glDeleteBuffers(1, &instanceBuffer);
        const GLuint buffers[] = {spriteVbo, spriteIbo, overlayVbo, overlayIbo};
        glDeleteBuffers(4, buffers);
        const GLuint arrays[] = {spriteVao, overlayVao};
        glDeleteVertexArrays(2, arrays);
        glDeleteFramebuffers(1, &captureFbo);
        const GLuint renderbuffers[] = {captureColor, captureDepth};
        glDeleteRenderbuffers(2, renderbuffers);
        glDeleteProgram(lit.id);
        glDeleteProgram(sprite.id);
        glDeleteProgram(overlay.id);
    }

    bool Build(std::string& error) {
        lit.id = LinkProgram(GlShaders::kLitVertex, GlShaders::kLitFragment, error);
        if (!lit.id) return false;
        const auto at = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
        lit.viewProjection = at(lit.id, "u_viewProjection");
        lit.color = at(lit.id, "u_color");
        lit.emission = at(lit.id, "u_emission");
        lit.lit = at(lit.id, "u_lit");
        lit.towardsLight = at(lit.id, "u_towardsLight");
        lit.lightColor = at(lit.id, "u_lightColor");
        lit.ambient = at(lit.id, "u_ambient");
        lit.cameraPosition = at(lit.id, "u_cameraPosition");
        lit.specular = at(lit.id, "u_specular");
        lit.shininess = at(lit.id, "u_shininess");
        lit.fog = at(lit.id, "u_fog");
        lit.fogColor = at(lit.id, "u_fogColor");
        lit.fogRange = at(lit.id, "u_fogRange");
        lit.blobCount = at(lit.id, "u_blobCount");
        lit.blobs = at(lit.id, "u_blobs");
        lit.shadowStrength = at(lit.id, "u_shadowStrength");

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
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenBuffers(1, &instanceBuffer);

        glGenVertexArrays(1, &spriteVao);
        glGenBuffers(1, &spriteVbo);
        glGenBuffers(1, &spriteIbo);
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
        glBindVertexArray(0);
        return true;
    }

    // ------------------------------------------------------------------------------------------------ GPU caches

    static void Free(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }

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

    GLuint TextureFor(const Image2D* image) {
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
        if (added) glGenTextures(1, &gpu.id);
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image->rgba.data());
        // Mipmaps keep scaled-down world text from shimmering; drawn 1:1 (the UI) they change nothing.
        if (image->linearFilter) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, image->linearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, image->linearFilter ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gpu.version = image->version;
        gpu.width = image->width;
        gpu.height = image->height;
        return gpu.id;
    }

    void Evict() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (frame - it->second.lastUsed < kEvictAfterFrames) {
                ++it;
                continue;
            }
            Free(it->second);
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

    void DrawFrame(const RenderFrame& f, PixelSize target, RenderStats& stats) {
        ++frame;
        glViewport(0, 0, target.width, target.height);
        glDisable(GL_SCISSOR_TEST);
        const Color clear = f.hasCamera ? f.clearColor : Color::Black();
        glClearColor(clear.r, clear.g, clear.b, 1.f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Keep the framebuffer's alpha at 1 under blending, so captures are opaque.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (f.hasCamera) {
            DrawMeshes(f, stats);
            DrawSprites(f, stats);
        }
        DrawOverlays(f, target, stats);
        glBindVertexArray(0);
        if (frame % 60 == 0) Evict();
    }

    void DrawMeshes(const RenderFrame& f, RenderStats& stats) {
        if (f.opaque.empty() && f.transparent.empty()) return;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);   // meshes are clockwise seen from the front

        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const auto bytes = static_cast<GLsizeiptr>(f.instances.size() * sizeof(MeshInstance));
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);   // orphan last frame's copy
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, f.instances.data());

        glUseProgram(lit.id);
        const Matrix4 viewProjection = f.projection * f.view;
        glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(lit.cameraPosition, 1, glm::value_ptr(f.cameraPosition));
        glUniform3fv(lit.towardsLight, 1, glm::value_ptr(f.towardsLight));
        SetColor3(lit.lightColor, f.hasLight ? f.lightColor : Color::Black());
        SetColor3(lit.ambient, f.ambient);
        glUniform1f(lit.fog, f.fog ? 1.f : 0.f);
        SetColor3(lit.fogColor, f.fogColor);
        glUniform2f(lit.fogRange, f.fogStart, f.fogEnd);
        Vector4 blobs[RenderSystem::kMaxBlobShadows];
        const int blobCount = static_cast<int>(std::min<size_t>(f.blobs.size(), RenderSystem::kMaxBlobShadows));
        for (int i = 0; i < blobCount; ++i) blobs[i] = Vector4(f.blobs[i].position, f.blobs[i].radius);
        glUniform1i(lit.blobCount, blobCount);
        if (blobCount > 0) glUniform4fv(lit.blobs, blobCount, glm::value_ptr(blobs[0]));

        glDisable(GL_BLEND);
        DrawBatches(f.opaque, f.shadowStrength, stats);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        DrawBatches(f.transparent, f.shadowStrength, stats);
        glDepthMask(GL_TRUE);
    }

    void DrawBatches(const std::vector<MeshBatch>& batches, float shadowStrength, RenderStats& stats) {
        const Material* current = nullptr;
        for (const MeshBatch& batch : batches) {
            if (batch.material != current) {
                current = batch.material;
                const Material& m = *current;
                glUniform4f(lit.color, m.color.r, m.color.g, m.color.b, m.color.a);
                SetColor3(lit.emission, m.emission);
                glUniform1f(lit.lit, m.lit ? 1.f : 0.f);
                glUniform1f(lit.specular, Clamp01(m.GetFloat("specular", 0.f)));
                glUniform1f(lit.shininess, Clamp(m.GetFloat("shininess", 32.f), 1.f, 256.f));
            }
            glUniform1f(lit.shadowStrength, batch.receiveShadows ? shadowStrength : 0.f);
            GpuMesh& gpu = MeshFor(*batch.mesh);
            glBindVertexArray(gpu.vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            const size_t base = batch.firstInstance * sizeof(MeshInstance);
            constexpr auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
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
            ++stats.drawCalls;
        }
    }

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
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.spriteIndices.size() * sizeof(uint32_t)),
                     f.spriteIndices.data(), GL_STREAM_DRAW);
        for (const SpriteBatch& batch : f.sprites) {
            glBindTexture(GL_TEXTURE_2D, TextureFor(batch.texture));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(batch.firstIndex * sizeof(uint32_t)));
            ++stats.drawCalls;
        }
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
                if (command.indexCount == 0 ||
                    static_cast<size_t>(command.firstIndex) + command.indexCount > list->indices.size()) {
                    continue;
                }
                // Clip rectangles are top-left pixels; GL's scissor counts rows from the bottom.
                const int x0 = std::clamp(static_cast<int>(std::floor(command.clip.x0)), 0, target.width);
                const int x1 = std::clamp(static_cast<int>(std::ceil(std::min(command.clip.x1, 1e8f))), 0, target.width);
                const int y0 = std::clamp(static_cast<int>(std::floor(command.clip.y0)), 0, target.height);
                const int y1 = std::clamp(static_cast<int>(std::ceil(std::min(command.clip.y1, 1e8f))), 0, target.height);
                if (x1 <= x0 || y1 <= y0) continue;
                glScissor(x0, target.height - y1, x1 - x0, y1 - y0);
                glBindTexture(GL_TEXTURE_2D, TextureFor(command.texture));
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<size_t>(command.firstIndex) * sizeof(uint32_t)));
                ++stats.drawCalls;
            }
        }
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

GlRenderBackend::~GlRenderBackend() {
    m_window.MakeCurrent();
    m_gl.reset();
}

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(Window& window) {
    window.MakeCurrent();
    std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend(window));
    std::string error;
    if (!backend->m_gl->Build(error)) {
        Log::Error("render: the OpenGL shaders do not build: {}", error);
        return nullptr;
    }
    return backend;
}

PixelSize GlRenderBackend::ScreenSize() const { return m_window.DrawableSize(); }

void GlRenderBackend::Draw(const RenderFrame& frame, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_gl->DrawFrame(frame, ScreenSize(), stats);
}

bool GlRenderBackend::Capture(const RenderFrame& frame, Image2D& image, RenderStats& stats) {
    const PixelSize size = ScreenSize();
    if (size.width <= 0 || size.height <= 0) return false;
    if (!m_gl->BindCaptureTarget(size)) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Log::Error("render: the offscreen framebuffer is incomplete");
        return false;
    }
    m_gl->DrawFrame(frame, size, stats);

    image.width = size.width;
    image.height = size.height;
    image.rgba.resize(static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL reads rows bottom up; images are stored top down.
    const size_t row = static_cast<size_t>(size.width) * 4;
    for (int y = 0; y < size.height / 2; ++y) {
        std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>((size.height - 1 - y) * row));
    }
    ++image.version;

    // Show the same picture in the window.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_gl->captureFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size.width, size.height, 0, 0, size.width, size.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

}  // namespace engine
