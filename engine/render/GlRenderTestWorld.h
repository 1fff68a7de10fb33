#pragma once
// Test fixture for tests that draw with OpenGL: a TestWorld with the GL renderer on one hidden 180 × 320 window
// (the default portrait shape, small to keep software rendering quick) shared by the whole test program. Where no
// window with OpenGL 3.3 can be opened the test is skipped, saying why.

#include "engine/render/RenderSystem.h"
#include "engine/testing/TestWorld.h"
#include "engine/window/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace engine {

class GlRenderTestWorld : public TestWorld {
protected:
    static constexpr PixelSize kScreen {180, 320};

    // Opened on first use and kept until the program ends; null when GL is not available.
    static Window* SharedWindow() {
        static std::unique_ptr<Window> window =
            Window::Create({.width = kScreen.width, .height = kScreen.height, .offscreen = true});
        return window.get();
    }

    void SetUp() override {
        Window* window = SharedWindow();
        if (!window) GTEST_SKIP() << "OpenGL 3.3 is not available here (no display and no EGL offscreen driver)";
        auto render = RenderSystem::CreateGl(*window, AllowedFeatures());
        ASSERT_TRUE(render) << "the GL renderer did not start";
        m_render = &GetEngine().AddSystem(std::move(render));
    }

    // What the backend may use; a fixture switches features off to check the simpler paths.
    virtual RenderFeatures AllowedFeatures() const { return {}; }

    // Renders one more frame offscreen and returns its pixels.
    const Image2D& CaptureFrame() {
        m_render->RequestCapture(GetTime().FrameCount() + 1);
        Frames(1);
        static const Image2D empty;
        return m_render->LastCapture() ? *m_render->LastCapture() : empty;
    }

    RenderSystem* m_render = nullptr;
};

// The colour of one pixel of an image (x to the right, y down from the top row).
inline Color PixelAt(const Image2D& image, int x, int y) {
    const uint8_t* p = &image.rgba.at((static_cast<size_t>(y) * static_cast<size_t>(image.width) + x) * 4);
    return Color(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f);
}

// Within `tolerance` per channel (0..1), alpha ignored.
inline ::testing::AssertionResult ColorNear(const Color& actual, const Color& expected, float tolerance) {
    if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
        std::fabs(actual.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "colour " << actual.ToHex() << " is not within " << tolerance << " of "
                                         << expected.ToHex();
}

}  // namespace engine
