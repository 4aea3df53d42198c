/*
 * Builds the wizard sheet on the first Sheet() call, so tests can prepare the machine before the
 * pages detect. The destructor destroys the sheet before the base fixture's members.
 */
#include "sheet_fixture.h"

#include "app/installer_sheet.h"
#include "app/property_page_base.h"

namespace vx::test {

SheetFixture::~SheetFixture() {
    sheet_.reset();
}

ovDGlimroxSDKInstallerSheet& SheetFixture::Sheet() {
    if (!sheet_) {
        sheet_ = std::make_unique<ovDGlimroxSDKInstallerSheet>();
    }
    return *sheet_;
}

ovDPropertyPageBase* SheetFixture::PageBase(int index) {
    return Sheet().GetPage(index);
}

void SheetFixture::Activate(int index) {
    ASSERT_TRUE(Sheet().SetActivePage(index));
}

}  // namespace vx::test
