/*
 * Builds a content page around one catalog record. The constructor makes that record the manager's
 * only component. OnInitDialog makes the instruction lines, the subclass's tab control, the
 * refresh button and the bottom text, and PlaceControls lays them out again on each resize.
 * RefreshCatalog fetches the catalog into the application folder's cache under a lock, or falls
 * back to the cached file, then refills the tabs with its categories while keeping the selected
 * one. DoDataExchange only pushes m_strMessage into the bottom label.
 */
#include "pages/content_page.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include "app/installer_sheet.h"
#include "app/page_layout.h"
#include "components/download_cache_lock.h"
#include "components/install_manager.h"
#include "components/installer_config.h"
#include "content/cached_fetch.h"
#include "content/catalog_reader.h"
#include "controls/dialog_units.h"
#include "pages/content_tab_ctrl.h"
#include "platform/files.h"

namespace vx {

ContentPage::ContentPage(const std::string& title, const std::string& headerText, Kind kind,
                         QWidget* parent)
    : ovDPropertyPageBase(title, headerText, parent), m_kind(std::move(kind)) {
    const std::string& folder = m_pManager->AppFolder();
    // The manager is emptied first so that the catalog record is its only component, which
    // RefreshCatalog then reads as Record(0).
    m_pManager->RemoveAllComponents();
    m_pManager->SetComponents(
        {content::MakeCatalogRecord(*m_kind.catalog, folder, LoadInstallerConfig(folder).mainServer,
                                    {&m_strName, &m_strStatus, &m_strProgress})});
}

ContentPage::~ContentPage() = default;

bool ContentPage::OnInitDialog() {
    ovDPropertyPageBase::OnInitDialog();
    for (const QString& line : m_kind.instructions) {
        auto* label = new QLabel(line, this);
        label->setTextFormat(Qt::PlainText);
        label->show();
        m_instructions.push_back(label);
    }
    m_pTabCtrl = MakeTabCtrl(m_pManager->AppFolder());
    m_pTabCtrl->show();
    m_pRefresh = new QPushButton(QString::fromUtf8(m_kind.refreshCaption), this);
    m_pRefresh->setAutoDefault(false);
    // A click forces the fetch and shows messages; the 1 or -1 result is dropped here.
    connect(m_pRefresh, &QPushButton::clicked, this, [this] { RefreshCatalog(true, true); });
    m_pBottom = AddBottomText(this, QString());
    PlaceControls();
    return true;
}

void ContentPage::PlaceControls() {
    // Resize events can come before OnInitDialog has made the controls, so nothing is placed until
    // the tab control exists.
    if (m_pTabCtrl == nullptr) {
        return;
    }
    const QRect body = PageBodyRect();
    const QRect separator = StatusAreaRect(PageSeparatorRect(), size(), true);
    // The instruction lines start just below the banner, as on the component
    // pages, so that the tab control has the height of ten links.
    int y = kBannerHeight + DluToPixelsY(5);
    for (QLabel* label : m_instructions) {
        const QSize need = label->fontMetrics().size(0, label->text());
        label->setGeometry(body.left(), y, need.width(), need.height());
        y += need.height() + DluToPixelsY(2);
    }
    y += DluToPixelsY(4);
    // The tab control reaches at least the body's right edge, or 8 dialog units short of the
    // page's right edge when that lies further right.
    const int right = std::max(body.right(), width() - 1 - DluToPixelsX(8));
    m_pTabCtrl->setGeometry(
        QRect(QPoint(body.left(), y), QPoint(right, separator.top() - DluToPixelsY(4))));
    PlaceCornerButtonAndBottomText(this, m_pRefresh, m_pBottom);
}

void ContentPage::resizeEvent(QResizeEvent* event) {
    ovDPropertyPageBase::resizeEvent(event);
    PlaceControls();
}

void ContentPage::DoDataExchange(bool saveAndValidate) {
    if (!saveAndValidate && m_pBottom != nullptr) {
        m_pBottom->setText(QString::fromStdString(m_strMessage));
    }
}

void ContentPage::SetButtonsOnActivation() {
    if (GetSheet() != nullptr) {
        GetSheet()->SetWizardButtons(ovDGlimroxSDKInstallerSheet::kWizBack |
                                     ovDGlimroxSDKInstallerSheet::kWizNext);
    }
    if (m_pRefresh != nullptr) {
        m_pRefresh->setVisible(AppPathWritable());
    }
}

int ContentPage::RefreshCatalog(bool force, bool showMessages) {
    // The selected tab's name is taken before refilling so that FillTabs can select it again. With
    // no tab control it is empty, and the first tab is chosen.
    const std::string previous = m_pTabCtrl != nullptr ? m_pTabCtrl->SelectedName() : "";
    ComponentRecord& record = m_pManager->Record(0);
    bool exists = false;
    {
        // The catalog is fetched into the application folder's cache; while
        // another process works there, the copy already cached is shown.
        const DownloadCacheLock cache(Host(), m_pManager->AppFolder());
        // When the lock is not granted nothing is fetched, and the result is just whether a cached
        // copy is already on disk.
        exists = cache.Granted() ? content::FetchCachedFile(Host(), record, force, showMessages,
                                                            m_kind.fallbackMessage)
                                 : platform::PathExists(content::CachedFilePath(record));
    }
    if (exists) {
        // The categories come from the sections of the cached file, whether it was fetched now or
        // earlier.
        const auto names = content::CatalogCategories(
            content::ReadCatalogSections(content::CachedFilePath(record)));
        if (m_pTabCtrl != nullptr) {
            m_pTabCtrl->FillTabs(names, previous);
        }
        return 1;
    }
    // With no catalog the tabs are filled from an empty list, which puts up the single
    // not-available tab.
    if (m_pTabCtrl != nullptr) {
        m_pTabCtrl->FillTabs({}, previous);
    }
    return -1;
}

}  // namespace vx
