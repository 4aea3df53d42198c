#pragma once
// A host that writes every message box (its text and the answer given), the
// credentials prompt and the folder picker to the run log, around the
// host it is made of: LoggedHost<CliHost>, LoggedHost<QtHost>. Everything
// else is the base host's own.
#include <string>
#include <utility>

#include "engine/run_log.h"
#include "ui/host.h"

namespace vx::ui {

// "Yes", "No", ...: the name of a message-box answer.
std::string AnswerName(int answer);
// The run log's entry for a message box and its answer.
std::string MessageBoxEntry(const std::string& text, Buttons buttons, int answer);

template <typename Base>
class LoggedHost : public Base {
  public:
    template <typename... Args>
    explicit LoggedHost(Args&&... args) : Base(std::forward<Args>(args)...) {}

    int MessageBox(const std::string& text, const std::string& title, Buttons buttons,
                   Icon icon = Icon::None) override {
        const int answer = Base::MessageBox(text, title, buttons, icon);
        LogRun(MessageBoxEntry(text, buttons, answer));
        return answer;
    }

    bool PromptCredentials(const std::string& url, Credentials* credentials) override {
        const bool retry = Base::PromptCredentials(url, credentials);
        // The name only: a password never goes into the log.
        LogRun("Credentials asked for " + url + ": " +
               (retry ? "retry as \"" + credentials->user + "\"" : "cancelled"));
        return retry;
    }

    bool BrowseForFolder(const std::string& title, std::string* folder) override {
        const bool chosen = Base::BrowseForFolder(title, folder);
        LogRun("Folder picker \"" + title + "\": " + (chosen ? *folder : "nothing chosen"));
        return chosen;
    }
};

}  // namespace vx::ui
