#pragma once
// Draws RenderFrames with OpenGL 3.3 core into a window (or, for captures, into an offscreen framebuffer).
// GL types and headers stay in the .cpp; this header only names the backend.

#include "engine/render/RenderBackend.h"

#include <memory>

namespace engine {

class Window;

class GlRenderBackend final : public RenderBackend {
public:
    // The window's GL context must be current. Null, after one error line, if the shaders do not build. A feature
    // the driver lacks, or that `allowed` switches off, leaves its simpler path (one log line when the driver lacks it).
    static std::unique_ptr<GlRenderBackend> Create(Window& window, const RenderFeatures& allowed = {});
    ~GlRenderBackend() override;

    RenderFeatures Features() const override;
    PixelSize ScreenSize() const override;
    bool Draws() const override { return true; }
    void Draw(const RenderFrame& frame, RenderStats& stats) override;
    bool Capture(const RenderFrame& frame, Image2D& image, RenderStats& stats) override;

private:
    struct Gl;
    explicit GlRenderBackend(Window& window);

    Window& m_window;
    std::unique_ptr<Gl> m_gl;
};

}  // namespace engine
