/*
 * A click calls the dialog's OnContentAction with the button's row and action; with no dialog set,
 * it does nothing.
 */
#include "pages/dynamic_button.h"

#include "pages/content_tab_dialog.h"

namespace vx {

DDynamicButton::DDynamicButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &DDynamicButton::OnClicked);
}

void DDynamicButton::OnClicked() {
    if (m_pNotifyWnd != nullptr) {
        m_pNotifyWnd->OnContentAction(m_nRow, m_nAction);
    }
}

}  // namespace vx
