#include "engine/window/DesktopLoop.h"

#include "engine/app/Engine.h"
#include "engine/window/Window.h"

#include <SDL.h>

#include <chrono>

namespace engine {

int DesktopLoop::Run(const DesktopLoopOptions& options) {
    using Clock = std::chrono::steady_clock;
    // The first frame has no previous one to measure from; it gets the engine's nominal frame length.
    float delta = options.fixedDelta > 0 ? options.fixedDelta : m_engine.Options().frameDelta;
    Clock::time_point last = Clock::now();
    int frames = 0;
    while (!m_engine.QuitRequested() && (options.maxFrames <= 0 || frames < options.maxFrames)) {
        m_window.PumpEvents(m_engine);
        if (m_engine.QuitRequested()) break;
        m_engine.Frame(delta);
        m_window.SwapBuffers();
        ++frames;
        // A minimised window's swap does not wait for the display; keep a paused game from spinning a core.
        if (m_engine.GetTime().IsApplicationPaused()) SDL_Delay(50);
        const Clock::time_point now = Clock::now();
        if (options.fixedDelta <= 0) delta = std::chrono::duration<float>(now - last).count();
        last = now;
    }
    return frames;
}

}  // namespace engine
