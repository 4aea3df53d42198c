/*
 * Implements the command-line ui::Host: message boxes and questions go to standard error and are
 * answered from flags or terminal input, and modal dialogs run in a loop on the calling thread.
 * RunModal drives a dialog through its Window, waking each pass for due timers, queued
 * cross-thread calls and a poll callback until EndDialog is called. RunDownloadAndInstall adds a
 * progress line redrawn in place and Ctrl+C handling that goes through the dialog's own cancel
 * question, while RunUninstall and RunErrorOptions reuse the same pieces. outputMutex_ and
 * progressLine_ keep an unfinished progress line from mixing with other output.
 */
#include "cli_host.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "engine/download_and_install_component.h"
#include "engine/download_error_handling_option.h"
#include "engine/uninstall_component.h"
#include "platform/files.h"
#include "progress_line.h"
#include "terminal.h"
#include "ui/please_wait.h"

namespace vx::sysmgr {

namespace {
constexpr auto kPollInterval = std::chrono::milliseconds(100);
// The exit status of a run ended by Ctrl+C.
constexpr int kInterruptedExit = 130;
// The line that says where a download or installation stands: the
// installer's text while one runs, else the KB count, else the status.
std::string DialogLine(const DDownloadAndInstallComponent& dialog) {
    if (!dialog.InstallText().empty())
        return dialog.InstallText();
    if (!dialog.ProgressText().empty())
        return dialog.ProgressText();
    return dialog.StatusText();
}

}  // namespace

// The window a modal dialog's logic talks to: timers, the end of the modal
// loop, and redrawing through the host.
class CliHost::Window : public ui::DialogWindow {
  public:
    explicit Window(std::function<void()> draw) : draw_(std::move(draw)) {}
    // draw may be empty, as RunErrorOptions passes none.
    void Refresh() override {
        if (draw_)
            draw_();
    }
    // Setting an id again replaces its timer; the first tick comes one period from now.
    void SetTimer(int id, unsigned periodMs) override {
        timers_[id] = {std::chrono::milliseconds(periodMs),
                       Clock::now() + std::chrono::milliseconds(periodMs)};
    }
    void KillTimer(int id) override { timers_.erase(id); }
    // Only flags the end; RunModal's loop sees ended_ and stops after the current pass.
    void EndDialog(int result) override {
        ended_ = true;
        result_ = result;
    }

    struct Timer {
        std::chrono::milliseconds period;
        Clock::time_point due;
    };
    std::map<int, Timer> timers_;
    bool ended_ = false;
    // Stays Cancel when the dialog never calls EndDialog.
    int result_ = ui::kIdCancel;

