#include "app/upgrade_thread.h"

#include <QMetaObject>
#include <atomic>
#include <chrono>

#include "app/property_page_base.h"
#include "versions/upgrade_check.h"

namespace vx {

// Shared by the thread and its owner, so a thread left running touches
// nothing freed.
struct SheetUpgradeThread::State {
    std::atomic<bool> abort{false};
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;
    bool reactivated = false;
};

namespace {

// The blocking request to the UI thread: posted there, waited for until it
// has run or the owner stops the thread.
void RequestReactivation(const std::shared_ptr<SheetUpgradeThread::State>& state, QObject* sheet,
                         const std::function<void()>& reactivate) {
    // A request still queued when the sheet goes is dropped with it.
    QMetaObject::invokeMethod(
        sheet,
        [state, reactivate] {
            if (!state->abort && reactivate)
                reactivate();
            std::lock_guard lock(state->mutex);
            state->reactivated = true;
            state->changed.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(state->mutex);
    while (!state->reactivated && !state->abort)
        state->changed.wait_for(lock, std::chrono::milliseconds(50));
}

}  // namespace

SheetUpgradeThread::SheetUpgradeThread(UpgradeChecker& checker, std::string mainServer,
                                       QObject* sheet, std::function<void()> reactivate)
    : m_state(std::make_shared<State>()) {
    m_thread = std::thread([state = m_state, &checker, server = std::move(mainServer), sheet,
                            reactivate = std::move(reactivate)] {
        try {
            CheckForUpgrade(checker, {server, &state->abort, &ovDPropertyPageBase::Host()});
            if (checker.m_nState == UpgradeChecker::kStateNewerAvailable && !state->abort)
                RequestReactivation(state, sheet, reactivate);
        } catch (...) {
            // The check ends quietly.
        }
        std::lock_guard lock(state->mutex);
        state->finished = true;
        state->changed.notify_all();
    });
}

SheetUpgradeThread::~SheetUpgradeThread() {
    Stop();
}

bool SheetUpgradeThread::Stop(unsigned waitMs) {
    if (!m_thread.joinable())
        return true;
    m_state->abort = true;
    {
        std::unique_lock lock(m_state->mutex);
        m_state->changed.notify_all();
        if (!m_state->changed.wait_for(lock, std::chrono::milliseconds(waitMs),
                                       [&] { return m_state->finished; })) {
            lock.unlock();
            m_thread.detach();
            return false;
        }
    }
    m_thread.join();
    return true;
}

}  // namespace vx
