#include "app/placeholder_page.h"

#include <QFrame>
#include <QLabel>

#include "app/installer_sheet.h"
#include "app/page_layout.h"

namespace vx {

ovDPlaceholderPage::ovDPlaceholderPage(Setup setup, QWidget* parent)
    : ovDPropertyPageBase(setup.title, setup.headerText, parent), m_setup(std::move(setup)) {
    // The base constructor takes no key, so the key is set afterwards.
    m_strPageKey = m_setup.pageKey;
}

bool ovDPlaceholderPage::OnInitDialog() {
    ovDPropertyPageBase::OnInitDialog();
    // An empty bodyText creates no body label at all.
    if (!m_setup.bodyText.isEmpty()) {
        auto* body = new QLabel(m_setup.bodyText, this);
        body->setWordWrap(true);
        body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        body->setGeometry(PageBodyRect());
        body->show();
    }
    AddBottomText(this, m_setup.bottomText);
    return true;
}

void ovDPlaceholderPage::resizeEvent(QResizeEvent* event) {
    ovDPropertyPageBase::resizeEvent(event);
    PlaceBottomText(this);
}

bool ovDPlaceholderPage::OnSetActive() {
    // Before the page is added to a sheet, buttons and caption are skipped, but the base
    // activation still runs.
    if (GetSheet() != nullptr) {
        GetSheet()->SetWizardButtons(m_setup.wizardButtons);
        // A caption that was never set leaves the sheet's current Cancel text in place.
        if (m_setup.cancelCaption) {
            GetSheet()->SetCancelText(*m_setup.cancelCaption);
        }
    }
    return ovDPropertyPageBase::OnSetActive();
}

}  // namespace vx
