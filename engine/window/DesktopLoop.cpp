#include "engine/window/DesktopLoop.h"

#include "engine/app/Engine.h"
#include "engine/window/FrameLimiter.h"
#include "engine/window/Window.h"

#include <chrono>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {

struct BrowserLoop {
    Engine& engine;
    Window& window;
    DesktopLoopOptions options;
    float delta = 0;
    double lastMs = 0;
    int frames = 0;

    bool Done() const {
        return engine.QuitRequested() || (options.maxFrames > 0 && frames >= options.maxFrames);
    }

    void End() {
        emscripten_cancel_main_loop();
        if (options.finished) options.finished(frames);
    }

    void Frame() {
        if (Done()) return End();
        window.PumpEvents(engine);
        if (engine.QuitRequested()) return End();
        engine.Frame(delta);
        ++frames;
        if (options.afterFrame && !options.afterFrame()) return End();
        if (options.fixedDelta > 0) return;
        const double now = emscripten_get_now();
        delta = static_cast<float>((now - lastMs) / 1000.0);
        lastMs = now;
    }

    static void OnAnimationFrame(void* loop) { static_cast<BrowserLoop*>(loop)->Frame(); }
};

}  // namespace

int DesktopLoop::Run(const DesktopLoopOptions& options) {
    // Lives as long as the page: the loop outlasts this call.
    static BrowserLoop* loop = nullptr;
    delete loop;
    loop = new BrowserLoop{m_engine, m_window, options};
    loop->delta = options.fixedDelta > 0 ? options.fixedDelta : m_engine.Options().frameDelta;
    loop->lastMs = emscripten_get_now();
    // 0 frames per second: the browser's animation frames; true: this call does not return.
    emscripten_set_main_loop_arg(BrowserLoop::OnAnimationFrame, loop, 0, true);
    return 0;
}

#else

int DesktopLoop::Run(const DesktopLoopOptions& options) {
    using Clock = std::chrono::steady_clock;
    const bool realClock = options.fixedDelta <= 0;
    // A little under the refresh interval, so a loop the swap already paces never waits here as well.
    FrameLimiter limiter(m_window.RefreshInterval() * 0.97);
    // The first frame has no previous one to measure from; it gets the engine's nominal frame length.
    float delta = realClock ? m_engine.Options().frameDelta : options.fixedDelta;
    Clock::time_point last = Clock::now();
    int frames = 0;
    while (!m_engine.QuitRequested() && (options.maxFrames <= 0 || frames < options.maxFrames)) {
        m_window.PumpEvents(m_engine);
        if (m_engine.QuitRequested()) break;
        m_engine.Frame(delta);
        m_window.SwapBuffers();
        ++frames;
        if (options.afterFrame && !options.afterFrame()) break;
        // A minimised window's swap does not wait for the display; keep a paused game from spinning a core.
        if (m_engine.GetTime().IsApplicationPaused()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!realClock) continue;
        limiter.Wait();
        const Clock::time_point now = Clock::now();
        delta = std::chrono::duration<float>(now - last).count();
        last = now;
    }
    if (options.finished) options.finished(frames);
    return frames;
}

#endif

}  // namespace engine
