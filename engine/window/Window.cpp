/*
 * Opens an SDL window with a GL context and turns SDL's events into calls on the engine's Time,
 * its quit request and its desktop input source. Window::Create works in a fixed order: video
 * driver, GL attributes, window, context, version check, swap interval. A failure at one of the
 * required steps returns null, and the destructor undoes whatever had been made by then.
 * Afterwards PumpEvents empties SDL's queue into HandleEvent, which can also be called directly
 * with a single event.
 */
#include "engine/window/Window.h"

#include "engine/app/Engine.h"
#include "engine/input/DesktopInputSource.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/window/OpenGL.h"

#include <SDL.h>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

#include <cstdlib>
#include <optional>

namespace engine {
namespace {

// A variable that is set but empty counts as no display.
bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

#ifndef __EMSCRIPTEN__
// SDL unloads the GL driver with the last window; under AddressSanitizer the driver's one-time allocations then
// show up as leaks from an unnamed module that no suppression can match. Keeping the driver mapped until exit
// lets the leak checker see them as reachable (and makes the next window's context quicker to create).
int PinDriverModule(dl_phdr_info* info, size_t, void*) {
    // A module may come without a name, and a string_view must not be built from null.
    const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
    if (name.find("_dri.so") != std::string_view::npos) {
        // RTLD_NOLOAD only finds a module that is already mapped, so nothing new is loaded;
        // RTLD_NODELETE then marks it to stay mapped after its last close. The handle itself is
        // not needed for that.
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    // Zero tells dl_iterate_phdr to go on to the next module; any other value would end the walk.
    return 0;
}
#endif

// The context the renderer's shaders are written for: OpenGL 3.3 core, or OpenGL ES 3.0 (WebGL 2) in a browser.
#ifdef __EMSCRIPTEN__
constexpr const char* kContextName = "WebGL 2";
#else
constexpr const char* kContextName = "OpenGL 3.3 core";
#endif

// SDL reads these attributes when the window and its context are created, so this must run before
// SDL_CreateWindow. They are global to SDL, and the reset clears whatever an earlier window asked
// for.
void RequestGlContext() {
    SDL_GL_ResetAttributes();
#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// Whether the context made current offers what the renderer needs; logs why not.
bool GlContextIsEnough() {
#ifdef __EMSCRIPTEN__
    // The browser hands out WebGL 2 or no context at all.
    return true;
#else
    // epoxy reports the version as ten times the major plus the minor number, so 33 means 3.3. It
    // asks the current context, so one must have been made first.
    if (epoxy_is_desktop_gl() && epoxy_gl_version() >= 33) return true;
    Log::Error("window: OpenGL 3.3 core is needed, the driver offers {}",
               reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return false;
#endif
}

// Tries the named keys first, then the function keys, then the ASCII range; a key that fits none
// gives nullopt and is dropped by the caller. The function keys are mapped by offset: SDLK_F3 is
// SDLK_F1 + 2 and becomes Key::F1 + 2, so Key must keep F1 to F12 consecutive and in order.
std::optional<Key> KeyFromSdl(SDL_Keycode code) {
    switch (code) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_AC_BACK: return Key::Escape;   // a phone's back button
        case SDLK_KP_ENTER: return Key::Enter;
        default: break;
    }
    // SDL numbers F1..F12 consecutively.
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    // Letters, digits, space, return and escape have ASCII key codes in SDL.
    if (code >= 0 && code < 128) return KeyFromChar(static_cast<char>(code));
    return std::nullopt;
}

// Null when the engine has no Input system or no desktop source is found in it; HandleEvent then
// skips pointer and key events.
DesktopInputSource* DesktopInputOf(Engine& engine) {
    Input* input = engine.GetSystem<Input>();
    return input ? input->SourceOfType<DesktopInputSource>() : nullptr;
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
    // The caller's SDL_VIDEODRIVER wins; otherwise an offscreen window on a machine without a display uses the
    // EGL-only offscreen driver.
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    // SDL picks its video driver during SDL_InitSubSystem, so the hint has to be set before that
    // call.
    if (options.offscreen && !driverChosen && !HasDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("window: cannot open a display ({}); run headless or set SDL_VIDEODRIVER=offscreen",
                   SDL_GetError());
        return nullptr;
    }

    // From here on an early return destroys this object, and its destructor releases what exists
    // so far and balances the SDL_InitSubSystem above. That is why the object is created only
    // after the init succeeded. The constructor is private, so make_unique cannot be used.
    std::unique_ptr<Window> window(new Window());
    window->m_offscreen = options.offscreen;
    window->m_driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";

    RequestGlContext();

    // With ALLOW_HIGHDPI the framebuffer may have more pixels than the window has units;
    // HandleEvent scales pointer positions for that reason.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    window->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
    if (!window->m_window) {
        Log::Error("window: cannot create a {}x{} OpenGL window on the {} video driver ({})", options.width,
                   options.height, window->m_driver, SDL_GetError());
        return nullptr;
    }
    // SDL also makes the new context current, which the version check and the glGetString calls
    // below depend on.
    window->m_context = SDL_GL_CreateContext(window->m_window);
    if (!window->m_context) {
        Log::Error("window: no {} context on the {} video driver ({})", kContextName, window->m_driver, SDL_GetError());
        return nullptr;
    }
    if (!GlContextIsEnough()) return nullptr;
    window->m_glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
#ifndef __EMSCRIPTEN__
    // Has to wait until a context exists, because creating it is what loads the driver module.
    dl_iterate_phdr(PinDriverModule, nullptr);
#endif

    // Offscreen frames are never shown, so they should not wait for a display refresh.
    if (SDL_GL_SetSwapInterval(options.vsync && !options.offscreen ? 1 : 0) != 0 && options.vsync) {
        // Not fatal: the window is still returned, and DesktopLoop's limiter paces the frames when
        // the swap does not wait.
        Log::Warning("window: vsync is not available ({})", SDL_GetError());
    }
    const PixelSize drawable = window->DrawableSize();
    Log::Info("window: {}x{} pixels, OpenGL {} ({}), video driver {}", drawable.width, drawable.height,
              window->m_glVersion, reinterpret_cast<const char*>(glGetString(GL_RENDERER)), window->m_driver);
    return window;
}

// Also runs on a half-built window from Create, hence the null checks. The context goes before the
// window it was made for, and the video subsystem last.
Window::~Window() {
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PixelSize Window::Size() const {
    PixelSize size;
    SDL_GetWindowSize(m_window, &size.width, &size.height);
    return size;
}

PixelSize Window::DrawableSize() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(m_window, &size.width, &size.height);
    return size;
}

// SDL reports a refresh rate of 0 when it is unknown, which would divide by zero, so that case and
// failed queries use the fallback. A 144 Hz display gives about 0.0069 seconds.
double Window::RefreshInterval() const {
    constexpr double kFallback = 1.0 / 60.0;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    SDL_DisplayMode mode {};
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return kFallback;
    return 1.0 / mode.refresh_rate;
}

void Window::MakeCurrent() { SDL_GL_MakeCurrent(m_window, m_context); }

void Window::SwapBuffers() { SDL_GL_SwapWindow(m_window); }

// Does not stop at a quit event: what is queued behind it is still handled, and the caller checks
// QuitRequested afterwards.
void Window::PumpEvents(Engine& engine) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event, engine);
}

// Quit, focus and pause reach the engine even without a desktop input source; only pointer, touch
// and key events need one.
void Window::HandleEvent(const SDL_Event& event, Engine& engine) {
    Time& time = engine.GetTime();
    DesktopInputSource* input = DesktopInputOf(engine);
    // Mouse positions arrive in window units; the game works in framebuffer pixels.
    const PixelSize size = Size();
    const PixelSize drawable = DrawableSize();
    // A window 540 units wide with a 1080 pixel framebuffer gives a scale of 2, so a click at x =
    // 100 arrives as 200. A zero size falls back to 1 rather than dividing by zero.
    const float scaleX = size.width > 0 ? static_cast<float>(drawable.width) / static_cast<float>(size.width) : 1.f;
    const float scaleY = size.height > 0 ? static_cast<float>(drawable.height) / static_cast<float>(size.height) : 1.f;

    switch (event.type) {
        case SDL_QUIT:
            // SDL may deliver more than one quit event; the check keeps the quit notice to a
            // single call.
            if (!engine.QuitRequested()) {
                time.NotifyApplicationQuit();
                engine.RequestQuit();
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: time.NotifyApplicationPause(true); break;
        case SDL_APP_DIDENTERFOREGROUND: time.NotifyApplicationPause(false); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST: {
                    const bool focused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                    time.NotifyFocus(focused);
                    if (input) input->OnFocus(focused);
                    break;
                }
                case SDL_WINDOWEVENT_MINIMIZED:
                    // Remembered because SDL also sends RESTORED when a maximised window returns
                    // to normal size; only a restore that follows a minimise may end the pause.
                    m_minimized = true;
                    time.NotifyApplicationPause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (m_minimized) {
                        m_minimized = false;
                        time.NotifyApplicationPause(false);
                    }
                    break;
                default: break;
            }
            break;
        // Touches also arrive as synthesised mouse events; the finger events below already cover them.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Only the left button acts as the pointer; other buttons are ignored.
            if (!input || event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                input->OnPointerDown(event.button.x * scaleX, event.button.y * scaleY);
            } else {
                input->OnPointerUp(event.button.x * scaleX, event.button.y * scaleY);
            }
            break;
        case SDL_MOUSEMOTION:
            if (!input || event.motion.which == SDL_TOUCH_MOUSEID) break;
            input->OnPointerMove(event.motion.x * scaleX, event.motion.y * scaleY);
            break;
        // Finger positions are 0..1 across the window.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!input) break;
            // Multiplying by the drawable size gives framebuffer pixels directly, so scaleX and
            // scaleY must not be applied again: 0.5 across 540 pixels is 270.
            const float x = event.tfinger.x * static_cast<float>(drawable.width);
            const float y = event.tfinger.y * static_cast<float>(drawable.height);
            // The id stays the same from touch down to touch up, which lets the source tell
            // several fingers apart.
            const int64_t finger = event.tfinger.fingerId;
            if (event.type == SDL_FINGERDOWN) input->OnTouchDown(finger, x, y);
            else if (event.type == SDL_FINGERMOTION) input->OnTouchMove(finger, x, y);
            else input->OnTouchUp(finger, x, y);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key makes SDL send further KEYDOWN events marked as repeats; passing them on
            // would look like new presses.
            if (!input || event.key.repeat) break;
            if (auto key = KeyFromSdl(event.key.keysym.sym)) input->OnKey(*key, event.type == SDL_KEYDOWN);
            break;
        default: break;
    }
}

}  // namespace engine
