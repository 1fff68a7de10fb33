#pragma once
// The renderer as an engine system. Render components (Camera, Light, RenderSettings, MeshRenderer, TextRenderer,
// LineRenderer, TrailRenderer, ParticleBurst) register with it when enabled; in the Render phase it builds a
// RenderFrame from them — culled, batched by material and mesh, opaque ones nearest first and transparent ones
// back to front — and hands it to its backend: OpenGL in a window, or the null backend for headless runs (the
// world works the same, nothing is drawn). Add the system before instantiating content, so components find it when they are enabled.
//
// Shadows follow the graphics quality: a shadow map from the first light, fitted to what the camera sees of the play
// area (ShadowFrustum.h), or blob shadows under the casters when the quality asks for them or the backend cannot
// draw shadow maps. The quality level indexes the levels of content/settings/quality.json (RenderQuality.h).
//
// Screen-space overlays (the UI canvas's DrawList2D) are handed in every frame before Render and drawn on top.
// Screenshots: RequestCapture(frame) renders that frame offscreen too; LastCapture() then holds its pixels
// and SavePng (Screenshot.h) writes them.

#include "engine/app/EngineSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/WorldFont.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Camera;
class Light;
class RenderSettings;
class MeshRenderer;
class TextRenderer;
class LineRenderer;
class TrailRenderer;
class ParticleBurst;
class Mesh;
class Window;

class RenderSystem final : public EngineSystem {
public:
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;

    static std::unique_ptr<RenderSystem> CreateNull(PixelSize screen = {540, 960});
    // The OpenGL renderer for a window whose context is current; null (after one error line) if it cannot start.
    static std::unique_ptr<RenderSystem> CreateGl(Window& window, const RenderFeatures& allowed = {});
    // The running engine's render system, or null.
    static RenderSystem* Find();

    PixelSize ScreenSize() const { return m_backend->ScreenSize(); }
    RenderBackend& Backend() { return *m_backend; }

    // Draws the list over the world this frame, after lists handed in earlier. It must stay alive and unchanged
    // until this frame's Render phase has run (the UI canvas hands its list in during LateFrame).
    void DrawOverlay(const DrawList2D& list) { m_overlays.push_back(&list); }

    // Also renders the frame whose Time::FrameCount() is `frame` into an offscreen image.
    void RequestCapture(int64_t frame) { m_captureFrame = frame; }
    // The pixels of the last captured frame, or null when none was captured (or the backend cannot capture).
    const Image2D* LastCapture() const { return m_capture ? &*m_capture : nullptr; }

    // The quality level to draw at, applied from the content's levels at the next frame (level 0 until set).
    void SetQualityLevel(int level);
    int QualityLevel() const { return m_qualityLevel; }
    // Draws at this quality, whatever the level (tools, tests and benchmarks without the game's content).
    void SetQuality(const RenderQuality& quality);
    const RenderQuality& Quality() const { return m_quality; }

    const RenderStats& Stats() const { return m_stats; }
    const RenderFrame& LastFrame() const { return m_frame; }

    // The first enabled camera; the one that renders.
    Camera* MainCamera() const { return m_cameras.empty() ? nullptr : m_cameras.front(); }

    void Render() override;

    // Registration, called by the components in OnEnable / OnDisable.
    void Register(Camera& c) { m_cameras.push_back(&c); }
    void Unregister(Camera& c) { Erase(m_cameras, &c); }
    void Register(Light& c) { m_lights.push_back(&c); }
    void Unregister(Light& c) { Erase(m_lights, &c); }
    void Register(RenderSettings& c) { m_settings.push_back(&c); }
    void Unregister(RenderSettings& c) { Erase(m_settings, &c); }
    void Register(MeshRenderer& c) { m_meshes.push_back(&c); }
    void Unregister(MeshRenderer& c) { Erase(m_meshes, &c); }
    void Register(TextRenderer& c) { m_texts.push_back(&c); }
    void Unregister(TextRenderer& c) { Erase(m_texts, &c); }
    void Register(LineRenderer& c) { m_lines.push_back(&c); }
    void Unregister(LineRenderer& c) { Erase(m_lines, &c); }
    void Register(TrailRenderer& c) { m_trails.push_back(&c); }
    void Unregister(TrailRenderer& c) { Erase(m_trails, &c); }
    void Register(ParticleBurst& c) { m_particles.push_back(&c); }
    void Unregister(ParticleBurst& c) { Erase(m_particles, &c); }

    static constexpr int kMaxBlobShadows = 16;   // nearest casters to the camera; the shader loops over them
    // A renderer whose bounding sphere is narrower than this on screen draws its mesh's low-detail version.
    static constexpr float kLowDetailPixels = 48.f;

private:
    template <class T> static void Erase(std::vector<T*>& list, T* item) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (*it == item) {
                list.erase(it);   // keeps creation order, so batches come out the same every run
                return;
            }
        }
    }

    void BuildFrame();
    void BuildMeshBatches(const Matrix4& viewProjection);
    void ApplyQualityLevel();
    void BuildShadowCasters();
    void BuildBlobShadows();
    void BuildSprites();
    WorldFont* Font();

    std::unique_ptr<RenderBackend> m_backend;
    RenderFrame m_frame;
    std::vector<const DrawList2D*> m_overlays;   // handed in for the coming Render
    RenderStats m_stats;
    std::optional<int64_t> m_captureFrame;
    std::optional<Image2D> m_capture;
    std::unique_ptr<WorldFont> m_font;
    bool m_fontFailed = false;
    std::unique_ptr<Image2D> m_particleImage;
    RenderQuality m_quality;
    int m_qualityLevel = 0;
    bool m_qualityPending = true;   // the level is looked up in the content at the next frame

    std::vector<Camera*> m_cameras;
    std::vector<Light*> m_lights;
    std::vector<RenderSettings*> m_settings;
    std::vector<MeshRenderer*> m_meshes;
    std::vector<TextRenderer*> m_texts;
    std::vector<LineRenderer*> m_lines;
    std::vector<TrailRenderer*> m_trails;
    std::vector<ParticleBurst*> m_particles;

    struct SortItem {
        MeshRenderer* renderer;
        const Mesh* mesh;   // the renderer's mesh or its low-detail version
        float depth;
        uint32_t order;     // creation order among this frame's items, the last tie-break
    };
    // Lists refilled every frame; kept so a warmed-up frame takes nothing from the heap.
    std::vector<SortItem> m_opaqueScratch;
    std::vector<SortItem> m_transparentScratch;
    std::vector<SortItem> m_casterScratch;
    std::vector<Vector3> m_pointScratch;
    std::vector<float> m_ageScratch;
    std::vector<WorldFont::Quad> m_quadScratch;
};

}  // namespace engine
