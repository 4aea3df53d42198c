/*
 * Hands calls from worker threads to the UI thread. A worker blocks on changed_ until the done
 * flag of its Call is set. The UI thread waits on the same condition variable for new entries,
 * then runs them one at a time.
 */
#include "ui/ui_call_queue.h"

namespace vx::ui {

void UiCallQueue::SetOpen(bool open) {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = open;
}

bool UiCallQueue::CallQueued(const std::function<void()>& fn, bool queueWhenClosed) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!open_ && !queueWhenClosed) {
        return false;
    }
    // The shared_ptr keeps the Call alive for the waiting worker after RunFirst has popped it from
    // calls_.
    auto call = std::make_shared<Call>();
    call->fn = fn;
    calls_.push_back(call);
    // Wakes a UI thread blocked in WaitUntil.
    changed_.notify_all();
    changed_.wait(lock, [&] { return call->done; });
    return true;
}

void UiCallQueue::CallDirect(const std::function<void()>& fn) {
    std::lock_guard<std::mutex> direct(directMutex_);
    fn();
}

void UiCallQueue::WaitUntil(Clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_until(lock, deadline, [&] { return !calls_.empty(); });
}

bool UiCallQueue::RunFirst() {
    std::shared_ptr<Call> call;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (calls_.empty()) {
            return false;
        }
        call = calls_.front();
        calls_.pop_front();
    }
    // fn runs without mutex_ held, so other workers can queue calls meanwhile.
    call->fn();
    std::lock_guard<std::mutex> lock(mutex_);
    // done is set under the mutex, so the worker's wait predicate cannot miss the change.
    call->done = true;
    changed_.notify_all();
    return true;
}

void UiCallQueue::RunAll() {
    while (RunFirst()) {
    }
}

}  // namespace vx::ui
