/*
 * Runs the error-options dialog through the host and records which button ended it. Retry, Ignore
 * and Ignore All end with Ok, and Quit ends with Cancel, each after storing its choice in
 * m_nChoice, so the caller reads the choice once DoModal returns.
 */
#include "engine/download_error_handling_option.h"

#include "ui/host.h"

namespace vx {

DDownloadErrorHandlingOption::DDownloadErrorHandlingOption(ui::Host& host) : m_host(host) {}

int DDownloadErrorHandlingOption::DoModal() {
    return m_host.RunErrorOptions(*this);
}

const std::string& DDownloadErrorHandlingOption::Caption() const {
    // Built once, on first use, from the caption text, so the returned reference stays valid after
    // the call.
    static const std::string caption = error_option_texts::kCaption;
    return caption;
}

void DDownloadErrorHandlingOption::OnInitDialog() {
    Refresh();
}

void DDownloadErrorHandlingOption::OnRetry() {
    m_nChoice = kChoiceRetry;
    EndDialog(ui::kIdOk);
}

void DDownloadErrorHandlingOption::OnIgnore() {
    m_nChoice = kChoiceIgnore;
    EndDialog(ui::kIdOk);
}

void DDownloadErrorHandlingOption::OnIgnoreAll() {
    m_nChoice = kChoiceIgnoreAll;
    EndDialog(ui::kIdOk);
}

void DDownloadErrorHandlingOption::OnQuit() {
    m_nChoice = kChoiceQuit;
    EndDialog(ui::kIdCancel);
}

void DDownloadErrorHandlingOption::OnCancel() {
    EndDialog(ui::kIdCancel);
}

}  // namespace vx
