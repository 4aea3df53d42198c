#pragma once
// A ui::Host for tests: answers message boxes, prompts and choices from a
// table, records what was shown, and runs the dialogs' logic without
// windows. The thread that runs a modal dialog is its UI thread: worker
// events sent through InvokeOnUiThread are queued and run there while the
// dialog runs (the sender blocks until then); outside a modal run they are
// called directly.
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ui/dialog_window.h"
#include "ui/host.h"
#include "ui/ui_call_queue.h"

namespace vx::test {

class ScriptedHost;

// A modal dialog while the scripted host runs it; handed to the hooks.
class ModalRun {
  public:
    ui::ModalDialog& dialog() { return dialog_; }
    // Runs the dialog's OnTimer(id) once when that timer is set; false when not.
    bool TickTimer(int id);
    bool IsTimerSet(int id) const { return timers_.count(id) != 0; }
    // Ticks each set timer once (ordered by id); false when none is set.
    bool TickAllTimers();
    // The abort request (Abort button, Esc, close box): the dialog's OnCancel.
    void RequestAbort() { dialog_.OnCancel(); }
    int refreshCount() const { return refreshes_; }

  private:
    friend class ScriptedHost;
    explicit ModalRun(ui::ModalDialog& dialog) : dialog_(dialog) {}
    ui::ModalDialog& dialog_;
    std::map<int, unsigned> timers_;  // id -> period
    int refreshes_ = 0;
};

class ScriptedHost : public ui::Host {
  public:
    struct Message {
        std::string text;
        std::string title;
        ui::Buttons buttons;
        ui::Icon icon;
        int answer;
    };
    enum class ErrorChoice { Retry, Ignore, IgnoreAll, Quit, Close };
    enum class DialogKind { DownloadAndInstall, Uninstall, ErrorOptions };

    ScriptedHost();
    ~ScriptedHost() override;

    // ---- script ----
    // Every message box whose text contains textPart is answered with answer
    // (the first matching rule wins).
    void AnswerMessage(const std::string& textPart, int answer);
    // Message boxes without a matching rule: answers in this order, then the
    // default (kIdOk for Ok/OkCancel, kIdYes for YesNo/YesNoCancel, kIdCancel
    // for RetryCancel).
    void QueueMessageAnswer(int answer);
    // Credentials prompts: answers in this order; std::nullopt means the user
    // did not choose to retry; none left: no retry.
    void QueueCredentials(std::optional<ui::Credentials> answer);
    // Error-options dialogs: choices in this order; none left: Quit.
    void QueueErrorChoice(ErrorChoice choice);
    // Folder browser: answers in this order; none left: nothing chosen.
    void QueueFolder(std::optional<std::string> folder);

    // Called on the UI thread while a modal dialog runs: after OnInitDialog
    // and after each queued call, and whenever nothing arrived for idleMs.
    std::function<void(ModalRun&)> onEvent;
    std::function<void(ModalRun&)> onIdle;
    // Called with the text of every message box before it is answered, on
    // the thread that shows it, as though the box stood open meanwhile.
    std::function<void(const std::string& text)> whileMessageOpen;
    // Called after every Refresh of the dialog's window.
    std::function<void(ModalRun&)> onRefresh;
    unsigned idleMs = 20;
    // When set, worker calls are queued also outside a modal run and wait
    // until a modal run or ProcessPendingCalls runs them, as with a host
    // whose queued calls block (the Qt host).
    bool queueOutsideModal = false;
    // When set, every idle pass ticks the set timers once.
    bool autoTickTimers = false;
    // A modal run still going after this long ends with -1 (recorded in
    // timedOut) so a broken test fails instead of hanging.
    unsigned modalTimeoutMs = 30000;

    // ---- record ----
    std::vector<Message> Messages() const;
    std::vector<std::string> MessageTexts() const;
    std::vector<std::string> CredentialPrompts() const;  // the URLs
    std::vector<std::string> ErrorOptionMessages() const;
    std::vector<std::string> FolderTitles() const;
    std::vector<DialogKind> DialogsRun() const;
    // InvokeOnUiThread calls that have run (queued or direct).
    int InvokeCount() const;
    int PleaseWaitShown() const;
    bool PleaseWaitVisible() const;
    bool timedOut = false;

    // ---- ui::Host ----
    int MessageBox(const std::string& text, const std::string& title, ui::Buttons buttons,
                   ui::Icon icon) override;
    void InvokeOnUiThread(const std::function<void()>& fn) override;
    void ProcessPendingCalls() override;
    int RunDownloadAndInstall(DDownloadAndInstallComponent& dialog) override;
    int RunUninstall(DUninstallComponent& dialog) override;
    int RunErrorOptions(DDownloadErrorHandlingOption& dialog) override;
    void ShowPleaseWait() override;
    void HidePleaseWait() override;
    bool BrowseForFolder(const std::string& title, std::string* folder) override;
    bool PromptCredentials(const std::string& url, ui::Credentials* credentials) override;

  private:
    class Window;
    int RunModal(ui::ModalDialog& dialog, DialogKind kind);

    mutable std::mutex mutex_;
    ui::UiCallQueue calls_;
    std::thread::id uiThread_;

    std::vector<std::pair<std::string, int>> rules_;
    std::deque<int> answers_;
    std::deque<std::optional<ui::Credentials>> credentials_;
    std::deque<ErrorChoice> errorChoices_;
    std::deque<std::optional<std::string>> folders_;

    std::vector<Message> messages_;
    std::vector<std::string> credentialPrompts_;
    std::vector<std::string> errorOptionMessages_;
    std::vector<std::string> folderTitles_;
    std::vector<DialogKind> dialogsRun_;
    int invokeCount_ = 0;
    int pleaseWaitShown_ = 0;
    int pleaseWaitDepth_ = 0;
};

}  // namespace vx::test
