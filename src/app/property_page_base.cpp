/*
 * Implements the behaviour every page shares. Each page builds its own install manager from the
 * GUI host and the application folder. OnInitDialog creates the banner and side picture, and
 * LayoutHeaders keeps them sized on every resize. Manager operations go through
 * RunManagerOperation, which starts the refresh timer so OnRefreshTimer can refresh the page
 * periodically, then stops it and refreshes once more at the end. The install, uninstall and
 * download handlers are thin wrappers around that call.
 */
#include "app/property_page_base.h"

#include <QResizeEvent>

#include "app/gui_host.h"
#include "app/installer_sheet.h"
#include "app/qt_host.h"
#include "components/install_manager.h"
#include "components/manager_operation.h"
#include "controls/component_install_header.h"
#include "controls/header_pictures.h"
#include "startup/installer_app.h"
#include "ui/host.h"

namespace vx {

namespace {

std::string AppFolder() {
    const CVantorixGlimroxSDKInstallerApp* app = AfxGetApp();
    // Without an application object the manager is given an empty folder.
    return app != nullptr ? app->m_strAppPath : std::string();
}

}  // namespace

ovDPropertyPageBase::ovDPropertyPageBase(const std::string& title, const std::string& headerText,
                                         QWidget* parent)
    : QWidget(parent),
      m_pManager(std::make_unique<hvInstallManagerBase>(Host(), AppFolder())),
      m_strTitle(title),
      m_strHeaderText(headerText) {
    // Only the period is set here; the timer is started by RunManagerOperation.
    m_refreshTimer.setInterval(kRefreshPeriodMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &ovDPropertyPageBase::OnRefreshTimer);
}

ovDPropertyPageBase::~ovDPropertyPageBase() = default;

ui::Host& ovDPropertyPageBase::Host() {
    return GuiHost();
}

bool ovDPropertyPageBase::AppPathWritable() {
    const CVantorixGlimroxSDKInstallerApp* app = AfxGetApp();
    return app != nullptr && app->m_bAppPathWritable;
}

bool ovDPropertyPageBase::OnInitDialog() {
    // Deleting the previous headers makes a repeated OnInitDialog replace them instead of stacking
    // new ones; deleting null does nothing.
    delete m_pTopHeader;
    m_pTopHeader = new hvComponentInstallHeader(QString::fromStdString(m_strHeaderText), QString(),
                                                kBitmapPageBanner);
    m_pTopHeader->Create(this, hvComponentInstallHeader::kIdBanner);
    delete m_pSideHeader;
    m_pSideHeader = new hvComponentInstallHeader(QString(), QString(), kBitmapPageSide);
    m_pSideHeader->Create(this, hvComponentInstallHeader::kIdSidePicture);
    m_pTopHeader->SetExtendPicture(true);
    m_pSideHeader->SetExtendPicture(true);
    // Lowering puts both headers beneath the page's other children, so controls that overlap the
    // banner or side picture stay visible.
    m_pTopHeader->lower();
    m_pSideHeader->lower();
    LayoutHeaders();
    m_bInitialized = true;
    return true;
}

bool ovDPropertyPageBase::OnSetActive() {
    m_pManager->UpdateStatus();
    UpdateData(false);
    RefreshControls();
    // The first activation pushes the strings into the controls once; later activations push them
    // again after RefreshControls.
    if (m_bActivatedBefore) {
        UpdateData(false);
    }
    m_bActivatedBefore = true;
    return true;
}

int ovDPropertyPageBase::OnWizardBack() {
    // Returns -1 when the sheet activated a page itself (a result of 0 or more), otherwise 0,
    // including when the page has no sheet.
    return m_pSheet != nullptr && m_pSheet->GoToPreviousPage() >= 0 ? -1 : 0;
}

int ovDPropertyPageBase::OnWizardNext() {
    return m_pSheet != nullptr && m_pSheet->GoToNextPage() >= 0 ? -1 : 0;
}

int ovDPropertyPageBase::OnWizardFinish() {
    // Always 0, so the base never holds back Finish.
    return 0;
}

bool ovDPropertyPageBase::UpdateData(bool saveAndValidate) {
    DoDataExchange(saveAndValidate);
    return true;
}

void ovDPropertyPageBase::DoDataExchange(bool) {}

int ovDPropertyPageBase::RunManagerOperation(const std::function<int()>& operation) {
    m_refreshTimer.start();
    // The StopTimer guard lives inside the wrapped call, so the timer stops when operation returns
    // or throws. The stop below covers the normal path again; stopping an inactive QTimer does
    // nothing.
    const int result = vx::RunManagerOperation(*m_pManager, [&] {
        struct StopTimer {
            QTimer& timer;
            ~StopTimer() { timer.stop(); }
        } stop{m_refreshTimer};
        return operation();
    });
    m_refreshTimer.stop();
    UpdateData(false);
    RefreshControls();
    return result;
}

int ovDPropertyPageBase::OnInstallComponents(int first, int last) {
    return RunManagerOperation([&] { return m_pManager->InstallComponents(first, last); });
}

int ovDPropertyPageBase::OnInstallComponentSet(const std::array<int, 5>& indexes) {
    // The manager receives the address of the five-element array.
    return RunManagerOperation([&] { return m_pManager->InstallComponentSet(&indexes); });
}

int ovDPropertyPageBase::OnUninstallComponents(int first, int last) {
    return RunManagerOperation([&] { return m_pManager->UninstallComponents(first, last); });
}

int ovDPropertyPageBase::OnDownloadAllComponents(bool& ignoreAll) {
    return RunManagerOperation([&] { return m_pManager->DownloadAllComponents(true, &ignoreAll); });
}

int ovDPropertyPageBase::OnDownloadComponents(const std::vector<int>& indexes, bool& ignoreAll) {
    return RunManagerOperation([&] {
        // The vector is passed as a pointer and a count; an empty vector gives a count of 0.
        return m_pManager->DownloadComponents(indexes.data(), static_cast<int>(indexes.size()),
                                              false, &ignoreAll);
    });
}

void ovDPropertyPageBase::OnDownloadInstallables() {
    bool ignoreAll = false;
    OnDownloadAllComponents(ignoreAll);
}

void ovDPropertyPageBase::OnRefreshTimer() {
    // Stopping and restarting makes the next tick come a full two seconds after this refresh,
    // however long the refresh took.
    m_refreshTimer.stop();
    UpdateData(false);
    RefreshControls();
    m_refreshTimer.start(kRefreshPeriodMs);
}

void ovDPropertyPageBase::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutHeaders();
}

void ovDPropertyPageBase::LayoutHeaders() {
    if (m_pTopHeader != nullptr) {
        // The banner spans the full width and is 70 pixels high. The side picture starts below it,
        // 165 pixels wide.
        m_pTopHeader->setGeometry(0, 0, width(), kBannerHeight);
    }
    if (m_pSideHeader != nullptr) {
        m_pSideHeader->setGeometry(0, kBannerHeight, kSideWidth, height());
    }
}

}  // namespace vx
