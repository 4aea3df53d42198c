#pragma once
// Widget-test fixture: a fresh machine, an application folder with the
// application object in it, and the Qt host answering message boxes from a
// table (recording each one) instead of showing them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "startup/installer_app.h"
#include "support/temp_machine.h"
#include "ui/host.h"

namespace vx::test {

// Runs the event loop for ms milliseconds (timers, queued calls of workers).
void PumpEvents(int ms);

class GuiFixture : public ::testing::Test {
  public:
    struct Message {
        std::string text;
        std::string title;
        ui::Buttons buttons;
    };

  protected:
    GuiFixture();
    ~GuiFixture() override;

    // Message boxes whose text contains textPart are answered with answer;
    // others with their first button.
    void AnswerMessage(const std::string& textPart, int answer);
    const std::vector<Message>& Messages() const { return messages_; }
    std::vector<std::string> MessageTexts() const;

    const std::string& AppFolder() const { return appFolder_.path(); }
    CVantorixGlimroxSDKInstallerApp& App() { return *app_; }

    TempMachine machine_;

  private:
    TempDir appFolder_;
    std::unique_ptr<CVantorixGlimroxSDKInstallerApp> app_;
    std::vector<std::pair<std::string, int>> answers_;
    std::vector<Message> messages_;
};

}  // namespace vx::test
