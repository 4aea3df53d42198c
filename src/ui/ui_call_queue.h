#pragma once
// The calls that worker threads make onto the UI thread of a host whose
// modal dialogs run their logic on that thread. While the queue is open (a
// modal dialog runs), a worker's call waits in the queue and the worker
// blocks until the UI thread has run it; while it is closed, the host runs
// the call directly, one direct call at a time.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace vx::ui {

class UiCallQueue {
  public:
    using Clock = std::chrono::steady_clock;

    // Opens the queue when a modal run starts, closes it when the run ends.
    void SetOpen(bool open);
    // Queues fn and blocks until the UI thread has run it. False, with fn
    // not run, when the queue is closed and queueWhenClosed is not set.
    bool CallQueued(const std::function<void()>& fn, bool queueWhenClosed = false);
    // Runs fn on the calling thread, serialised with the other direct calls.
    void CallDirect(const std::function<void()>& fn);

    // On the UI thread: waits until a call is pending or until the deadline.
    void WaitUntil(Clock::time_point deadline);
    // On the UI thread: runs the first pending call; false when none is.
    bool RunFirst();
    // On the UI thread: runs the pending calls until none is left.
    void RunAll();

  private:
    struct Call {
        std::function<void()> fn;
        bool done = false;
    };

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<Call>> calls_;
    bool open_ = false;
    std::mutex directMutex_;
};

}  // namespace vx::ui
