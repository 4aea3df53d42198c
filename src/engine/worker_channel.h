#pragma once
// A dialog as the target of its worker's events. Worker events run on the
// UI thread; the dialog closes the channel when it goes away, so an event
// from a worker that outlived it reaches nothing.
#include <functional>
#include <memory>
#include <mutex>

#include "ui/host.h"

namespace vx {

template <typename Dialog>
class WorkerChannel {
  public:
    explicit WorkerChannel(Dialog* dialog) : state_(std::make_shared<State>()) {
        state_->dialog = dialog;
    }

    // The dialog goes away: later events reach nothing.
    void Close() {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->dialog = nullptr;
    }

    // The worker's event function: each call runs deliver(dialog, args...) on
    // the host's UI thread while the dialog is there. It holds the channel,
    // never the dialog.
    template <typename... Args, typename Deliver>
    std::function<void(Args...)> Sender(ui::Host& host, Deliver deliver) const {
        ui::Host* target = &host;
        std::shared_ptr<State> state = state_;
        return [target, state, deliver](Args... args) {
            target->InvokeOnUiThread([&state, &deliver, args...] {
                std::lock_guard<std::mutex> lock(state->mutex);
                if (state->dialog != nullptr) {
                    deliver(*state->dialog, args...);
                }
            });
        };
    }

  private:
    struct State {
        std::mutex mutex;
        Dialog* dialog = nullptr;
    };
    std::shared_ptr<State> state_;
};

}  // namespace vx
