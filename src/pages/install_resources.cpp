/*
 * Sets up the resources page as a ContentPage with the resource catalog, its refresh caption,
 * fallback texts and one hint line. The base calls MakeTabCtrl to build the resources tab control.
 * The catalog is refreshed once at dialog start, without forcing and without messages; activation
 * only sets the buttons.
 */
#include "pages/install_resources.h"

#include "content/resource_catalog.h"
#include "pages/content_tab_ctrl.h"

namespace vx {

ovDInstallVantorixResourcesDynamic::ovDInstallVantorixResourcesDynamic(const std::string& title,
                                                                       QWidget* parent)
    : ContentPage(title, "Vantorix Vision Resources",
                  {&content::kResourcesCatalog,
                   "Refresh Resources List",
                   content::resource_texts::kFallback,
                   {"Please click on the links to browse the resources"}},
                  parent) {
    m_strPageKey = "Resources";
    m_strMessage = "Please click on the 'Next' button to install the pre-requisites.";
}

// The new control is parented to this page, which owns it.
DContentTabCtrl* ovDInstallVantorixResourcesDynamic::MakeTabCtrl(const std::string& appFolder) {
    return new DResorcesTabCtrl(appFolder, this);
}

bool ovDInstallVantorixResourcesDynamic::OnInitDialog() {
    ContentPage::OnInitDialog();
    // Unforced and silent, so start-up shows no message boxes.
    RefreshCatalog(false, false);
    return true;
}

bool ovDInstallVantorixResourcesDynamic::OnSetActive() {
    SetButtonsOnActivation();
    return ovDPropertyPageBase::OnSetActive();
}

}  // namespace vx
