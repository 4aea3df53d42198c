#pragma once
// What the page tests share: the Qt application (offscreen), a fresh machine
// root, an application folder with its application object, and message
// boxes answered from a table and recorded instead of shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_machine.h"
#include "ui/host.h"

class QApplication;

namespace vx {
class CVantorixGlimroxSDKInstallerApp;
class ovDGlimroxSDKInstallerSheet;
class ovDPropertyPageBase;
}  // namespace vx

namespace vx::test {

// The process's QApplication, created on first use.
QApplication& TestApplication();

class PageFixture : public ::testing::Test {
  protected:
    PageFixture();
    ~PageFixture() override;

    // Message boxes whose text contains textPart are answered with answer;
    // others get their first button.
    void AnswerMessage(const std::string& textPart, int answer);
    const std::vector<std::string>& Messages() const { return messages_; }

    // The application folder (where the download cache goes).
    const std::string& AppFolder() const { return appFolder_.path(); }

    TempMachine machine_;

  private:
    TempDir appFolder_;
    std::unique_ptr<CVantorixGlimroxSDKInstallerApp> app_;
    std::vector<std::pair<std::string, int>> answers_;
    std::vector<std::string> messages_;
};

// A page fixture with the wizard sheet, built on first use (after the test
// has prepared the machine, since the pages detect at construction).
class SheetFixture : public PageFixture {
  protected:
    ~SheetFixture() override;

    // Page indexes of the sheet.
    enum PageIndex {
        kResources = 2,
        kPrerequisites = 3,
        kPrerequisitesStatus = 4,
        kCoreComponents = 5,
        kExtensions = 6,
        kTutorials = 7,
        kSummary = 8,
        kModules = 9,
        kUtilities = 10,
        kCameraDrivers = 11,
    };

    ovDGlimroxSDKInstallerSheet& Sheet();
    // The page at index, as its class.
    template <typename Page>
    Page& PageAt(int index) {
        auto* page = dynamic_cast<Page*>(PageBase(index));
        EXPECT_NE(page, nullptr) << "page " << index;
        return *page;
    }
    // Activates the page at index as the sheet does.
    void Activate(int index);

  private:
    ovDPropertyPageBase* PageBase(int index);
    std::unique_ptr<ovDGlimroxSDKInstallerSheet> sheet_;
};

}  // namespace vx::test
