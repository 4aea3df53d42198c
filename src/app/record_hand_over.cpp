/*
 * Gives the sheet's welcome page copies of the records held by the other pages' managers, grouped
 * by a fixed page-key order and, within a page, in the manager's record order.
 */
#include "app/record_hand_over.h"

#include <vector>

#include "app/installer_sheet.h"
#include "app/property_page_base.h"
#include "components/install_manager.h"
#include "pages/install_welcome.h"

namespace vx {

void HandOverRecords(ovDGlimroxSDKInstallerSheet& sheet) {
    ovDInstallWelcomeBase* welcome = nullptr;
    // Stops at the first page whose dynamic type derives from the welcome base.
    for (int i = 0; i < sheet.GetPageCount() && welcome == nullptr; ++i)
        welcome = dynamic_cast<ovDInstallWelcomeBase*>(sheet.GetPage(i));
    if (welcome == nullptr)
        return;
    // kOrder, not the sheet's page order, decides the order of the copies; a key without a
    // matching page adds nothing.
    static const char* const kOrder[] = {"Readme",    "Prerequisites", "CoreComponents",
                                         "Modules",   "CameraDrivers", "Extensions",
                                         "Tutorials", "Utilities",     "Resources"};
    std::vector<ComponentRecord> copies;
    for (const char* key : kOrder) {
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            const ovDPropertyPageBase* page = sheet.GetPage(i);
            if (page->m_strPageKey != key || !page->m_pManager)
                continue;
            for (unsigned r = 0; r < page->m_pManager->Count(); ++r)
                copies.push_back(page->m_pManager->Record(r));
            break;
        }
    }
    welcome->TakeOverRecords(std::move(copies));
}

}  // namespace vx
