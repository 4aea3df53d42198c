/*
 * Builds the shared prerequisites template: four runtime rows in one group, an "Uninstall" button
 * beside the first two rows only, and a download button. RefreshControls ties each button's
 * enabled state to its row's status. PrepareEntry sets up the wizard buttons and the download
 * button when a page is entered.
 */
#include "pages/prerequisites_page.h"

#include <QPushButton>

#include "components/page_rules.h"
#include "pages/component_group.h"
#include "pages/page_metrics.h"

namespace vx {

PreRequisitesPage::PreRequisitesPage(const std::string& title, const std::string& headerText,
                                     QWidget* parent)
    : ComponentPage(title, headerText, 4, parent) {
    m_strPageKey = "Prerequisites";
    SetRecords(RecordPage::Prerequisites);

    ComponentGroup* group = AddGroup(QStringLiteral("Pre-requisites Installation Status"));
    for (int row = 0; row < 4; ++row) {
        group->AddRow(&Row(row));
    }
    // The template's rows stand 17 to 18 dialog units apart.
    group->SetRowHeight(DluToPixelsY(17));
    // Rows 2 and 3 get no button, which is why uninstall_ holds only two entries.
    for (int row = 0; row < 2; ++row) {
        uninstall_[row] = group->AddRowButton(row, 0, QStringLiteral("Uninstall"));
        connect(uninstall_[row], &QPushButton::clicked, this,
                [this, row] { OnUninstallComponents(row, row); });
    }
    AddDownloadButton(QStringLiteral("Download Installables"));
}

int PreRequisitesPage::RefreshControls() {
    for (int row = 0; row < 2; ++row) {
        uninstall_[row]->setEnabled(UninstallEnabled({Row(row).status}));
    }
    return 1;
}

void PreRequisitesPage::PrepareEntry() {
    SetSheetButtons(kWizBackNext, "Cancel");
    ShowDownloadButtonWhenWritable();
}

}  // namespace vx
