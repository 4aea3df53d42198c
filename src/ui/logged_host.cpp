/*
 * Formats the run-log text that LoggedHost writes for each message box.
 */
#include "ui/logged_host.h"

namespace vx::ui {

std::string AnswerName(int answer) {
    switch (answer) {
        case kIdOk:
            return "OK";
        case kIdCancel:
            return "Cancel";
        case kIdRetry:
            return "Retry";
        case kIdYes:
            return "Yes";
        case kIdNo:
            return "No";
        default:
            // Answers without a name show their number; 3 gives "answer 3".
            return "answer " + std::to_string(answer);
    }
}

std::string MessageBoxEntry(const std::string& text, Buttons buttons, int answer) {
    // Only Buttons::Ok is logged as "Message"; every other button set is logged as "Question".
    const char* kind = buttons == Buttons::Ok ? "Message" : "Question";
    return std::string(kind) + ": " + text + "\n-> " + AnswerName(answer);
}

}  // namespace vx::ui
