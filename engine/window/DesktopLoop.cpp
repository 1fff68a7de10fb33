#include "engine/window/DesktopLoop.h"

#include "engine/app/Engine.h"
#include "engine/window/FrameLimiter.h"
#include "engine/window/Window.h"

#include <chrono>
#include <thread>

namespace engine {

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
    return frames;
}

}  // namespace engine
