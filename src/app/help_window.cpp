/*
 * Shows help pages in one reusable browser window and connects the sheet's help requests to it.
 * SheetHelp is a child of the sheet and builds HelpFiles from the application folder's
 * configuration. For each helpRequested it prepares the files, creates the DHTMLHelp window on
 * first need, and navigates it to the address for the page key. Until Navigate loads a local file,
 * the window shows a waiting page.
 */
#include "app/help_window.h"

#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/installer_sheet.h"
#include "app/property_page_base.h"
#include "components/installer_config.h"
#include "components/page_records.h"
#include "controls/dialog_units.h"
#include "startup/installer_app.h"
#include "ui/host.h"
#include "versions/help_files.h"

namespace vx {

namespace {

constexpr const char* kLoadingPage =
    "<html><body bgcolor=\"white\" id=\"DHTMLHelp\"><table width=\"100%\" height=\"100%\">"
    "<tr><td align=\"center\" valign=\"middle\">Please wait while the help loads..."
    "</td></tr></table></body></html>";

std::string AppFolder() {
    const CVantorixGlimroxSDKInstallerApp* app = AfxGetApp();
    // Without an application object the folder is empty.
    return app ? app->m_strAppPath : std::string();
}

}  // namespace

DHTMLHelp::DHTMLHelp(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString("%1 - Help").arg(ui::kAppTitle));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    m_pBrowser = new QTextBrowser(this);
    m_pBrowser->setObjectName("DHTMLHelp");
    m_pBrowser->setOpenLinks(true);
    // Links are followed inside this browser, never handed to an outside program.
    m_pBrowser->setOpenExternalLinks(false);
    m_pBrowser->setHtml(kLoadingPage);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pBrowser);
    resize(DluSize(632, 361));
}

void DHTMLHelp::Navigate(const std::string& address) {
    const auto hash = address.find('#');
    // Text before the first '#' is the file and the rest is the anchor. For example
    // "help.htm#setup" gives help.htm and setup; an address without '#' is taken whole.
    const std::string file = address.substr(0, hash);
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(file));
    if (hash != std::string::npos)
        url.setFragment(QString::fromStdString(address.substr(hash + 1)));
    // The page is read afresh: the browser keeps no copy of earlier loads.
    m_pBrowser->clear();
    m_pBrowser->clearHistory();
    m_pBrowser->setSource(url);
    if (url.hasFragment())
        m_pBrowser->scrollToAnchor(url.fragment());
}

SheetHelp::SheetHelp(ovDGlimroxSDKInstallerSheet* sheet) : QObject(sheet) {
    const std::string folder = AppFolder();
    m_pFiles = std::make_unique<HelpFiles>(ovDPropertyPageBase::Host(),
                                           MakeRecordSource(folder, LoadInstallerConfig(folder)));
    connect(sheet, &ovDGlimroxSDKInstallerSheet::helpRequested, this, &SheetHelp::ShowHelp);
}

SheetHelp::~SheetHelp() = default;

void SheetHelp::ShowHelp(const QString& pageKey) {
    bool ignoreAll = false;
    // A result of zero or less stops here, so no window is created or shown.
    if (m_pFiles->PrepareHelpFiles(false, &ignoreAll) <= 0)
        return;
    // The window has no parent and is kept for later requests.
    if (!m_pHelpWindow)
        m_pHelpWindow = std::make_unique<DHTMLHelp>();
    m_pHelpWindow->Navigate(m_pFiles->Address(pageKey.toStdString()));
    m_pHelpWindow->show();
    m_pHelpWindow->raise();
    m_pHelpWindow->activateWindow();
}

}  // namespace vx
