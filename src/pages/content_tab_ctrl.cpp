/*
 * A tab bar over a framed pane, with a dialog for the selected category inside the pane. FillTabs
 * rebuilds the tabs and the selection while tab-change signals are ignored. It then lays out the
 * parts and builds the dialog once; after that, each tab change made on the bar rebuilds it. The
 * two subclasses differ only in their not-available text and in the items dialog they make through
 * MakeItemsDialog.
 */
#include "pages/content_tab_ctrl.h"

#include <QFrame>
#include <QResizeEvent>
#include <QTabBar>
#include <QVBoxLayout>

#include "content/catalog_reader.h"
#include "content/resource_catalog.h"
#include "content/tutorial_actions.h"
#include "pages/tab_resources.h"
#include "pages/tab_tutorials.h"

namespace vx {

DContentTabCtrl::DContentTabCtrl(std::string appFolder, const char* notAvailableText,
                                 QWidget* parent)
    : QWidget(parent),
      m_strAppPath(std::move(appFolder)),
      m_pNotAvailableText(notAvailableText),
      m_pTabBar(new QTabBar(this)),
      m_pPane(new QFrame(this)) {
    m_pTabBar->setExpanding(false);
    m_pTabBar->setDrawBase(false);
    m_pPane->setFrameShape(QFrame::StyledPanel);
    auto* paneLayout = new QVBoxLayout(m_pPane);
    paneLayout->setContentsMargins(2, 2, 2, 2);
    // Removing, adding and selecting tabs in FillTabs emit currentChanged; m_bFilling keeps those
    // signals from building dialogs for a half-filled bar.
    connect(m_pTabBar, &QTabBar::currentChanged, this, [this] {
        if (!m_bFilling) {
            createTabContents();
        }
    });
}

DContentTabCtrl::~DContentTabCtrl() = default;

int DContentTabCtrl::FillTabs(const std::vector<std::string>& names, const std::string& previous) {
    m_bFilling = true;
    m_names.clear();
    while (m_pTabBar->count() > 0) {
        m_pTabBar->removeTab(0);
    }
    m_bNotAvailable = names.empty();
    if (m_bNotAvailable) {
        // A single blank tab stands for the missing list, so the bar is never left empty.
        m_pTabBar->addTab(QStringLiteral(" "));
    } else {
        m_names = names;
        for (const std::string& name : m_names) {
            // Only the tab text is cut to kTabTextLimit characters; m_names keeps the whole names,
            // so SelectedName and the category use the full name.
            m_pTabBar->addTab(QString::fromStdString(name).left(kTabTextLimit));
        }
    }
    int selection = 0;
    // Example: with previous "Basics" and names {"Intro", "basics"}, index 1 is selected; with no
    // match, or on the not-available tab, index 0 stays.
    if (!previous.empty() && !m_bNotAvailable) {
        const std::string wanted = content::LowerCase(previous);
        for (std::size_t i = 0; i < m_names.size(); ++i) {
            if (content::LowerCase(m_names[i]) == wanted) {
                selection = static_cast<int>(i);
                break;
            }
        }
    }
    m_pTabBar->setCurrentIndex(selection);
    m_bFilling = false;
    PlaceParts();
    // This call is needed because currentChanged was ignored during filling; the dialog is rebuilt
    // even when the index is the same as before.
    createTabContents();
    return 1;
}

void DContentTabCtrl::PlaceParts() {
    const int barHeight = m_pTabBar->sizeHint().height();
    m_pTabBar->setGeometry(0, 0, width(), barHeight);
    m_pPane->setGeometry(0, barHeight, width(), std::max(0, height() - barHeight));
}

void DContentTabCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceParts();
}

void DContentTabCtrl::createTabContents() {
    // currentIndex is -1 on an empty bar, so it is clamped to 0.
    const int selection = std::max(0, m_pTabBar->currentIndex());
    // Both old dialogs are destroyed before the new one is made, so at most one of them is in the
    // pane at a time.
    m_pItems.reset();
    m_pNotAvailableDlg.reset();
    DContentTabDialog* dialog = nullptr;
    if (m_bNotAvailable) {
        m_pNotAvailableDlg = std::make_unique<DTabNotAvailable>(m_pNotAvailableText, m_pPane);
        dialog = m_pNotAvailableDlg.get();
    } else {
        m_pItems = MakeItemsDialog(m_strAppPath, m_pPane);
        dialog = m_pItems.get();
        // The category is the selected name in lower case, or empty when the index lies outside
        // m_names; BuildRows reads it, so it must be set first.
        dialog->m_strCategory =
            content::LowerCase(static_cast<std::size_t>(selection) < m_names.size()
                                   ? m_names[static_cast<std::size_t>(selection)]
                                   : std::string());
        dialog->BuildRows();
    }
    m_pPane->layout()->addWidget(dialog);
    dialog->show();
    dialog->setEnabled(true);
    update();
}

std::string DContentTabCtrl::SelectedName() const {
    const int index = m_pTabBar->currentIndex();
    // The not-available tab has index 0 but no name, so it yields an empty string as well.
    if (m_bNotAvailable || index < 0 || static_cast<std::size_t>(index) >= m_names.size()) {
        return {};
    }
    return m_names[static_cast<std::size_t>(index)];
}

DContentTabDialog* DContentTabCtrl::ShownDialog() const {
    // createTabContents keeps only one of the two dialogs, so whichever exists is the one shown.
    return m_pItems ? m_pItems.get() : m_pNotAvailableDlg.get();
}

QRect DContentTabCtrl::DisplayRect() const {
    return m_pPane->contentsRect().translated(m_pPane->pos());
}

DTutorialsTabCtrl::DTutorialsTabCtrl(const std::string& appFolder, QWidget* parent)
    : DContentTabCtrl(appFolder, content::tutorial_texts::kNotAvailable, parent) {}

std::unique_ptr<DContentTabDialog> DTutorialsTabCtrl::MakeItemsDialog(const std::string& appFolder,
                                                                      QWidget* parent) {
    return std::make_unique<DTabTutorials>(appFolder, parent);
}

DResorcesTabCtrl::DResorcesTabCtrl(const std::string& appFolder, QWidget* parent)
    : DContentTabCtrl(appFolder, content::resource_texts::kNotAvailable, parent) {}

std::unique_ptr<DContentTabDialog> DResorcesTabCtrl::MakeItemsDialog(const std::string& appFolder,
                                                                     QWidget* parent) {
    return std::make_unique<DTabResources>(appFolder, parent);
}

}  // namespace vx
