#pragma once
// Keeps a window loop from drawing faster than the display shows. A swap that waits for the display (vsync)
// already paces the loop and the limiter never sleeps; where it does not wait (Xvfb, a driver without swap
// control) the loop would spin a core, so Wait() sleeps out the rest of the frame's interval. A frame that ran
// late is not made up by shorter ones.

#include <functional>

namespace engine {

class FrameLimiter {
public:
    using Clock = std::function<double()>;          // seconds, steady
    using Sleep = std::function<void(double)>;      // sleeps about that many seconds

    // An empty clock or sleep uses the steady clock and the thread's sleep.
    explicit FrameLimiter(double interval, Clock clock = {}, Sleep sleep = {});

    double Interval() const { return m_interval; }
    // Call once per frame, after it has been shown.
    void Wait();

private:
    double m_interval;
    Clock m_clock;
    Sleep m_sleep;
    double m_next = -1;   // when the coming frame may begin; < 0 before the first Wait
};

}  // namespace engine
