/*
 * Runs bakes one at a time on a background thread. Submit queues a job, Run takes the oldest and
 * bakes it with the mutex released, and the result goes back into the job for TakeResult or
 * AwaitResult to move out. One mutex guards the queue, the running job, the stop flag and the
 * results; the cancel flags are atomic because a bake reads them without it.
 */
#include "engine/navigation/NavBakeWorker.h"

#include <exception>

namespace engine {

#ifdef __EMSCRIPTEN__
// A page has one thread: there a bake runs to its end when it is submitted.
NavBakeWorker::NavBakeWorker(NavBakeFunction bake) : m_bake(std::move(bake)) {}
#else
NavBakeWorker::NavBakeWorker(NavBakeFunction bake) : m_bake(std::move(bake)), m_thread([this] { Run(); }) {}
#endif

NavBakeWorker::~NavBakeWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (const auto& job : m_queue) job->cancel = true;
        m_queue.clear();
        if (m_running) m_running->cancel = true;
    }
    m_wake.notify_all();
    // Under Emscripten no thread was started, so there is nothing to join.
    if (m_thread.joinable()) m_thread.join();
}

std::shared_ptr<NavBakeWorker::Job> NavBakeWorker::Submit(const NavMeshBuildSettings& settings, NavMeshSource source,
                                                          uint64_t inputHash) {
    auto job = std::make_shared<Job>(settings, std::move(source), inputHash);
    {
        std::lock_guard lock(m_mutex);
#ifdef __EMSCRIPTEN__
        job->result = Bake(*job);
        return job;
#endif
        m_queue.push_back(job);
    }
    m_wake.notify_one();
    return job;
}

void NavBakeWorker::Cancel(Job& job) {
    std::lock_guard lock(m_mutex);
    job.cancel = true;
    // A running job has already left the queue, so only its flag reaches it.
    std::erase_if(m_queue, [&](const std::shared_ptr<Job>& queued) { return queued.get() == &job; });
}

std::optional<NavBakeResult> NavBakeWorker::TakeResult(Job& job) {
    std::lock_guard lock(m_mutex);
    std::optional<NavBakeResult> result = std::move(job.result);
    // A moved-from optional still holds a value; without the reset a second call would return an
    // emptied result.
    job.result.reset();
    return result;
}

NavBakeResult NavBakeWorker::AwaitResult(Job& job) {
    std::unique_lock lock(m_mutex);
    // The signal is shared by all jobs, so the predicate checks that this one is done.
    m_finished.wait(lock, [&] { return job.result.has_value(); });
    NavBakeResult result = std::move(*job.result);
    job.result.reset();
    return result;
}

NavBakeResult NavBakeWorker::Bake(const Job& job) const {
    try {
        return m_bake(job.settings, job.source, job.inputHash, job.cancel);
    } catch (const std::exception& e) {
        NavBakeResult result;
        result.error = e.what();
        return result;
    }
}

void NavBakeWorker::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // Checked before the queue, so no further job starts during shutdown.
        if (m_stopping) return;
        m_running = std::move(m_queue.front());
        m_queue.erase(m_queue.begin());
        const std::shared_ptr<Job> job = m_running;
        lock.unlock();
        // Baking unlocked lets the owner submit, poll and cancel meanwhile.
        NavBakeResult result = Bake(*job);
        lock.lock();
        job->result = std::move(result);
        m_running.reset();
        m_finished.notify_all();
    }
}

}  // namespace engine
