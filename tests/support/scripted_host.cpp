/*
 * Stands in for the UI host in tests. Message boxes, folder pickers, credential prompts and
 * error-option dialogs take their answers from rules and queues the test fills, and each request
 * is recorded for later checks. RunModal drives a real dialog through a Window that records timers
 * and the end result. It loops over queued calls, timer ticks and the test's onEvent and onIdle
 * hooks until the dialog ends or modalTimeoutMs passes. Recorded state lives under mutex_, because
 * other threads reach the host through InvokeOnUiThread.
 */
#include "support/scripted_host.h"

#include <chrono>

#include "engine/download_and_install_component.h"
#include "engine/download_error_handling_option.h"
#include "engine/uninstall_component.h"

namespace vx::test {

// Returns false for a timer the dialog never set or has killed, and for a dialog that has ended.
bool ModalRun::TickTimer(int id) {
    if (timers_.count(id) == 0 || dialog_.HasEnded()) {
        return false;
    }
    dialog_.OnTimer(id);
    return true;
}

// The ids are copied first because OnTimer may set or kill timers during the walk. TickTimer comes
// before || so every timer ticks even after an earlier one has.
bool ModalRun::TickAllTimers() {
    bool any = false;
    std::vector<int> ids;
    for (const auto& [id, period] : timers_) {
        ids.push_back(id);
    }
    for (int id : ids) {
        any = TickTimer(id) || any;
    }
    return any;
}

// The window of a dialog run by the scripted host: keeps the timers and the
// end of the modal loop.
class ScriptedHost::Window : public ui::DialogWindow {
  public:
    // Timers only record their period; nothing fires unless the test ticks them or autoTickTimers
    // is on.
    Window(ScriptedHost& host, ModalRun& run) : host_(host), run_(run) {}
    void Refresh() override {
        ++run_.refreshes_;
        if (host_.onRefresh) {
            host_.onRefresh(run_);
        }
    }
    void SetTimer(int id, unsigned periodMs) override { run_.timers_[id] = periodMs; }
    void KillTimer(int id) override { run_.timers_.erase(id); }
    // Only marks the end; RunModal's loop sees ended_ on its next turn and returns result_.
    void EndDialog(int result) override {
        ended_ = true;
        result_ = result;
    }
    bool ended_ = false;
    int result_ = 0;

  private:
    ScriptedHost& host_;
    ModalRun& run_;
};

// Until a dialog runs, the constructing thread counts as the UI thread.
ScriptedHost::ScriptedHost() : uiThread_(std::this_thread::get_id()) {}

ScriptedHost::~ScriptedHost() = default;

void ScriptedHost::AnswerMessage(const std::string& textPart, int answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_.emplace_back(textPart, answer);
}

void ScriptedHost::QueueMessageAnswer(int answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back(answer);
}

void ScriptedHost::QueueCredentials(std::optional<ui::Credentials> answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    credentials_.push_back(std::move(answer));
}

void ScriptedHost::QueueErrorChoice(ErrorChoice choice) {
    std::lock_guard<std::mutex> lock(mutex_);
    errorChoices_.push_back(choice);
}

void ScriptedHost::QueueFolder(std::optional<std::string> folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    folders_.push_back(std::move(folder));
}

std::vector<ScriptedHost::Message> ScriptedHost::Messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}

std::vector<std::string> ScriptedHost::MessageTexts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& m : messages_) {
        texts.push_back(m.text);
    }
    return texts;
}

std::vector<std::string> ScriptedHost::CredentialPrompts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return credentialPrompts_;
}

std::vector<std::string> ScriptedHost::ErrorOptionMessages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return errorOptionMessages_;
}

std::vector<std::string> ScriptedHost::FolderTitles() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return folderTitles_;
}

std::vector<ScriptedHost::DialogKind> ScriptedHost::DialogsRun() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return dialogsRun_;
}

int ScriptedHost::InvokeCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return invokeCount_;
}

int ScriptedHost::PleaseWaitShown() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pleaseWaitShown_;
}

bool ScriptedHost::PleaseWaitVisible() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pleaseWaitDepth_ > 0;
}

