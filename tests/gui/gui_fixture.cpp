/*
 * Provides the event pump the widget tests wait with, and a fixture that owns one application
 * object per test and routes the host's message boxes through an answer table, recording each one.
 * The constructor installs the responder before creating the application. The destructor lets the
 * application exit and destroys it before clearing the responder and window hook, so the
 * application's exit still runs with them in place.
 */
#include "gui_fixture.h"

#include <QCoreApplication>
#include <chrono>
#include <thread>

#include "app/gui_host.h"
#include "app/qt_host.h"

namespace vx::test {

void PumpEvents(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        // Each round handles events for at most 10 ms, then sleeps 5 ms so the loop does not spin.
        // The whole wait can run past ms by about one round.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

GuiFixture::GuiFixture() {
    GuiHost().SetMessageResponder(
        [this](const std::string& text, const std::string& title, ui::Buttons buttons) {
            // Recorded before answering, so matched and defaulted messages both appear in
            // Messages().
            messages_.push_back({text, title, buttons});
            // Entries are tried in the order they were added and the first substring match wins.
            // With no match, the host's default for the buttons answers.
            for (const auto& [part, answer] : answers_) {
                if (text.find(part) != std::string::npos) {
                    return answer;
                }
            }
            return QtHost::DefaultAnswer(buttons);
        });
    app_ = std::make_unique<CVantorixGlimroxSDKInstallerApp>(
        GuiHost(), appFolder_.path() + "/VantorixGlimroxSDK_9_3_0_526_Installer_120825.exe");
}

GuiFixture::~GuiFixture() {
    app_->ExitInstance();
    app_.reset();
    GuiHost().SetMessageResponder(nullptr);
    GuiHost().SetWindowHook(nullptr);
}

void GuiFixture::AnswerMessage(const std::string& textPart, int answer) {
    answers_.emplace_back(textPart, answer);
}

std::vector<std::string> GuiFixture::MessageTexts() const {
    std::vector<std::string> texts;
    for (const Message& m : messages_) {
        texts.push_back(m.text);
    }
    return texts;
}

}  // namespace vx::test
