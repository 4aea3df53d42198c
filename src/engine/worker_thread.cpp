/*
 * Runs a dialog's worker on a std::thread and ends it with a bounded wait. Start gives the thread
 * a fresh shared Done record, which the thread marks and signals once fn returns; Stop waits on
 * that record, pumping between short slices when asked, then joins or detaches and drops it. The
 * thread holds its own reference to Done, so it can still signal after done_ is reset.
 */
#include "engine/worker_thread.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace vx {

WorkerThread::~WorkerThread() {
    Stop(0);
}

void WorkerThread::Start(std::function<void()> fn) {
    // With timeout 0 a finished worker is joined and a running one detached, so thread_ can be
    // reassigned.
    Stop(0);
    auto done = std::make_shared<Done>();
    done_ = done;
    thread_ = std::thread([done, fn = std::move(fn)] {
        fn();
        std::lock_guard<std::mutex> lock(done->mutex);
        done->done = true;
        done->ended.notify_all();
    });
}

bool WorkerThread::Stop(unsigned timeoutMs, const std::function<void()>& pump) {
    if (!thread_.joinable()) {
        return true;
    }
    using Clock = std::chrono::steady_clock;
    constexpr auto kSlice = std::chrono::milliseconds(10);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    bool ended = false;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(done_->mutex);
            // With a pump, each wait lasts at most 10 ms, e.g. 50 ms gives about five pump calls.
            const auto until = pump ? std::min(deadline, Clock::now() + kSlice) : deadline;
            ended = done_->ended.wait_until(lock, until, [this] { return done_->done; });
        }
        if (ended || Clock::now() >= deadline) {
            break;
        }
        pump();
    }
    if (ended) {
        thread_.join();
    } else {
        thread_.detach();
    }
    done_.reset();
    return ended;
}

}  // namespace vx
