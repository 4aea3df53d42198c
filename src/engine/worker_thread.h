#pragma once
// The thread of a dialog's worker. Stopping waits a bounded time; a worker
// that has not ended by then is detached, never killed. The worker keeps
// what it uses alive through its own shared state, so a detached worker
// touches nothing that its dialog freed.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace vx {

class WorkerThread {
  public:
    WorkerThread() = default;
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts fn on a new thread (a running worker is first stopped with no wait).
    void Start(std::function<void()> fn);
    bool IsStarted() const { return thread_.joinable(); }
    // Waits up to timeoutMs for the worker to end, running pump (when
    // given) every few milliseconds meanwhile. True when it ended (it is
    // joined); false when it still runs (it is detached). True when none runs.
    bool Stop(unsigned timeoutMs, const std::function<void()>& pump = {});

  private:
    struct Done {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
    };
    std::shared_ptr<Done> done_;
    std::thread thread_;
};

}  // namespace vx