// The hook runs before the lock is taken, so it may call the host's getters without deadlocking on
// mutex_. The answer comes from the first rule whose text part occurs in text, and rules are never
// used up. Otherwise the next queued answer is taken; otherwise OK for Ok and OkCancel, Yes for
// YesNo and YesNoCancel, and Cancel for RetryCancel.
int ScriptedHost::MessageBox(const std::string& text, const std::string& title, ui::Buttons buttons,
                             ui::Icon icon) {
    if (whileMessageOpen) {
        whileMessageOpen(text);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    int answer = -1;
    for (const auto& [part, value] : rules_) {
        if (text.find(part) != std::string::npos) {
            answer = value;
            break;
        }
    }
    if (answer < 0 && !answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    if (answer < 0) {
        switch (buttons) {
            case ui::Buttons::Ok:
            case ui::Buttons::OkCancel:
                answer = ui::kIdOk;
                break;
            case ui::Buttons::YesNo:
            case ui::Buttons::YesNoCancel:
                answer = ui::kIdYes;
                break;
            case ui::Buttons::RetryCancel:
                answer = ui::kIdCancel;
                break;
        }
    }
    messages_.push_back({text, title, buttons, icon, answer});
    return answer;
}

// A call from the UI thread runs at once. From another thread it goes to the queue, and it runs
// directly on the caller's thread when the queue does not take it. Every call is counted either
// way.
void ScriptedHost::InvokeOnUiThread(const std::function<void()>& fn) {
    bool onUiThread = false;
    bool queueWhenClosed = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        onUiThread = std::this_thread::get_id() == uiThread_;
        queueWhenClosed = queueOutsideModal;
    }
    if (onUiThread || !calls_.CallQueued(fn, queueWhenClosed)) {
        calls_.CallDirect(fn);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    ++invokeCount_;
}

// Drains queued calls outside any modal loop.
void ScriptedHost::ProcessPendingCalls() {
    calls_.RunAll();
}

int ScriptedHost::RunModal(ui::ModalDialog& dialog, DialogKind kind) {
    using Clock = std::chrono::steady_clock;
    ModalRun run(dialog);
    Window window(*this, run);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The thread running the dialog becomes the UI thread, so its own invokes run directly.
        uiThread_ = std::this_thread::get_id();
        dialogsRun_.push_back(kind);
    }
    calls_.SetOpen(true);
    dialog.Attach(&window);
    dialog.OnInitDialog();
    if (onEvent && !window.ended_) {
        onEvent(run);
    }
    // The deadline is checked only on idle turns, because the continue after a queued call skips
    // it; a steady stream of calls therefore never times out. A timeout sets timedOut and returns
    // -1.
    const auto deadline = Clock::now() + std::chrono::milliseconds(modalTimeoutMs);
    while (!window.ended_) {
        // Waits up to idleMs for a queued call. One call runs per turn, then onEvent sees its
        // effect.
        calls_.WaitUntil(Clock::now() + std::chrono::milliseconds(idleMs));
        if (calls_.RunFirst()) {
            if (onEvent && !window.ended_) {
                onEvent(run);
            }
            continue;
        }
        if (autoTickTimers) {
            run.TickAllTimers();
        }
        if (onIdle && !window.ended_) {
            onIdle(run);
        }
        if (!window.ended_ && Clock::now() > deadline) {
            timedOut = true;
            window.ended_ = true;
            window.result_ = -1;
        }
    }
    dialog.Detach();
    calls_.SetOpen(false);
    // Calls that arrived meanwhile reach a dialog without window.
    calls_.RunAll();
    return window.result_;
}

int ScriptedHost::RunDownloadAndInstall(DDownloadAndInstallComponent& dialog) {
    return RunModal(dialog, DialogKind::DownloadAndInstall);
}

int ScriptedHost::RunUninstall(DUninstallComponent& dialog) {
    return RunModal(dialog, DialogKind::Uninstall);
}

// Records the message and takes the next queued choice, or Quit when none is queued. onEvent is
// swapped for a handler that presses that button after OnInitDialog and after each queued call,
// and the old handler is restored once the dialog returns.
int ScriptedHost::RunErrorOptions(DDownloadErrorHandlingOption& dialog) {
    ErrorChoice choice = ErrorChoice::Quit;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        errorOptionMessages_.push_back(dialog.m_strMessage);
        if (!errorChoices_.empty()) {
            choice = errorChoices_.front();
            errorChoices_.pop_front();
        }
    }
    auto previous = onEvent;
    onEvent = [choice, &dialog](ModalRun&) {
        switch (choice) {
            case ErrorChoice::Retry:
                dialog.OnRetry();
                break;
            case ErrorChoice::Ignore:
                dialog.OnIgnore();
                break;
            case ErrorChoice::IgnoreAll:
                dialog.OnIgnoreAll();
                break;
            case ErrorChoice::Quit:
                dialog.OnQuit();
                break;
            case ErrorChoice::Close:
                dialog.OnCancel();
                break;
        }
    };
    const int result = RunModal(dialog, DialogKind::ErrorOptions);
    onEvent = previous;
    return result;
}

// shown counts every show, and depth counts those not yet hidden. Show, show, hide leaves shown at
// 2 and the dialog still visible; a hide never takes depth below 0.
void ScriptedHost::ShowPleaseWait() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++pleaseWaitShown_;
    ++pleaseWaitDepth_;
}

void ScriptedHost::HidePleaseWait() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pleaseWaitDepth_ > 0) {
        --pleaseWaitDepth_;
    }
}

// An empty queue and an empty entry both answer as cancel; the empty entry is used up, while the
// empty queue is left unchanged.
bool ScriptedHost::BrowseForFolder(const std::string& title, std::string* folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    folderTitles_.push_back(title);
    if (folders_.empty() || !folders_.front()) {
        if (!folders_.empty()) {
            folders_.pop_front();
        }
        return false;
    }
    *folder = *folders_.front();
    folders_.pop_front();
    return true;
}

// The url is recorded first. An empty queue answers false without consuming anything, and an empty
// entry is consumed and answers false.
bool ScriptedHost::PromptCredentials(const std::string& url, ui::Credentials* credentials) {
    std::lock_guard<std::mutex> lock(mutex_);
    credentialPrompts_.push_back(url);
    if (credentials_.empty()) {
        return false;
    }
    std::optional<ui::Credentials> answer = credentials_.front();
    credentials_.pop_front();
    if (!answer) {
        return false;
    }
    *credentials = *answer;
    return true;
}

}  // namespace vx::test
