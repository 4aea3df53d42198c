/*
 * Builds the readme page, which shows the release notes from the manager's single Readme record in
 * a read-only formatted view. The constructor replaces the manager's components with that record.
 * OnInitDialog creates the view, a refresh button and the bottom text, places them, and loads the
 * readme once. PlaceControls runs again on each resize.
 */
#include "pages/install_release_notes.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "app/installer_sheet.h"
#include "app/page_layout.h"
#include "components/install_manager.h"
#include "components/installer_config.h"
#include "components/page_records.h"
#include "content/readme_notes.h"
#include "controls/dialog_units.h"
#include "controls/rtf_text_document.h"

namespace vx {

ovDInstallReleaseNotes::ovDInstallReleaseNotes(const std::string& title, QWidget* parent)
    : ovDPropertyPageBase(title, "Readme Notes", parent) {
    m_strPageKey = "Readme";
    const std::string& folder = m_pManager->AppFolder();
    // Record(0) in LoadReadme relies on the Readme record being the only one, so earlier
    // components are removed first.
    m_pManager->RemoveAllComponents();
    m_pManager->SetComponents(
        BuildPageRecords(RecordPage::Readme, MakeRecordSource(folder, LoadInstallerConfig(folder)),
                         {{&m_strName, &m_strStatus, &m_strProgress}}));
}

ovDInstallReleaseNotes::~ovDInstallReleaseNotes() = default;

// The first load is forced only when the application folder is writable and shows no messages; the
// refresh button always forces and reports.
bool ovDInstallReleaseNotes::OnInitDialog() {
    ovDPropertyPageBase::OnInitDialog();
    m_pView = new QTextEdit(this);
    m_pView->setObjectName(QStringLiteral("control1135"));
    m_pView->setReadOnly(true);
    m_pView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pView->show();
    m_pRefresh = new QPushButton(QStringLiteral("Refresh Readme File"), this);
    m_pRefresh->setObjectName(QStringLiteral("control1134"));
    m_pRefresh->setAutoDefault(false);
    connect(m_pRefresh, &QPushButton::clicked, this, [this] { LoadReadme(true, true); });
    m_pBottom = AddBottomText(this, QString());
    PlaceControls();
    LoadReadme(AppPathWritable(), false);
    return true;
}

// resizeEvent can arrive before OnInitDialog creates the controls, hence the null check. The body
// is stretched to at least 38 DLU short of the right edge and 6 DLU above the status area, keeping
// whichever edge is larger.
void ovDInstallReleaseNotes::PlaceControls() {
    if (m_pView == nullptr) {
        return;
    }
    QRect view = PageBodyRect();
    view.setRight(std::max(view.right(), width() - 1 - DluToPixelsX(38)));
    view.setBottom(std::max(
        view.bottom(), StatusAreaRect(PageSeparatorRect(), size(), true).top() - DluToPixelsY(6)));
    m_pView->setGeometry(view);
    PlaceCornerButtonAndBottomText(this, m_pRefresh, m_pBottom);
}

void ovDInstallReleaseNotes::resizeEvent(QResizeEvent* event) {
    ovDPropertyPageBase::resizeEvent(event);
    PlaceControls();
}

bool ovDInstallReleaseNotes::OnSetActive() {
    if (GetSheet() != nullptr) {
        GetSheet()->SetWizardButtons(ovDGlimroxSDKInstallerSheet::kWizBack |
                                     ovDGlimroxSDKInstallerSheet::kWizNext);
    }
    // Refreshing is offered only when the application folder is writable.
    m_pRefresh->setVisible(AppPathWritable());
    m_pBottom->setText(
        QStringLiteral("Please click on the 'Next' button to browse the Vantorix resources."));
    return ovDPropertyPageBase::OnSetActive();
}

// On failure the view shows kReadmeMissing in place of the readme and false is returned.
bool ovDInstallReleaseNotes::LoadReadme(bool force, bool showMessages) {
    std::string bytes;
    if (content::LoadReadme(Host(), m_pManager->Record(0), force, showMessages, &bytes)) {
        FillTextDocumentFromRtf(*m_pView->document(), bytes);
        return true;
    }
    m_pView->setPlainText(QString::fromUtf8(content::kReadmeMissing));
    return false;
}

}  // namespace vx
