#include "engine/window/FrameLimiter.h"

#include <chrono>
#include <thread>

namespace engine {

FrameLimiter::FrameLimiter(double interval, Clock clock, Sleep sleep)
    : m_interval(interval), m_clock(std::move(clock)), m_sleep(std::move(sleep)) {
    if (!m_clock) {
        m_clock = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    }
    if (!m_sleep) m_sleep = [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); };
}

void FrameLimiter::Wait() {
    const double now = m_clock();
    if (m_next < 0 || now >= m_next) {
        // On time or late: the next frame is due one interval from now, so a stall does not bring a burst.
        m_next = now + m_interval;
        return;
    }
    m_sleep(m_next - now);
    m_next += m_interval;
}

}  // namespace engine
