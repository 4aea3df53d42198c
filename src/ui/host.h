#pragma once
// The one port through which the logic reaches the user. The Qt layer
// implements it with real windows; tests use a scripted host that answers
// from a table and runs the same dialog logic without windows.
#include <functional>
#include <string>

namespace vx {
class DDownloadAndInstallComponent;
class DDownloadErrorHandlingOption;
class DUninstallComponent;
}  // namespace vx

namespace vx::ui {

// The application title: the title of the main window and of every message box.
inline constexpr const char* kAppTitle = "Vantorix Glimrox SDK 9.3.0.526 Installer";

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Information, Warning, Error, Question };

// Modal results and message-box answers, with the Windows values.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdRetry = 4;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// A name and password typed into the credentials prompt.
struct Credentials {
    std::string user;
    std::string password;
};

class Host {
  public:
    virtual ~Host() = default;

    // A message box; returns kIdOk, kIdCancel, kIdYes, kIdNo or kIdRetry.
    // May be called from a worker thread: the host shows it on the UI thread
    // and blocks the caller until it is answered.
    virtual int MessageBox(const std::string& text, const std::string& title, Buttons buttons,
                           Icon icon = Icon::None) = 0;

    // Runs fn on the UI thread and returns when it has run (a blocking
    // queued call; a direct call when already on the UI thread).
    virtual void InvokeOnUiThread(const std::function<void()>& fn) = 0;

    // Runs the InvokeOnUiThread calls that workers are waiting on, without
    // user input. Called on the UI thread while a dialog waits for its
    // worker to stop, so a worker blocked in a call can see its abort flag.
    // A host whose calls never wait may keep this empty.
    virtual void ProcessPendingCalls() {}

    // The modal dialogs. Each call shows the dialog's state (refreshed on
    // ui::DialogWindow::Refresh), calls its OnInitDialog once, delivers the
    // worker events that arrive through InvokeOnUiThread while it runs, runs
    // OnTimer for the timers the logic starts (ui::DialogWindow::SetTimer),
    // forwards the abort request (Abort/Cancel button, Esc, close box) to
    // OnCancel, and returns the modal result once the logic ends the dialog
    // (ui::DialogWindow::EndDialog). Before returning it calls Detach.
    virtual int RunDownloadAndInstall(DDownloadAndInstallComponent& dialog) = 0;
    virtual int RunUninstall(DUninstallComponent& dialog) = 0;
    // The buttons Retry, Ignore, Ignore All and Quit call the dialog's
    // OnRetry, OnIgnore, OnIgnoreAll and OnQuit; Esc and the close box call
    // OnCancel.
    virtual int RunErrorOptions(DDownloadErrorHandlingOption& dialog) = 0;

    // The modeless please-wait notice (caption kPleaseWaitCaption, text
    // kPleaseWaitText of ui/please_wait.h), centred; shown while a long step
    // runs on the UI thread. Use ui::PleaseWaitNotice to pair the calls.
    virtual void ShowPleaseWait() = 0;
    virtual void HidePleaseWait() = 0;

    // The system's folder browser with the given title. True and the
    // chosen folder's path in *folder, false when none was chosen.
    virtual bool BrowseForFolder(const std::string& title, std::string* folder) = 0;

    // The credentials dialog for a server that asked for them (HTTP 401) at
    // url. True: the user chose to retry with *credentials. May be called
    // from a worker thread (like MessageBox).
    virtual bool PromptCredentials(const std::string& url, Credentials* credentials) = 0;
};

}  // namespace vx::ui
