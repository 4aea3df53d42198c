/*
 * Links the welcome page's hyperlink to the application's upgrade check. A click finds the checker
 * and the sheet holding the link. ShowNewVersionDialog then either reports that no download is
 * possible or shows the dialog, and on Download starts fetching the new installer.
 */
#include "controls/new_version_link.h"

#include "app/installer_sheet.h"
#include "app/property_page_base.h"
#include "controls/new_version_dialog.h"
#include "startup/installer_app.h"
#include "ui/host.h"
#include "versions/upgrade_check.h"

namespace vx {

int ShowNewVersionDialog(UpgradeChecker& checker, const std::function<void()>& reactivate) {
    ui::Host& host = ovDPropertyPageBase::Host();
    if (checker.m_nState != UpgradeChecker::kStateNewerAvailable) {
        host.MessageBox(kUnableToDownloadNewVersion, ui::kAppTitle, ui::Buttons::Ok);
        return -1;
    }
    DNewVersionAvailable dialog(checker.m_strReleaseNotesFile, checker.m_strCurrentVersionName,
                                checker.m_strLatestVersionName);
    // Ignore, or a missing notes file, still returns 1; only the no-newer-version case returns -1.
    if (dialog.exec() == QDialog::Accepted) {
        const CVantorixGlimroxSDKInstallerApp* app = AfxGetApp();
        // Without an application object, an empty application path is passed.
        DownloadNewInstaller(host, checker, app ? app->m_strAppPath : std::string(),
                             ovDPropertyPageBase::AppPathWritable(), reactivate);
    }
    return 1;
}

DDynamicHyperlinkNewVersionAvailable::DDynamicHyperlinkNewVersionAvailable(QWidget* parent)
    : DDynamicHyperlink(parent) {}

void DDynamicHyperlinkNewVersionAvailable::OnClicked() {
    CVantorixGlimroxSDKInstallerApp* app = AfxGetApp();
    if (app == nullptr || !app->m_pUpgradeChecker)
        return;
    auto* sheet = qobject_cast<ovDGlimroxSDKInstallerSheet*>(window());
    // reactivate sets the sheet's active page again. When the link is not inside an installer
    // sheet, sheet is null and the callback does nothing.
    ShowNewVersionDialog(*app->m_pUpgradeChecker, [sheet] {
        if (sheet != nullptr)
            sheet->SetActivePage(sheet->GetActiveIndex());
    });
}

}  // namespace vx
