#pragma once
// The ui::Host of the command line. Message boxes are written to standard
// error as their text stands; questions are answered from the flags, else
// on the terminal when there is one, else with No (Quit for download
// failures). The modal dialogs run their logic on the calling thread, which
// is the program's UI thread. A download draws one progress line on a
// terminal, redrawn in place, and only its final line without one; Ctrl+C
// during a download asks the abort question, and a Yes ends the process
// (exit status 130) without leaving the partial file.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "terminal.h"
#include "ui/dialog_window.h"
#include "ui/host.h"
#include "ui/ui_call_queue.h"

namespace vx::sysmgr {

struct CliAnswers {
    bool yes = false;        // --yes: every question is answered Yes
    bool ignoreAll = false;  // --ignore-all: download failures are ignored
};

class CliHost : public ui::Host {
  public:
    explicit CliHost(CliAnswers answers);
    ~CliHost() override;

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

    // Writes a line to standard error (ends a progress bar first).
    void Note(const std::string& text);

  private:
    class Window;
    using Clock = std::chrono::steady_clock;

    // Runs the dialog's logic until it ends; draw shows its state; poll
    // runs after every pass of the loop.
    int RunModal(ui::ModalDialog& dialog, std::function<void()> draw,
                 std::function<void()> poll = nullptr);
    bool AskTerminal(const std::string& prompt, std::string* answer, bool echo = true);
    LineRead Ask(const std::string& prompt, std::string* answer, bool echo);
    // The answer to a message box with these buttons.
    int Answer(ui::Buttons buttons);
    // After Ctrl+C and Yes: stops the worker, removes the partial file and
    // ends the process.
    [[noreturn]] void EndAfterInterrupt(DDownloadAndInstallComponent& dialog);
    void EndProgressLine();

    CliAnswers answers_;
    bool terminal_;
    std::thread::id uiThread_;

    ui::UiCallQueue calls_;

    std::mutex outputMutex_;
    bool progressLine_ = false;

    // A removal that failed leaves its dialog waiting for the Abort button;
    // the command line presses it and confirms.
    std::atomic<bool> removalFailed_{false};
    bool confirmingAbort_ = false;
    int lastAnswer_ = 0;  // of the last message box
    // While Ctrl+C has the abort question asked: the interrupts counted
    // when it began (-1 otherwise).
    int questionInterrupts_ = -1;
};

}  // namespace vx::sysmgr
