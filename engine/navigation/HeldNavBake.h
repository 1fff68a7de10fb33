#pragma once
// For tests of background bakes: a bake function that holds every bake until the test releases it, the bake is
// cancelled or the hold limit runs out, then runs the real build. It notes how many bakes it was given, on which thread they ran and
// whether one saw its cancel flag. The state is shared with the function, so it may outlive the test's fixture.

#include "engine/navigation/NavBakeWorker.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

class HeldNavBake {
public:
    // How long a held bake waits for Release by default before it bakes anyway, so a test that never releases
    // fails on its checks instead of hanging.
    static constexpr std::chrono::milliseconds kGiveUp{10'000};

    NavBakeFunction Function() const {
        return [state = m_state](const NavMeshBuildSettings& settings, const NavMeshSource& source, uint64_t hash,
                                 const std::atomic<bool>& cancel) {
            {
                std::unique_lock lock(state->mutex);
                ++state->calls;
                state->bakeThread = std::this_thread::get_id();
                state->wake.notify_all();
                const auto giveUp = std::chrono::steady_clock::now() + state->holdLimit;
                while (!state->released && !cancel && std::chrono::steady_clock::now() < giveUp) {
                    state->wake.wait_for(lock, std::chrono::milliseconds(1));
                }
                if (cancel) state->sawCancel = true;
            }
            return NavMeshBuilder::Build(settings, source, hash, cancel);
        };
    }

    // A slow bake rather than a stopped one: later bakes go on by themselves after `limit`.
    void HoldAtMost(std::chrono::milliseconds limit) {
        std::lock_guard lock(m_state->mutex);
        m_state->holdLimit = limit;
    }
    void Release(bool released = true) {
        std::lock_guard lock(m_state->mutex);
        m_state->released = released;
        m_state->wake.notify_all();
    }
    // Waits (up to kGiveUp) until the worker has taken `count` bakes in all; false if it has not.
    bool AwaitCalls(int count) const {
        std::unique_lock lock(m_state->mutex);
        return m_state->wake.wait_for(lock, kGiveUp, [&] { return m_state->calls >= count; });
    }
    int Calls() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->calls;
    }
    std::thread::id BakeThread() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->bakeThread;
    }
    bool SawCancel() const {
        std::lock_guard lock(m_state->mutex);
        return m_state->sawCancel;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        bool released = false;
        std::chrono::milliseconds holdLimit = kGiveUp;
        bool sawCancel = false;
        int calls = 0;
        std::thread::id bakeThread;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace engine
