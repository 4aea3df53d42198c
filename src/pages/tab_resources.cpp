/*
 * Fills one category's resource tab with two columns of hyperlinks read from the resources
 * catalog. BuildRows deletes the old rows and lays out the left column from x = 10. It then places
 * the right column at 243 or 15 pixels past the left column's widest link, whichever is further,
 * and only the right column may wrap at the tab's width. Link ids count up per row from
 * kFirstLeftId and kFirstRightId. Each row keeps its bullet label, its link and the catalog values
 * it came from.
 */
#include "pages/tab_resources.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <algorithm>

#include "content/catalog_lists.h"
#include "controls/dynamic_hyperlink.h"

namespace vx {

namespace {

// The template's places in pixels: rows 25 apart from y = 20, 15 high; the
// left bullet at 10, its link at 28 (up to 200 wide); the right column's
// bullet at 243 unless the left links reach further.
constexpr int kFirstY = 20;
constexpr int kPitch = 25;
constexpr int kLeftBulletX = 10;
constexpr int kRightBulletX = 243;
constexpr int kLinkWidth = 200;

}  // namespace

DTabResources::DTabResources(const std::string& appFolder, QWidget* parent)
    : DContentTabDialog(parent), m_strAppPath(appFolder) {
    // Bullets and the message are drawn in the links' colour.
    QPalette p = palette();
    // The labels take WindowText from this palette, so the bullets and the message share the
    // links' colour.
    p.setColor(QPalette::WindowText, HotTextColour());
    setPalette(p);
}

DTabResources::~DTabResources() = default;

void DTabResources::DeleteLinks(std::vector<ResourceLinkRow>& links) {
    for (ResourceLinkRow& row : links) {
        delete row.bullet;  // children of this dialog: removed from it at once
        delete row.link;
    }
    links.clear();
}

int DTabResources::MakeColumn(const std::vector<content::ResourceLink>& values, int bulletX,
                              int firstId, std::vector<ResourceLinkRow>* rows, int room) {
    const QFontMetrics metrics(m_font);
    // Each row is at least 15 pixels high, and the pitch is at least 25 pixels or the height plus
    // 4. For example, a font height of 18 gives a pitch of 25, and 24 gives 28.
    const int height = std::max(15, metrics.height());
    const int pitch = std::max(kPitch, height + 4);
    const int bulletWidth = std::max(15, metrics.horizontalAdvance(QStringLiteral("=>")) + 2);
    int right = bulletX;
    int y = kFirstY;
    for (std::size_t i = 0; i < values.size(); ++i) {
        ResourceLinkRow row;
        row.values = values[i];
        row.bullet = new QLabel(QStringLiteral("=>"), this);
        row.bullet->setFont(m_font);
        row.bullet->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        row.bullet->setGeometry(bulletX, y, bulletWidth, height);
        row.bullet->show();
        row.link = new DDynamicHyperlink(this);
        QFont description = m_font;
        row.link->CreateLink(QString::fromStdString(row.values.name), DDynamicHyperlink::kSsLeft,
                             QRect(bulletX + bulletWidth + 3, y, kLinkWidth, height), this,
                             row.values.url, description, firstId + static_cast<int>(i));
        const QRect link = row.link->geometry();
        constexpr int kNarrowestLink = 60;
        int rowHeight = height;
        // A link wraps only when there is a bound, the link reaches it, and at least 60 pixels
        // remain. For example, with room 400, a link from 270 to 469 wraps to width 130; a link
        // starting at 360 leaves only 40 pixels, so it stays on one line.
        if (room > 0 && link.right() >= room && room - link.left() >= kNarrowestLink) {
            row.link->setWordWrap(true);
            const int width = room - link.left();
            rowHeight = std::max(height, row.link->heightForWidth(width));
            row.link->setGeometry(link.left(), link.top(), width, rowHeight);
        }
        right = std::max(right, row.link->geometry().right());
        // A wrapped link that is taller than the pitch allows pushes the next row down to its own
        // height plus 4.
        y += std::max(pitch, rowHeight + 4);
        rows->push_back(row);
    }
    return right;
}

void DTabResources::BuildRows() {
    const std::string catalog = content::CatalogPath(content::kResourcesCatalog, m_strAppPath);
    const content::ResourceColumns columns = content::ReadResourceColumns(catalog, m_strCategory);
    m_font = font();
    DeleteLinks(m_left);
    // The left column is given no room bound, so its links never wrap.
    const int leftRight = MakeColumn(columns.left, kLeftBulletX, kFirstLeftId, &m_left);
    DeleteLinks(m_right);
    // The tab's width bounds the right column.
    const int room = parentWidget() != nullptr ? parentWidget()->contentsRect().width() - 4 : 0;
    MakeColumn(columns.right, std::max(kRightBulletX, leftRight + 15), kFirstRightId, &m_right,
               room);
    // The message is emptied on every rebuild before TransferMessage, even when the catalog gave
    // no links.
    m_strMessage.clear();
    TransferMessage();
    update();
}

}  // namespace vx
