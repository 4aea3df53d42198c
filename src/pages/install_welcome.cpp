/*
 * The first wizard page greets the user and lists the installer versions held in the application
 * folder's library. It announces a newer installer when the upgrade check found one, and it
 * creates or deletes an installer copy. The constructor fixes the running installer's path and
 * empties the manager; TakeOverRecords later fills the manager with the other pages' records and
 * rebuilds the category list that OnCreateInstallerCopy uses. OnSetActive shows the library
 * controls only when the application folder is writable, and there it tidies the library and
 * refills the combo. Picking another entry switches installers and closes this wizard once the
 * other one has started. m_bFilling keeps changes the code makes to the combo from being taken as
 * the user's choice.
 */
#include "pages/install_welcome.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/installer_sheet.h"
#include "app/page_layout.h"
#include "components/install_manager.h"
#include "components/installer_config.h"
#include "components/page_records.h"
#include "controls/dialog_units.h"
#include "controls/new_version_link.h"
#include "controls/select_components_dialog.h"
#include "platform/process.h"
#include "startup/installer_app.h"
#include "ui/host.h"
#include "versions/help_files.h"
#include "versions/installer_copy.h"
#include "versions/installer_library.h"

namespace vx {

namespace {

// The SDK name fills both the page title and each %1 of the body text.
constexpr const char* kSdkName = "Vantorix Glimrox 9.3.0.526 SDK";

QString BodyText() {
    return QString(
               "This application will help you in installing and managing all the components "
               "associated with the %1 System, on this computer.\n\n"
               "This application will also assist you in quickly getting started with the %1 by\n"
               "=> Providing access to the Vantorix Online Resources\n"
               "=> Installing the required Microsoft Runtime Libraries\n"
               "=> Installing the Vantorix Runtime and the Vantorix Glimrox SDK\n"
               "=> Providing interface to manage the Python Framework\n"
               "=> Providing interface to install the Open Source Libraries - OpenCV, NumPy, "
               "SciPy and more\n"
               "=> Suggesting the optional Vantorix Extensions, Vantorix Modules and Utility "
               "Softwares\n")
        .arg(kSdkName);
}

// With autoDefault off, giving one of these buttons focus does not turn it into the default button
// that Enter presses.
QPushButton* CornerButton(QWidget* parent, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

ovDInstallWelcomeBase::ovDInstallWelcomeBase(const std::string& title, QWidget* parent)
    : ovDPropertyPageBase(title, "Welcome to " + std::string(kSdkName) + " System Management",
                          parent),
      m_strCurrentInstaller(kCurrentlyUsedVersion),
      m_strGreeting(QString("Welcome to the %1.").arg(ui::kAppTitle)),
      m_strBody(BodyText()) {
    m_strPageKey = "Welcome";
    // The running installer, seen in the application folder: the library
    // operations never look at another folder.
    const std::string module = platform::GetModuleFileName();
    const CVantorixGlimroxSDKInstallerApp* app = AfxGetApp();
    // The file name is the part after the last '/'. With no '/', find_last_of returns npos, npos +
    // 1 wraps to 0, and substr keeps the whole name. For example, module "/a/b/setup" with app
    // path "/c" gives "/c/setup". With no app, or an empty app path, the module path is used as it
    // is.
    m_strOwnPath = app != nullptr && !app->m_strAppPath.empty()
                       ? app->m_strAppPath + "/" + module.substr(module.find_last_of('/') + 1)
                       : module;
    // The page starts with an empty manager; its components come only from TakeOverRecords.
    m_pManager->RemoveAllComponents();
}

ovDInstallWelcomeBase::~ovDInstallWelcomeBase() = default;

void ovDInstallWelcomeBase::TakeOverRecords(std::vector<ComponentRecord> records) {
    for (auto& record : records) {
        // All three text pointers of every copy point at one hidden string, so any text written
        // through them lands in m_strHiddenStatus and never reaches a visible control.
        record.m_pNameText = &m_strHiddenStatus;
        record.m_pStatusText = &m_strHiddenStatus;
        record.m_pProgressText = &m_strHiddenStatus;
    }
    m_pManager->RemoveAllComponents();
    // An empty hand-over leaves the manager empty. The category list is rebuilt either way, from
    // whatever the manager then holds.
    if (!records.empty())
        m_pManager->SetComponents(records);
    BuildCategoryList(m_categoryList, *m_pManager);
}

bool ovDInstallWelcomeBase::OnInitDialog() {
    ovDPropertyPageBase::OnInitDialog();
    auto* greeting = new QLabel(m_strGreeting, this);
    greeting->setObjectName("Greeting");
    greeting->setWordWrap(true);
    greeting->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Greeting and body share the left edge 135 and the width 205. The body starts at 82, just
    // below the greeting's 59 + 20, and the status note below it spans 327 units to reach under
    // the version column at 345.
    greeting->setGeometry(DluRect(135, 59, 205, 20));
    greeting->show();
    auto* body = new QLabel(m_strBody, this);
    body->setObjectName("Body");
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    body->setGeometry(DluRect(135, 82, 205, 145));
    body->show();
    auto* statusInfo = new QLabel(
        "The status messages and the information about the possible actions are displayed in "
        "the status area available at the bottom of the wizard pages.",
        this);
    statusInfo->setWordWrap(true);
    statusInfo->setGeometry(DluRect(135, 228, 327, 20));
    statusInfo->show();
    m_pVersionsLabel = new QLabel("Select Installer Version:", this);
    m_pVersionsLabel->setGeometry(DluRect(345, 59, 140, 10));
    m_pInstallerVersions = new QComboBox(this);
    m_pInstallerVersions->setObjectName("InstallerVersions");
    m_pInstallerVersions->setGeometry(DluRect(345, 71, 120, 14));
    connect(m_pInstallerVersions, &QComboBox::currentIndexChanged, this,
            &ovDInstallWelcomeBase::OnInstallerVersionChanged);
    m_pDeleteCopy = CornerButton(this, "Delete Copy");
    m_pCreateCopy = CornerButton(this, "Create Installer Copy");
    connect(m_pDeleteCopy, &QPushButton::clicked, this, &ovDInstallWelcomeBase::OnDeleteCopy);
    connect(m_pCreateCopy, &QPushButton::clicked, this,
            &ovDInstallWelcomeBase::OnCreateInstallerCopy);
    AddBottomText(this, "Please click on the 'Next' button to proceed.");

    // The link below the combo box, hidden until a newer installer is known.
    const QRect combo = m_pInstallerVersions->geometry();
    // Deleting a null pointer does nothing; if OnInitDialog runs again, this removes the earlier
    // link before a new one is made.
    delete m_pNewVersionLink;
    m_pNewVersionLink = new DDynamicHyperlinkNewVersionAvailable(this);
    QFont font = this->font();
    m_pNewVersionLink->CreateLink(
        "New Installer Version Available", DDynamicHyperlink::kSsLeft,
        QRect(QPoint(combo.left(), combo.top() + 25), QPoint(combo.left() + 250, combo.top() + 45)),
        this, "", font, kNewVersionLinkId);
    m_pNewVersionLink->hide();
    PlaceControls();
    return true;
}

void ovDInstallWelcomeBase::PlaceControls() {
    // resizeEvent can arrive before OnInitDialog has made the buttons.
    if (m_pDeleteCopy == nullptr)
        return;
    // Any width beyond a 500-unit page moves the corner buttons right by that surplus, and a
    // narrower page gives 0. For example, if 500 units come to 750 pixels and the page is 800
    // wide, the buttons move 50 pixels right.
    const int shift = std::max(0, width() - DluSize(500, 300).width());
    for (int row = 0; row < 2; ++row) {
        QPushButton* button = row == 0 ? m_pDeleteCopy : m_pCreateCopy;
        const QRect corner =
            StatusAreaRect(PageCornerButtonRect(row), size(), false).translated(shift, 0);
        // Row 0 places Delete Copy and row 1 places Create Installer Copy. Each button is at least
        // as wide as its slot, or as its text plus 16 pixels. It is right-aligned to the slot
        // through corner.right() + 1 - w, so a wider button grows to the left.
        const int w =
            std::max(corner.width(), button->fontMetrics().horizontalAdvance(button->text()) + 16);
        button->setGeometry(corner.right() + 1 - w, corner.top(), w, corner.height());
    }
    PlaceBottomText(this);
}

void ovDInstallWelcomeBase::resizeEvent(QResizeEvent* event) {
    ovDPropertyPageBase::resizeEvent(event);
    PlaceControls();
}

bool ovDInstallWelcomeBase::OnSetActive() {
    if (GetSheet() != nullptr) {
        GetSheet()->SetWizardButtons(ovDGlimroxSDKInstallerSheet::kWizNext);
        GetSheet()->SetCancelText("Cancel");
    }
    // When the folder cannot be written, the controls that change the library are hidden rather
    // than disabled, and the library is neither tidied nor listed.
    const bool writable = AppPathWritable();
    m_pDeleteCopy->setVisible(writable);
    m_pCreateCopy->setVisible(writable);
    m_pInstallerVersions->setVisible(writable);
    m_pVersionsLabel->setVisible(writable);
    if (writable) {
        // Runs before FillInstallerVersions, so the list is read after the tidy.
        TidyInstallerLibrary(Host(), m_strOwnPath);
        FillInstallerVersions();
    }
    const CVantorixGlimroxSDKInstallerApp* app = AfxGetApp();
    const UpgradeChecker* checker = app ? app->m_pUpgradeChecker.get() : nullptr;
    // Only the newer-available state shows the link. Any other state, or a missing checker, hides
    // it, including a link shown on an earlier visit.
    if (checker != nullptr && checker->m_nState == UpgradeChecker::kStateNewerAvailable) {
        m_pNewVersionLink->setText(
            QString("New Installer Version %1 Available")
                .arg(QString::fromStdString(checker->m_strLatestVersionNumber)));
        // The text now carries the version number, so the link is sized again to fit it.
        m_pNewVersionLink->SizeToText();
        m_pNewVersionLink->update();
        m_pNewVersionLink->show();
    } else {
        m_pNewVersionLink->hide();
    }
    return ovDPropertyPageBase::OnSetActive();
}

void ovDInstallWelcomeBase::FillInstallerVersions() {
    const std::string appFolder = m_pManager->AppFolder();
    const InstallerList list = FillInstallerList(m_strOwnPath, appFolder);
    // The current entry's text is kept so that SelectCurrentInstaller can restore it after a
    // failed switch.
    m_strCurrentInstaller = list.currentText;
    // Raised while the combo is cleared, filled and set, since each of these can emit
    // currentIndexChanged; OnInstallerVersionChanged ignores those signals.
    m_bFilling = true;
    m_pInstallerVersions->clear();
    for (const auto& entry : list.entries)
        m_pInstallerVersions->addItem(QString::fromStdString(entry));
    m_pInstallerVersions->setCurrentIndex(list.selected);
    m_bFilling = false;
}

// Rebuilds an InstallerList from the combo's present entries and the remembered current text, and
// lets FindCurrentEntry choose the index. This puts the combo back without reading the library
// again.
void ovDInstallWelcomeBase::SelectCurrentInstaller() {
    InstallerList list;
    list.currentText = m_strCurrentInstaller;
    for (int i = 0; i < m_pInstallerVersions->count(); ++i)
        list.entries.push_back(m_pInstallerVersions->itemText(i).toStdString());
    m_bFilling = true;
    m_pInstallerVersions->setCurrentIndex(FindCurrentEntry(list));
    m_bFilling = false;
}

void ovDInstallWelcomeBase::OnInstallerVersionChanged(int index) {
    // An index of -1 arrives while the combo is cleared or empty.
    if (m_bFilling || index < 0)
        return;
    const std::string text = m_pInstallerVersions->itemText(index).toStdString();
    switch (SwitchInstaller(Host(), m_pManager->AppFolder(), text)) {
        case SwitchResult::NothingToDo:
            return;
        case SwitchResult::Started:
            // The started installer takes over; the running wizard closes.
            if (GetSheet() != nullptr)
                QTimer::singleShot(0, GetSheet(), &QDialog::reject);
            return;
        case SwitchResult::NoMatch:
        case SwitchResult::MoveFailed:
        case SwitchResult::StartFailed:
            // After any failure the combo shows the running installer's entry again, instead of
            // the version that could not be started.
            SelectCurrentInstaller();
            return;
    }
}

void ovDInstallWelcomeBase::OnCreateInstallerCopy() {
    if (!AppPathWritable())
        return;
    const std::string folder = m_pManager->AppFolder();
    // The help files are built from the folder's installer config, which is loaded again on each
    // click.
    HelpFiles help(Host(), MakeRecordSource(folder, LoadInstallerConfig(folder)));
    // The callback shows the component selection dialog over the category list and returns true
    // only when the user accepts it.
    CreateInstallerCopy(*m_pManager, m_categoryList, help, [this](DownloadCategoryList& list) {
        DSelectInstallerComponents dialog(list, this);
        return dialog.exec() == QDialog::Accepted;
    });
    UpdateData(false);
}

void ovDInstallWelcomeBase::OnDeleteCopy() {
    // Nothing on this page writes to a folder that cannot be written.
    if (!AppPathWritable() || m_pManager->AppFolder().empty())
        return;
    const std::string folder = m_pManager->AppFolder();
    // Each step runs whatever the outcome of the one before.
    RunManagerOperation([this] { return m_pManager->DeleteOldDownloads(false, true); });
    HelpFiles help(Host(), MakeRecordSource(folder, LoadInstallerConfig(folder)));
    help.DeleteHelpFiles(true);
    DeleteDownloadCache(folder);
}

}  // namespace vx
