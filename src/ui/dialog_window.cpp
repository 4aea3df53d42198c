/*
 * Forwards ModalDialog's protected calls to the attached DialogWindow, and drops them while none
 * is attached.
 */
#include "ui/dialog_window.h"

#include "ui/host.h"

namespace vx::ui {

void ModalDialog::Attach(DialogWindow* window) {
    window_ = window;
    // Clearing ended_ and result_ lets the same logic object run through another modal loop.
    ended_ = false;
    result_ = 0;
}

void ModalDialog::Detach() {
    window_ = nullptr;
}

void ModalDialog::OnTimer(int /*id*/) {}

void ModalDialog::OnCancel() {
    EndDialog(kIdCancel);
}

void ModalDialog::Refresh() {
    if (window_ != nullptr) {
        window_->Refresh();
    }
}

void ModalDialog::SetTimer(int id, unsigned periodMs) {
    if (window_ != nullptr) {
        window_->SetTimer(id, periodMs);
    }
}

void ModalDialog::KillTimer(int id) {
    if (window_ != nullptr) {
        window_->KillTimer(id);
    }
}

void ModalDialog::EndDialog(int result) {
    // Only the first EndDialog after Attach takes effect. A later OnCancel, for example, keeps the
    // first result.
    if (window_ == nullptr || ended_) {
        return;
    }
    ended_ = true;
    result_ = result;
    window_->EndDialog(result);
}

}  // namespace vx::ui
