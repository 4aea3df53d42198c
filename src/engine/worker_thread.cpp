#include "engine/worker_thread.h"

#include <chrono>
#include <utility>

namespace vx {

WorkerThread::~WorkerThread() {
    Stop(0);
}

void WorkerThread::Start(std::function<void()> fn) {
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

bool WorkerThread::Stop(unsigned timeoutMs) {
    if (!thread_.joinable()) {
        return true;
    }
    bool ended = false;
    {
        std::unique_lock<std::mutex> lock(done_->mutex);
        ended = done_->ended.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                      [this] { return done_->done; });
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
