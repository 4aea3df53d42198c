#pragma once
// The Qt implementation of the port through which the logic reaches the
// user: message boxes titled with the application title, calls onto the UI
// thread (a blocking queued call from a worker, a direct call on the UI
// thread), the dialogs' windows, the please-wait notice, the folder picker
// and the credentials prompt.
//
// With the offscreen platform and VANTORIX_MESSAGE_LOG=<file> in the
// environment, every message box's title and text are appended to that file
// and the box is answered with its default button instead of being shown.
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "ui/host.h"

class QMessageBox;
class QWidget;

namespace vx {

class DPleaseWaitDlg;

class QtHost : public ui::Host {
  public:
    QtHost();
    ~QtHost() override;

    int MessageBox(const std::string& text, const std::string& title, ui::Buttons buttons,
                   ui::Icon icon = ui::Icon::None) override;
    void InvokeOnUiThread(const std::function<void()>& fn) override;
    void ProcessPendingCalls() override;
    int RunDownloadAndInstall(DDownloadAndInstallComponent& dialog) override;
    int RunUninstall(DUninstallComponent& dialog) override;
    int RunErrorOptions(DDownloadErrorHandlingOption& dialog) override;
    void ShowPleaseWait() override;
    void HidePleaseWait() override;
    bool BrowseForFolder(const std::string& title, std::string* folder) override;
    bool PromptCredentials(const std::string& url, ui::Credentials* credentials) override;

    // Called with each dialog window (and the credentials prompt) once its
    // modal loop has started (tests drive the window from here; the gallery
    // takes its picture).
    using WindowHook = std::function<void(QWidget* window)>;
    void SetWindowHook(WindowHook hook);
    // The please-wait notice while it is shown, else null.
    DPleaseWaitDlg* PleaseWait() const { return m_pPleaseWait.get(); }

    // Answers message boxes without showing them (tests); null restores the
    // real boxes.
    using Responder =
        std::function<int(const std::string& text, const std::string& title, ui::Buttons)>;
    void SetMessageResponder(Responder responder);

    // The window that owns a message box or dialog window: the modal window
    // on top (the running dialog, else the wizard), else the active window.
    // The wizard need not be the active application (its user may have
    // switched away during a download): its windows still own what it shows.
    static QWidget* DialogOwner();
    // The answer a box gives when it is not shown: its first button.
    static int DefaultAnswer(ui::Buttons buttons);
    // The message box as it is shown, owned by parent.
    static std::unique_ptr<QMessageBox> MakeMessageBox(const std::string& text,
                                                       const std::string& title,
                                                       ui::Buttons buttons, ui::Icon icon,
                                                       QWidget* parent);

  private:
    int ShowMessageBox(const std::string& text, const std::string& title, ui::Buttons buttons,
                       ui::Icon icon);
    void AppendToMessageLog(const std::string& text, const std::string& title) const;

    bool Unattended() const { return !m_messageLog.isEmpty(); }
    template <typename Window, typename Dialog>
    int RunWindow(Dialog& dialog);

    Responder m_responder;
    WindowHook m_windowHook;
    QString m_messageLog;
    std::unique_ptr<DPleaseWaitDlg> m_pPleaseWait;
};

}  // namespace vx
