/*
 * Sets up the tutorials page as a ContentPage with the tutorials catalog, its refresh caption,
 * fallback texts and two hint lines about the Install and PDF buttons. The base calls MakeTabCtrl
 * to build the tutorials tab control. At dialog start the catalog is refreshed with forcing,
 * without messages, and only when the application folder is writable. Each activation refreshes
 * the catalog again without forcing, renames Cancel to "Finish" and sets the bottom message.
 */
#include "pages/install_tutorials.h"

#include "app/installer_sheet.h"
#include "content/tutorial_actions.h"
#include "pages/content_tab_ctrl.h"

namespace vx {

ovDInstallTutorials::ovDInstallTutorials(const std::string& title, QWidget* parent)
    : ContentPage(title, "Vantorix Vision Tutorials",
                  {&content::kTutorialsCatalog,
                   "Refresh Tutorials List",
                   content::tutorial_texts::kFallback,
                   {"Please click on the 'Install' button to download and update the required "
                    "tutorial",
                    "Please click on the 'PDF' button to view the tutorial document"}},
                  parent) {
    m_strPageKey = "Tutorials";
}

// The tab control is parented to this page.
DContentTabCtrl* ovDInstallTutorials::MakeTabCtrl(const std::string& appFolder) {
    return new DTutorialsTabCtrl(appFolder, this);
}

bool ovDInstallTutorials::OnInitDialog() {
    ContentPage::OnInitDialog();
    if (AppPathWritable()) {
        RefreshCatalog(true, false);
    }
    return true;
}

// The message is set before the base's OnSetActive, which runs last.
bool ovDInstallTutorials::OnSetActive() {
    SetButtonsOnActivation();
    if (GetSheet() != nullptr) {
        GetSheet()->SetCancelText(QStringLiteral("Finish"));
    }
    RefreshCatalog(false, false);
    m_strMessage =
        "Please click on the 'Next' button to view the quick start links.\nOr click on the "
        "'Finish' button to complete the installation.";
    return ovDPropertyPageBase::OnSetActive();
}

}  // namespace vx
