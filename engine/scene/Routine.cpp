/*
 * Builds the awaitables that suspend a routine, each stamped with the current frame so the wait
 * can last beyond it.
 */
#include "engine/scene/Routine.h"

#include "engine/time/Time.h"

namespace engine {

WaitAwaiter NextFrame() {
    RoutineWait wait;
    // The kind stays at its default, NextFrame.
    wait.frame = Time::Current().FrameCount();
    return {std::move(wait)};
}

WaitAwaiter Wait(float seconds) {
    const Time& time = Time::Current();
    RoutineWait wait;
    wait.kind = WaitKind::GameTime;
    // An absolute deadline: Wait(0.5f) at game time 10 is due at 10.5.
    wait.until = time.GameTime() + seconds;
    wait.frame = time.FrameCount();
    return {std::move(wait)};
}

WaitAwaiter WaitRealtime(float seconds) {
    const Time& time = Time::Current();
    RoutineWait wait;
    wait.kind = WaitKind::RealTime;
    // Measured on the real clock, so a game pause does not extend it.
    wait.until = time.RealtimeSinceStartup() + seconds;
    wait.frame = time.FrameCount();
    return {std::move(wait)};
}

WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    RoutineWait wait;
    wait.kind = WaitKind::Until;
    wait.predicate = std::move(predicate);
    wait.frame = Time::Current().FrameCount();
    return {std::move(wait)};
}

}  // namespace engine
