#pragma once
// Routines: C++20 coroutines that a component runs across frames.
//
//   Routine Blink() { while (true) { Toggle(); co_await Wait(0.5f); } }
//   StartRoutine(Blink());
//
// A routine runs at once until its first co_await, then resumes in the frame's routine phase (after Update) when
// its wait is over. Every wait lasts at least until the next frame. co_await of another Routine runs it as a
// nested step and continues when it ends. The world destroys a routine's frame when its owner dies.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind : uint8_t { NextFrame, GameTime, RealTime, Until };

struct RoutineWait {
    WaitKind kind = WaitKind::NextFrame;
    double until = 0;                  // GameTime / RealTime deadline
    std::function<bool()> predicate;   // Until
    int64_t frame = 0;                 // frame in which the routine suspended
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;      // the nested routine being awaited, if any
        std::coroutine_handle<promise_type> parent;     // who awaits this one
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto parent = h.promise().parent) {
                    parent.promise().child = {};
                    return parent;   // the awaiting routine continues at once
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : m_handle(handle) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }

    Handle Release() { return std::exchange(m_handle, {}); }

    // Awaiting a routine nests it: it is owned by the awaiting frame and destroyed with it.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept {
        awaiting.promise().child = m_handle;
        m_handle.promise().parent = awaiting;
        return m_handle;   // start the nested routine now
    }
    void await_resume() const noexcept {}

private:
    Handle m_handle;
};

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Awaitables. They record what to wait for in the awaiting routine's promise; the world checks it each frame.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

WaitAwaiter NextFrame();
WaitAwaiter Wait(float seconds);           // game time (scaled; stands still while paused)
WaitAwaiter WaitRealtime(float seconds);   // real time
WaitAwaiter WaitUntil(std::function<bool()> predicate);

}  // namespace engine
