#pragma once
// The widget-test fixture with the wizard sheet, built on first use (after
// the test has prepared the machine: pages detect at construction).
#include <memory>

#include "gui_fixture.h"

namespace vx {
class ovDGlimroxSDKInstallerSheet;
class ovDPropertyPageBase;
}  // namespace vx

namespace vx::test {

class SheetFixture : public GuiFixture {
  protected:
    ~SheetFixture() override;

    // Page indexes of the sheet.
    enum PageIndex {
        kResources = 2,
        kPrerequisites = 3,
        kPrerequisitesStatus = 4,
        kCoreComponents = 5,
        kExtensions = 6,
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
