#pragma once
// One background thread that runs navmesh bakes in submission order, so a level load hands its bake off and the
// frame goes on. A job carries its own copy of the geometry: nothing the main thread keeps changing is read off it.
//
// Submit, Cancel and TakeResult are called from the owner's thread; the bake function runs on the worker and must
// touch no shared state (NavMeshBuilder::Build qualifies: it neither caches nor logs). Destroying the worker
// cancels every job and waits for the bake in progress to stop at its next stage.

#include "engine/navigation/NavMeshBuilder.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace engine {

using NavBakeFunction = std::function<NavBakeResult(const NavMeshBuildSettings& settings,
                                                    const NavMeshSource& source, uint64_t inputHash,
                                                    const std::atomic<bool>& cancel)>;

class NavBakeWorker {
public:
    struct Job {
        Job(const NavMeshBuildSettings& s, NavMeshSource g, uint64_t hash)
            : settings(s), source(std::move(g)), inputHash(hash) {}
        const NavMeshBuildSettings settings;
        // The worker reads it until the result is set; after that the owner may take its storage back.
        NavMeshSource source;
        const uint64_t inputHash;
        std::atomic<bool> cancel{false};

    private:
        friend class NavBakeWorker;
        std::optional<NavBakeResult> result;   // guarded by the worker's mutex
    };

    explicit NavBakeWorker(NavBakeFunction bake);
    ~NavBakeWorker();
    NavBakeWorker(const NavBakeWorker&) = delete;
    NavBakeWorker& operator=(const NavBakeWorker&) = delete;

    std::shared_ptr<Job> Submit(const NavMeshBuildSettings& settings, NavMeshSource source, uint64_t inputHash);
    // A job not yet started is dropped; one in progress stops at its next stage.
    void Cancel(Job& job);
    // The finished job's result, moved out once; none while it is queued or baking.
    std::optional<NavBakeResult> TakeResult(Job& job);
    // Waits until a submitted, not cancelled job is done, then as TakeResult.
    NavBakeResult AwaitResult(Job& job);

private:
    void Run();
    NavBakeResult Bake(const Job& job) const;

    NavBakeFunction m_bake;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::vector<std::shared_ptr<Job>> m_queue;   // oldest first
    std::shared_ptr<Job> m_running;
    bool m_stopping = false;
    std::thread m_thread;   // last: it starts once everything it reads exists
};

}  // namespace engine
