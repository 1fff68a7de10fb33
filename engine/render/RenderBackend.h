#pragma once
// What draws a RenderFrame: the OpenGL backend, or the null backend of headless runs.

#include "engine/render/RenderFrame.h"
#include "engine/window/Window.h"

namespace engine {

// What a backend can draw beyond plain lit meshes; without a feature the frame takes the simpler path.
struct RenderFeatures {
    bool shadowMaps = true;    // else blob shadows
    bool scaledWorld = true;   // the world drawn smaller and scaled up; else at the screen's size
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual RenderFeatures Features() const { return {}; }
    virtual PixelSize ScreenSize() const = 0;
    // False when the backend draws nothing, so the system skips building sprite geometry for it.
    virtual bool Draws() const = 0;
    // Draws the frame to the screen, counting draw calls into stats.
    virtual void Draw(const RenderFrame& frame, RenderStats& stats) = 0;
    // Draws the frame into an offscreen image the size of the screen (and to the screen); false if it cannot.
    virtual bool Capture(const RenderFrame& frame, Image2D& image, RenderStats& stats) = 0;
};

// Headless: a screen size for cameras and the UI, and no drawing at all.
class NullRenderBackend final : public RenderBackend {
public:
    explicit NullRenderBackend(PixelSize screen = {540, 960}) : m_screen(screen) {}
    PixelSize ScreenSize() const override { return m_screen; }
    void SetScreenSize(PixelSize screen) { m_screen = screen; }
    bool Draws() const override { return false; }
    void Draw(const RenderFrame&, RenderStats&) override {}
    bool Capture(const RenderFrame&, Image2D&, RenderStats&) override { return false; }

private:
    PixelSize m_screen;
};

}  // namespace engine
