#pragma once
// Runs the engine in a window: each frame pumps the window's events, runs Engine::Frame with the time that really
// passed since the previous frame, and shows the picture. On the real clock the loop draws no faster than the
// display refreshes, whether or not the swap waits for it (FrameLimiter).
//
// In a browser the page's animation callback is the loop: Run hands the frames to it and does not return (its
// caller's stack stays as it is); when the loop ends, `finished` is called from the last callback.

#include <functional>

namespace engine {

class Engine;
class Window;

struct DesktopLoopOptions {
    int maxFrames = 0;      // stop after this many frames; 0 runs until the engine is asked to quit
    float fixedDelta = 0;   // seconds per frame instead of the real clock (reproducible screenshots, drawn as fast
                            // as the machine can); 0: real clock
    std::function<bool()> afterFrame = {};   // called once each frame is shown; false ends the loop
    std::function<void(int frames)> finished = {};   // called once the loop has ended, with the frames run
};

class DesktopLoop {
public:
    DesktopLoop(Engine& engine, Window& window) : m_engine(engine), m_window(window) {}

    // Returns the number of frames run (never, in a browser).
    int Run(const DesktopLoopOptions& options = {});

private:
    Engine& m_engine;
    Window& m_window;
};

}  // namespace engine
