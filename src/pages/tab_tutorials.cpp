/*
 * Shows one category's tutorials from the tutorials catalog as rows. Each row has a caption, an
 * installed status, and Install, Remove, PDF and Browse buttons. BuildRows computes the action
 * folders again, deletes the old rows, measures the columns from the font and the texts, and
 * builds the rows. UpdateRows then sets each status and enabled state from whether the item is
 * installed. Each button carries its row, its action and this tab as the window to notify.
 * OnContentAction runs an action while holding the download cache lock, and refreshes the rows
 * after an install or a remove.
 */
#include "pages/tab_tutorials.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

#include "app/property_page_base.h"
#include "components/download_cache_lock.h"
#include "content/catalog_lists.h"
#include "pages/dynamic_button.h"
#include "ui/host.h"

namespace vx {

namespace texts = content::tutorial_texts;

namespace {

// The row layout in pixels at the template's font: caption 200 wide, status
// 70, buttons 45 by 25, 5 apart, rows 28 apart from y = 5. Wider texts
// widen their column.
struct RowLayout {
    int captionWidth = 200;
    int statusWidth = 70;
    int buttonWidth = 45;
    int buttonHeight = 25;
    int pitch = 28;
};

RowLayout MeasureRows(const QFont& font, const std::vector<content::TutorialItem>& items) {
    const QFontMetrics metrics(font);
    RowLayout layout;
    for (const auto& item : items) {
        // The caption column grows to the widest caption plus 4 pixels and never drops below 200.
        layout.captionWidth =
            std::max(layout.captionWidth,
                     metrics.horizontalAdvance(QString::fromStdString(item.caption)) + 4);
    }
    for (const char* status : {texts::kInstalled, texts::kNotInstalled}) {
        layout.statusWidth =
            std::max(layout.statusWidth, metrics.horizontalAdvance(QString(status)) + 4);
    }
    // All four buttons share one width: the widest caption plus 14. For example, if "Browse"
    // measures 40 pixels, the width is max(45, 54) = 54.
    for (const char* caption : {"Install", "Remove", "PDF", "Browse"}) {
        layout.buttonWidth =
            std::max(layout.buttonWidth, metrics.horizontalAdvance(QString(caption)) + 14);
    }
    // The button height follows the font as its height plus 10, and the pitch keeps at least 3
    // pixels between rows.
    layout.buttonHeight = std::max(layout.buttonHeight, metrics.height() + 10);
    layout.pitch = std::max(layout.pitch, layout.buttonHeight + 3);
    return layout;
}

}  // namespace

DTabTutorials::DTabTutorials(const std::string& appFolder, QWidget* parent)
    : DContentTabDialog(parent),
      m_strAppPath(appFolder),
      m_actions(ovDPropertyPageBase::Host(), appFolder) {}

DTabTutorials::~DTabTutorials() = default;

void DTabTutorials::DeleteRows() {
    for (TutorialRow& row : m_rows) {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 row.captionLabel, row.statusLabel, row.install, row.remove, row.browse, row.pdf}) {
            delete w;  // a child of this dialog: removed from it at once
        }
    }
    m_rows.clear();
}

