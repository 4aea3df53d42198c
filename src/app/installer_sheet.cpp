/*
 * Runs the wizard as a fixed-size dialog: a page stack above a separator and a hand-placed button
 * row. SetActivePage is where a page is initialised on first view, shown, titled and given
 * OnSetActive. Back and Next ask the active page first and move one index when it returns 0.
 * Finish mode, set through SetWizardButtons, makes Next accept the dialog. The upgrade thread
 * starts on first show and stops in the destructor.
 */
#include "app/installer_sheet.h"

#include <QFrame>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QShowEvent>
#include <QStackedWidget>
#include <cstdio>

#include "app/help_window.h"
#include "app/property_page_base.h"
#include "app/record_hand_over.h"
#include "app/upgrade_thread.h"
#include "components/detection.h"
#include "components/installer_config.h"
#include "components/product_codes.h"
#include "controls/dialog_units.h"
#include "startup/installer_app.h"
#include "ui/host.h"

namespace vx {

namespace {

// The wizard's frame below the pages: the separator, then the button row
// (moved 15 pixels down, the sheet 20 pixels taller than the bare wizard).
constexpr int kSeparatorGap = 7;
constexpr int kButtonTop = 11 + 15;  // from the separator
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 11;
// The frame below the pages is 26 + 23 + 14 = 63 pixels, so with the gap the pages lose 70 pixels
// of height.
constexpr int kFrameHeight = kButtonTop + kButtonHeight + 14;

QPushButton* MakeButton(QWidget* parent, const QString& text, int id) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString("button%1").arg(id));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

std::string FormatPageTitle(const char* format, const char* second) {
    // The result is cut at 511 characters. The second argument is an empty string when second is
    // null.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, ui::kAppTitle, second ? second : "");
    return buffer;
}

ovDGlimroxSDKInstallerSheet::ovDGlimroxSDKInstallerSheet(QWidget* parent)
    : ovDGlimroxSDKInstallerSheet(AddWizardPages, parent) {}

ovDGlimroxSDKInstallerSheet::ovDGlimroxSDKInstallerSheet(const PageAdder& addPages, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(ui::kAppTitle);
    setFont(DialogFont());
    // A fixed-size window: no size grip, no maximise button.
    setSizeGripEnabled(false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    m_pStack = new QStackedWidget(this);
    m_pSeparator = new QFrame(this);
    m_pSeparator->setFrameShape(QFrame::HLine);
    m_pSeparator->setFrameShadow(QFrame::Sunken);
    CreateButtons();

    // This is set before addPages runs, so page constructors already find it.
    m_bInstallSdk = IsProductInstalled(MakerCodes().sdk);
    addPages(*this);
    HandOverRecords(*this);
    new SheetHelp(this);

    // With the designed font this gives 750 by 488 + 70, which is 750 by 558.
    setFixedSize(PageSize().width(), PageSize().height() + kSeparatorGap + kFrameHeight);
    LayoutControls();
}

ovDGlimroxSDKInstallerSheet::~ovDGlimroxSDKInstallerSheet() {
    // The thread's callback captures this sheet, so the thread is stopped before any member goes
    // away.
    StopUpgradeThread();
}

void ovDGlimroxSDKInstallerSheet::StartUpgradeThread() {
    CVantorixGlimroxSDKInstallerApp* app = AfxGetApp();
    // Nothing starts if a thread exists or the application or its upgrade checker is missing.
    if (m_hUpgradeThread || app == nullptr || !app->m_pUpgradeChecker)
        return;
    // The callback re-activates the current page, rerunning its OnSetActive.
    m_hUpgradeThread = std::make_unique<SheetUpgradeThread>(
        *app->m_pUpgradeChecker, LoadInstallerConfig(app->m_strAppPath).mainServer, this,
        [this] { SetActivePage(GetActiveIndex()); });
}

void ovDGlimroxSDKInstallerSheet::StopUpgradeThread() {
    if (m_hUpgradeThread) {
        m_hUpgradeThread->Stop();
        m_hUpgradeThread.reset();
    }
}

QSize ovDGlimroxSDKInstallerSheet::PageSize() {
    return DluSize(500, 300);
}

void ovDGlimroxSDKInstallerSheet::CreateButtons() {
    m_pBack = MakeButton(this, "< &Back", kIdBack);
    m_pNext = MakeButton(this, "&Next >", kIdNext);
    m_pCancel = MakeButton(this, "Cancel", kIdCancel);
    m_pHelp = MakeButton(this, "&Help", kIdHelp);
    m_pHome = MakeButton(this, "Home", kIdHome);
    m_pExtensions = MakeButton(this, "Extensions", kIdExtensions);
    m_pNext->setDefault(true);

    connect(m_pBack, &QPushButton::clicked, this, &ovDGlimroxSDKInstallerSheet::OnBack);
    connect(m_pNext, &QPushButton::clicked, this, &ovDGlimroxSDKInstallerSheet::OnNext);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pHelp, &QPushButton::clicked, this, &ovDGlimroxSDKInstallerSheet::ShowHelp);
    connect(m_pHome, &QPushButton::clicked, this, [this] { ShowPageByKey("Welcome"); });
    connect(m_pExtensions, &QPushButton::clicked, this, [this] { ShowPageByKey("Extensions"); });
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, &ovDGlimroxSDKInstallerSheet::ShowHelp);
}