  private:
    std::function<void()> draw_;
};

// Questions are asked only when both standard error and standard input are terminals; the
// constructing thread is taken as the UI thread.
CliHost::CliHost(CliAnswers answers)
    : answers_(answers),
      terminal_(isatty(STDERR_FILENO) && isatty(STDIN_FILENO)),
      uiThread_(std::this_thread::get_id()) {}

CliHost::~CliHost() = default;

// Moves past an unfinished progress line so the next text starts on its own line; each caller
// shown here holds outputMutex_ around it.
void CliHost::EndProgressLine() {
    if (progressLine_) {
        std::cerr << "\n";
        progressLine_ = false;
    }
}

void CliHost::Note(const std::string& text) {
    std::lock_guard<std::mutex> lock(outputMutex_);
    EndProgressLine();
    std::cerr << text << std::endl;
}

bool CliHost::AskTerminal(const std::string& prompt, std::string* answer, bool echo) {
    return Ask(prompt, answer, echo) == LineRead::Line;
}

LineRead CliHost::Ask(const std::string& prompt, std::string* answer, bool echo) {
    // Without a terminal every question reads as End, so callers fall back to No, Cancel or Quit.
    if (!terminal_) {
        return LineRead::End;
    }
    std::cerr << std::flush;
    // A Ctrl+C since the abort question began answers it, even one that
    // came before the prompt showed.
    const int before = questionInterrupts_ >= 0 ? questionInterrupts_ : InterruptCatcher::Count();
    return ReadTerminalLine(prompt, answer, echo, before);
}

int CliHost::MessageBox(const std::string& text, const std::string& /*title*/, ui::Buttons buttons,
                        ui::Icon /*icon*/) {
    std::lock_guard<std::mutex> lock(outputMutex_);
    EndProgressLine();
    std::cerr << text << std::endl;
    // The whole text is compared with the removal-failed message to flag RunUninstall's poll.
    if (text == uninstall_texts::kFailed) {
        removalFailed_ = true;
    }
    // Kept so the download poll can see whether the abort question was answered Yes.
    lastAnswer_ = Answer(buttons);
    return lastAnswer_;
}

int CliHost::Answer(ui::Buttons buttons) {
    // While the host itself presses Cancel (no terminal, --yes, or a failed removal), every
    // question is answered Yes without a prompt.
    if (confirmingAbort_) {
        return ui::kIdYes;
    }
    std::string answer;
    switch (buttons) {
        case ui::Buttons::Ok:
            return ui::kIdOk;
        case ui::Buttons::OkCancel:
            if (answers_.yes)
                return ui::kIdOk;
            // Any answer not starting with a lowercase 'c', even an empty line, is Ok; no terminal
            // or end of input cancels.
            return AskTerminal("[O]k or [c]ancel? ", &answer) && answer.rfind("c", 0) != 0
                       ? ui::kIdOk
                       : ui::kIdCancel;
        case ui::Buttons::YesNo:
        case ui::Buttons::YesNoCancel:
            if (answers_.yes) {
                std::cerr << "(answered Yes)" << std::endl;
                return ui::kIdYes;
            }
            // Only y, Y, yes or Yes give Yes, so an empty line or end of input is No.
            switch (Ask("[y/N] ", &answer, true)) {
                case LineRead::Interrupted:
                    // Ctrl+C once more while the question stands.
                    std::cerr << "(answered Yes)" << std::endl;
                    return ui::kIdYes;
                case LineRead::Line:
                    if (answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes") {
                        return ui::kIdYes;
                    }
                    break;
                case LineRead::End:
                    break;
            }
            return ui::kIdNo;
        case ui::Buttons::RetryCancel:
            // Only an answer starting with a lowercase 'r' retries; anything else, including an
            // empty line, cancels.
            return AskTerminal("[r]etry or [C]ancel? ", &answer) && answer.rfind("r", 0) == 0
                       ? ui::kIdRetry
                       : ui::kIdCancel;
    }
    // Reached only for a Buttons value outside the cases above.
    return ui::kIdCancel;
}

void CliHost::ProcessPendingCalls() {
    // A dialog stopping its worker runs the calls the worker waits in.
    calls_.RunAll();
}

void CliHost::InvokeOnUiThread(const std::function<void()>& fn) {
    // On the UI thread fn runs at once; from another thread it is queued for RunModal's loop, and
    // it runs directly on the calling thread when the queue does not take it.
    if (std::this_thread::get_id() == uiThread_) {
        fn();
        return;
    }
    if (!calls_.CallQueued(fn)) {
        calls_.CallDirect(fn);
    }
}

int CliHost::RunModal(ui::ModalDialog& dialog, std::function<void()> draw,
                      std::function<void()> poll) {
    // The window lives in this frame, so the dialog must be detached before returning.
    Window window(std::move(draw));
    // Opened before Attach and OnInitDialog so calls posted from the start are queued for this
    // loop.
    calls_.SetOpen(true);
    dialog.Attach(&window);
    dialog.OnInitDialog();
    window.Refresh();
    while (!window.ended_) {
        // Waits at most 100 ms, less when a timer falls due sooner.
        auto wake = Clock::now() + kPollInterval;
        for (const auto& [id, timer] : window.timers_)
            wake = std::min(wake, timer.due);
        calls_.WaitUntil(wake);
        calls_.RunAll();
        const auto now = Clock::now();
        // The next due time is set before OnTimer, which may change timers_; iteration resumes at
        // upper_bound(id), the first id after it, since the old iterator may be invalid. With
        // timers 1 and 2, OnTimer(1) killing 1 still reaches 2.
        for (auto it = window.timers_.begin(); it != window.timers_.end() && !window.ended_;) {
            const int id = it->first;
            if (it->second.due <= now) {
                it->second.due = now + it->second.period;
                dialog.OnTimer(id);  // may kill or set timers
                it = window.timers_.upper_bound(id);
            } else {
                ++it;
            }
        }
        // poll runs every pass, even with no timer due, so a new Ctrl+C is noticed within about
        // 100 ms.
        if (poll && !window.ended_)
            poll();
    }
    // Closed before the last RunAll so the queue is drained once more before Detach.
    calls_.SetOpen(false);
    // Events still on their way reach a dialog whose window is gone.
    calls_.RunAll();
    dialog.Detach();
    {
        std::lock_guard<std::mutex> lock(outputMutex_);
        EndProgressLine();
    }
    return window.result_;
}

int CliHost::RunDownloadAndInstall(DDownloadAndInstallComponent& dialog) {
    // Ctrl+C asks the abort question (a second one answers Yes); without a
    // terminal nobody can answer, and it aborts at once. Either way a Yes
    // ends the process once the worker has stopped.
    InterruptCatcher catcher;
    // Interrupts counted so far; poll compares against it to spot a new Ctrl+C.
    int interrupts = InterruptCatcher::Count();
    bool endProcess = false;
    // The transfer clock starts at the first progress text that parses as KB, so the rate leaves
    // out the time before bytes arrive.
    bool transferStarted = false;
    Clock::time_point transferStart;
    std::string lastLine;
    const auto draw = [&] {
        if (!terminal_) {
            return;  // the final line only
        }
        std::string detail = DialogLine(dialog);
        long kb = 0;
        // Only 'Downloaded N KB' text is reformatted by FormatTransfer with the total and elapsed
        // seconds; other text shows as DialogLine gives it.
        if (std::sscanf(dialog.ProgressText().c_str(), "Downloaded %ld KB", &kb) == 1) {
            const auto now = Clock::now();
            if (!transferStarted) {
                transferStarted = true;
                transferStart = now;
            }
            detail = FormatTransfer(kb, dialog.TotalKB(),
                                    std::chrono::duration<double>(now - transferStart).count());
        }
        std::string line = dialog.HeaderCaption() + ": " + dialog.ComponentName() + "  " + detail;
        // At least 20 columns and one less than the terminal, so an 80-column terminal gives 79
        // and the cursor never wraps.
        const std::size_t width = static_cast<std::size_t>(std::max(TerminalWidth() - 1, 20));
        if (line.size() > width) {
            line.resize(width);  // a wrapped line could not be redrawn in place
        }
        std::lock_guard<std::mutex> lock(outputMutex_);
        if (line == lastLine && progressLine_) {
            return;  // unchanged, and still on the screen
        }
        lastLine = line;
        // The carriage return goes back to column 0 and ESC[K clears what is left of the old line.
        std::cerr << "\r" << line << "\033[K" << std::flush;
        progressLine_ = true;
    };
    const auto poll = [&] {
        if (InterruptCatcher::Count() == interrupts) {
            draw();  // the rate and time left move on while no byte comes
            return;
        }
        // Reset so only an answer given during this OnCancel counts.
        lastAnswer_ = 0;
        // With a terminal and no --yes the user answers the abort question, and a second Ctrl+C
        // during it answers Yes through questionInterrupts_; otherwise confirmingAbort_ answers it
        // Yes at once.
        if (terminal_ && !answers_.yes) {
            questionInterrupts_ = InterruptCatcher::Count();
            dialog.OnCancel();
            questionInterrupts_ = -1;
        } else {
            confirmingAbort_ = true;
            dialog.OnCancel();
            confirmingAbort_ = false;
        }
        // Once a Yes is given it sticks; the process ends after RunModal returns.
        endProcess = endProcess || lastAnswer_ == ui::kIdYes;
        // Taken after the question, so Ctrl+C presses made while it stood do not ask again.
        interrupts = InterruptCatcher::Count();
    };
    const int result = RunModal(dialog, draw, poll);
    if (endProcess) {
        EndAfterInterrupt(dialog);
    }
    // Without a terminal only this final line is printed, with the installer's text when there is
    // one, else the status.
    if (!terminal_) {
        Note(dialog.HeaderCaption() + ": " + dialog.ComponentName() + ": " +
             (dialog.InstallText().empty() ? dialog.StatusText() : dialog.InstallText()));
    }
    return result;
}

void CliHost::EndAfterInterrupt(DDownloadAndInstallComponent& dialog) {
    dialog.StopWorker();
    // A download cut off here is never resumed: its partial file goes.
    if (platform::PathExists(dialog.TempFile())) {
        platform::SetArchiveAttribute(dialog.TempFile());
        platform::DeleteFile(dialog.TempFile());
    }
    Note("Interrupted.");
    std::cerr.flush();
    // std::_Exit runs no destructors or atexit handlers, so standard error is flushed by hand just
    // before.
    std::_Exit(kInterruptedExit);
}

int CliHost::RunUninstall(DUninstallComponent& dialog) {
    // The draw prints the dialog's text once per run instead of a progress line.
    bool shown = false;
    removalFailed_ = false;
    return RunModal(
        dialog,
        [this, &dialog, &shown] {
            if (shown)
                return;
            shown = true;
            std::lock_guard<std::mutex> lock(outputMutex_);
            EndProgressLine();
            std::cerr << dialog.HeaderCaption() << ": " << dialog.ComponentName() << ": "
                      << dialog.Text() << std::endl;
        },
        [this, &dialog] {
            // A failed removal flagged by MessageBox makes the poll press Cancel with
            // confirmingAbort_ set, so the dialog's confirmation is answered Yes.
            if (!removalFailed_)
                return;
            removalFailed_ = false;
            confirmingAbort_ = true;
            dialog.OnCancel();
            confirmingAbort_ = false;
        });
}

int CliHost::RunErrorOptions(DDownloadErrorHandlingOption& dialog) {
    // No modal loop here: the dialog gets a window with no draw, and one answer picks the handler.
    Window window(nullptr);
    dialog.Attach(&window);
    dialog.OnInitDialog();
    {
        std::lock_guard<std::mutex> lock(outputMutex_);
        EndProgressLine();
        std::cerr << dialog.m_strMessage << std::endl;
    }
    std::string answer;
    // --ignore-all picks Ignore all without asking; otherwise a leading lowercase r, i or a
    // chooses, and anything else, no terminal, or end of input quits.
    if (answers_.ignoreAll) {
        dialog.OnIgnoreAll();
    } else if (AskTerminal("[r]etry, [i]gnore, ignore [a]ll or [Q]uit? ", &answer)) {
        if (answer.rfind("r", 0) == 0) {
            dialog.OnRetry();
        } else if (answer.rfind("i", 0) == 0) {
            dialog.OnIgnore();
        } else if (answer.rfind("a", 0) == 0) {
            dialog.OnIgnoreAll();
        } else {
            dialog.OnQuit();
        }
    } else {
        dialog.OnQuit();
    }
    dialog.Detach();
    // If the chosen handler never ends the dialog, the result counts as Cancel.
    return window.ended_ ? window.result_ : ui::kIdCancel;
}

void CliHost::ShowPleaseWait() {
    Note(ui::kPleaseWaitText);
}

// Nothing to hide, since ShowPleaseWait only prints a line.
void CliHost::HidePleaseWait() {}

bool CliHost::BrowseForFolder(const std::string& /*title*/, std::string* /*folder*/) {
    // The command line has no folder browser, so this returns false every time.
    return false;
}

bool CliHost::PromptCredentials(const std::string& url, ui::Credentials* credentials) {
    // outputMutex_ is held across both prompts so a progress redraw cannot print between them.
    std::lock_guard<std::mutex> lock(outputMutex_);
    EndProgressLine();
    std::string user, password;
    // The name is echoed and the password is not; failing either question returns false and leaves
    // *credentials unchanged.
    if (!AskTerminal("The server at " + url + " asks for a name: ", &user, true) ||
        !AskTerminal("Password: ", &password, false)) {
        return false;
    }
    credentials->user = user;
    credentials->password = password;
    return true;
}

}  // namespace vx::sysmgr