void DTabTutorials::BuildRows() {
    // Runs on every rebuild, before UpdateRows asks the actions about each item.
    m_actions.ComputeFolders();
    const std::string catalog = content::CatalogPath(content::kTutorialsCatalog, m_strAppPath);
    const std::vector<content::TutorialItem> items =
        content::ReadTutorialItems(catalog, m_strCategory);
    DeleteRows();
    m_font = font();
    RowLayout layout = MeasureRows(m_font, items);
    // The tab's width bounds the caption column: a caption wider than what
    // the status and the buttons leave wraps onto more lines, and its row
    // grows.
    const int room = parentWidget() != nullptr ? parentWidget()->contentsRect().width() - 4 : 0;
    // The other columns take a 10-pixel margin, a 5-pixel gap, the status, another 5-pixel gap,
    // and four buttons with 5 pixels after each. With status 70 and buttons 45 that is 290, so a
    // room of 500 leaves 210 and a 260-wide caption is cut to 210. If fewer than 100 pixels
    // remain, the caption keeps its full width.
    const int besides = 10 + 5 + layout.statusWidth + 5 + 4 * (layout.buttonWidth + 5);
    constexpr int kNarrowestCaption = 100;
    if (room - besides >= kNarrowestCaption && layout.captionWidth > room - besides) {
        layout.captionWidth = room - besides;
    }
    const int statusX = 10 + layout.captionWidth + 5;
    const int firstButtonX = statusX + layout.statusWidth + 5;
    int y = 5;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int r = static_cast<int>(i);
        TutorialRow row;
        row.item = items[i];
        // The lambda captures y and layout by reference, so each label lands on the current row's
        // y.
        auto label = [&](const QString& text, int x, int width) {
            auto* l = new QLabel(text, this);
            l->setTextFormat(Qt::PlainText);
            l->setFont(m_font);
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            l->setGeometry(x, y, width, layout.buttonHeight);
            l->show();
            return l;
        };
        row.captionLabel = label(QString::fromStdString(row.item.caption), 10, layout.captionWidth);
        int rowHeight = layout.buttonHeight;
        // Only a caption wider than its column wraps, and the row grows to the wrapped height.
        if (QFontMetrics(m_font).horizontalAdvance(row.captionLabel->text()) >
            layout.captionWidth) {
            row.captionLabel->setWordWrap(true);
            rowHeight = std::max(rowHeight, row.captionLabel->heightForWidth(layout.captionWidth));
            row.captionLabel->resize(layout.captionWidth, rowHeight);
        }
        row.statusLabel = label(texts::kNotInstalled, statusX, layout.statusWidth);
        // Install, Remove, PDF, Browse from left to right.
        const struct {
            DDynamicButton** button;
            const char* text;
            int action;
            int idOffset;
        } buttons[] = {{&row.install, "Install", content::kActionInstall, 0},
                       {&row.remove, "Remove", content::kActionRemove, 1},
                       {&row.pdf, "PDF", content::kActionPdf, 3},
                       {&row.browse, "Browse", content::kActionBrowse, 2}};
        int x = firstButtonX;
        for (const auto& b : buttons) {
            auto* button = new DDynamicButton(b.text, this);
            // Names run four per row from kFirstButtonId: Install +0, Remove +1, Browse +2, PDF
            // +3. The numbers therefore do not follow the left-to-right order; for example, row
            // 2's PDF is kFirstButtonId + 11.
            button->setObjectName(QString::number(kFirstButtonId + 4 * r + b.idOffset));
            button->setFont(m_font);
            button->m_pNotifyWnd = this;
            button->m_nRow = r;
            button->m_nAction = b.action;
            button->setGeometry(x, y, layout.buttonWidth, layout.buttonHeight);
            button->show();
            *b.button = button;
            x += layout.buttonWidth + 5;
        }
        m_rows.push_back(row);
        // A wrapped caption taller than the pitch pushes the next row down to its height plus 3.
        y += std::max(layout.pitch, rowHeight + 3);
    }
    // The no-tutorials message is set only when the catalog gave no rows.
    m_strMessage = m_rows.empty() ? texts::kNoTutorials : "";
    UpdateRows();
    TransferMessage();
    update();
}

void DTabTutorials::UpdateRows() {
    for (TutorialRow& row : m_rows) {
        const bool installed = m_actions.IsInstalled(row.item);
        // Install is enabled only while the item is not installed; Remove, Browse and PDF only
        // while it is.
        row.install->setEnabled(!installed);
        row.remove->setEnabled(installed);
        row.browse->setEnabled(installed);
        row.pdf->setEnabled(installed);
        row.statusLabel->setText(installed ? texts::kInstalled : texts::kNotInstalled);
    }
}

int DTabTutorials::OnContentAction(int row, int action) {
    // An out-of-range row shows the message and returns without running any action.
    if (row < 0 || row >= RowCount()) {
        ovDPropertyPageBase::Host().MessageBox(texts::kLocate, ui::kAppTitle, ui::Buttons::Ok);
        return 1;
    }
    // A copy: the action may rebuild nothing, but the row stays as captured.
    const content::TutorialItem item = m_rows[static_cast<std::size_t>(row)].item;
    {
        // Tutorials download through the application folder's cache.
        const DownloadCacheLock cache(ovDPropertyPageBase::Host(), m_strAppPath);
        // When the lock is refused, nothing runs and the rows stay as they are. The lock's scope
        // closes after Run, before the rows are refreshed.
        if (!cache.Granted()) {
            return 1;
        }
        m_actions.Run(action, item);
    }
    // Rows refresh only after an install or a remove; PDF and Browse leave them as they are.
    if (action == content::kActionInstall || action == content::kActionRemove) {
        UpdateRows();
    }
    return 1;
}

}  // namespace vx