void ovDGlimroxSDKInstallerSheet::AddPage(ovDPropertyPageBase* page) {
    page->SetSheet(this);
    m_pStack->addWidget(page);
    m_pages.push_back(page);
}

ovDPropertyPageBase* ovDGlimroxSDKInstallerSheet::GetPage(int index) const {
    // Out-of-range indexes, including -1 for no active page, give null.
    if (index < 0 || index >= GetPageCount()) {
        return nullptr;
    }
    return m_pages[static_cast<std::size_t>(index)];
}

bool ovDGlimroxSDKInstallerSheet::SetActivePage(int index) {
    ovDPropertyPageBase* page = GetPage(index);
    if (page == nullptr) {
        return false;
    }
    // OnInitDialog runs once per page, on its first activation rather than when it is added.
    if (!page->IsInitialized()) {
        page->OnInitDialog();
    }
    m_nActive = index;
    m_pStack->setCurrentWidget(page);
    setWindowTitle(QString::fromStdString(page->m_strTitle));
    page->OnSetActive();
    return true;
}

int ovDGlimroxSDKInstallerSheet::GoToNextPage() {
    // For example, with page 2 active and page 3 skipped, page 4 is activated. If every later page
    // is skipped, -1 returns and the active page stays.
    for (int i = m_nActive + 1; i < GetPageCount(); ++i) {
        if (!GetPage(i)->IsPageSkipped()) {
            SetActivePage(i);
            return i;
        }
    }
    return -1;
}

int ovDGlimroxSDKInstallerSheet::GoToPreviousPage() {
    for (int i = m_nActive - 1; i >= 0; --i) {
        if (!GetPage(i)->IsPageSkipped()) {
            SetActivePage(i);
            return i;
        }
    }
    return -1;
}

void ovDGlimroxSDKInstallerSheet::ShowPageByKey(const std::string& key) {
    for (int i = 0; i < GetPageCount(); ++i) {
        if (GetPage(i)->m_strPageKey == key) {
            SetActivePage(i);
            return;
        }
    }
}

void ovDGlimroxSDKInstallerSheet::OnBack() {
    ovDPropertyPageBase* page = GetActivePage();
    // A zero from OnWizardBack moves to the previous index without checking IsPageSkipped.
    if (page != nullptr && page->OnWizardBack() == 0) {
        SetActivePage(m_nActive - 1);
    }
}

void ovDGlimroxSDKInstallerSheet::OnNext() {
    ovDPropertyPageBase* page = GetActivePage();
    if (page == nullptr) {
        return;
    }
    if (m_bFinishMode) {
        if (page->OnWizardFinish() == 0) {
            accept();
        }
        return;
    }
    if (page->OnWizardNext() == 0) {
        SetActivePage(m_nActive + 1);
    }
}

void ovDGlimroxSDKInstallerSheet::SetWizardButtons(int flags) {
    m_pBack->setEnabled((flags & kWizBack) != 0);
    // Either finish flag turns on finish mode. For example 0x1|0x8 enables Back and shows Finish
    // greyed.
    m_bFinishMode = (flags & (kWizFinish | kWizDisabledFinish)) != 0;
    if (m_bFinishMode) {
        m_pNext->setText("&Finish");
        m_pNext->setEnabled((flags & kWizFinish) != 0);
    } else {
        m_pNext->setText("&Next >");
        m_pNext->setEnabled((flags & kWizNext) != 0);
    }
}

void ovDGlimroxSDKInstallerSheet::SetCancelText(const QString& text) {
    m_pCancel->setText(text);
}

void ovDGlimroxSDKInstallerSheet::ShowHelp() {
    const ovDPropertyPageBase* page = GetActivePage();
    emit helpRequested(page != nullptr ? QString::fromStdString(page->m_strPageKey) : QString());
}

void ovDGlimroxSDKInstallerSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show does this, since m_nActive is then no longer negative.
    if (m_nActive < 0 && GetPageCount() > 0) {
        SetActivePage(0);
        StartUpgradeThread();
    }
}

void ovDGlimroxSDKInstallerSheet::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayoutControls();
}

void ovDGlimroxSDKInstallerSheet::LayoutControls() {
    const int w = width();
    const int pageHeight = height() - kSeparatorGap - kFrameHeight;
    m_pStack->setGeometry(0, 0, w, pageHeight);
    const int separatorY = pageHeight + kSeparatorGap;
    m_pSeparator->setGeometry(kButtonGap, separatorY, w - 2 * kButtonGap, 2);

    const int top = separatorY + kButtonTop;
    // Placement runs right to left with 11-pixel gaps, but Back sits flush against Next. With
    // width 750 that gives Help at 664, Cancel at 578, Next at 492 and Back at 417.
    int x = w - kButtonGap - kButtonWidth;
    m_pHelp->setGeometry(x, top, kButtonWidth, kButtonHeight);
    x -= kButtonGap + kButtonWidth;
    m_pCancel->setGeometry(x, top, kButtonWidth, kButtonHeight);
    x -= kButtonGap + kButtonWidth;
    m_pNext->setGeometry(x, top, kButtonWidth, kButtonHeight);
    x -= kButtonWidth;
    m_pBack->setGeometry(x, top, kButtonWidth, kButtonHeight);
    // "Home" from x 20 to 100, "Extensions" from 190 to 270, on the row of Back.
    m_pHome->setGeometry(20, top, 80, kButtonHeight);
    m_pExtensions->setGeometry(190, top, 80, kButtonHeight);
}

}  // namespace vx
