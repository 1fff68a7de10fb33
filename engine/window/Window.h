#pragma once
// The desktop window: an SDL window with an OpenGL 3.3 core context (through libepoxy), and the event pump that
// turns SDL's events into engine notices (quit, focus, pause) and pointer/key input. In a browser the window is
// the page's canvas with a WebGL 2 context, and touches arrive as SDL's finger events.
//
// Offscreen windows are hidden and, when there is no display at all, use SDL's offscreen video driver (EGL
// without X), so screenshots and GL tests run on servers and CI. SDL_VIDEODRIVER set by the caller wins.

#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

class Engine;

struct WindowOptions {
    int width = 540;    // window pixels; portrait by default
    int height = 960;
    std::string title = "Tallowmere";
    bool resizable = true;
    bool vsync = true;
    bool offscreen = false;   // hidden window, for screenshots and tests
};

struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

class Window {
public:
    // Opens the window and makes its GL context current. Without a display or without OpenGL 3.3 it logs one
    // error line saying why and returns null, so the caller can fall back to a headless run or exit cleanly.
    static std::unique_ptr<Window> Create(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size in window units (what pointer events use before scaling) and in framebuffer pixels. They differ on
    // high-density displays; the pump reports pointer positions in framebuffer pixels, like the renderer.
    PixelSize Size() const;
    PixelSize DrawableSize() const;
    bool IsOffscreen() const { return m_offscreen; }
    const std::string& VideoDriver() const { return m_driver; }
    const std::string& GlVersion() const { return m_glVersion; }

    // Seconds between the refreshes of the display the window is on; 1/60 when the display does not say.
    double RefreshInterval() const;

    void MakeCurrent();
    void SwapBuffers();

    // Drains SDL's event queue: quit → Time::NotifyApplicationQuit and Engine::RequestQuit; focus → Time::NotifyFocus
    // (and the input source, which releases held buttons); minimise/restore and backgrounding → Time::
    // NotifyApplicationPause; mouse, touch and keys → the engine's Input, when its source is a DesktopInputSource
    // or lies beneath the attached one.
    void PumpEvents(Engine& engine);
    void HandleEvent(const SDL_Event& event, Engine& engine);

private:
    Window() = default;

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    std::string m_driver;
    std::string m_glVersion;
    bool m_offscreen = false;
    bool m_minimized = false;
};

}  // namespace engine
