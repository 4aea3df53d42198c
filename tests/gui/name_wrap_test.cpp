// A component group whose names are too wide for the page: the name column
// narrows to what the page leaves, the long name wraps and its row grows;
// nothing is cut or overlaps, in any font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "pages/component_group.h"
#include "pages/component_row.h"
#include "pages/page_metrics.h"

namespace vx {
namespace {

TEST(NameWrap, ALongNameWrapsInsideThePage) {
    QWidget page;
    const int room = DluToPixelsX(370);
    page.setFixedSize(room, DluToPixelsY(200));
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new ComponentGroup("Extensions", &page);
    layout->addWidget(group);
    layout->addStretch(1);
    ComponentRow rows[2];
    rows[0].name = "Vantorix Watchdog - Vivacor 2.0.0.5 with the Extended Network Camera Suite";
    rows[0].status = "Not Installed";
    rows[1].name = "OpenCV 2.4.2";
    rows[1].status = "Installed";
    for (ComponentRow& row : rows) {
        const int index = group->AddRow(&row);
        group->AddRowButton(index, 0, "Install");
        group->AddRowButton(index, 1, "Uninstall");
    }
    const int needed = group->NameColumnHint();
    group->SetColumnWidths(needed, StatusColumnWidth(), ProgressColumnWidth());
    ASSERT_GT(group->minimumSizeHint().width(), room) << "the name must not fit for this test";

    const int fitted = group->NameColumnRoom(room);
    EXPECT_LT(fitted, needed);
    group->WrapNames(fitted);
    page.show();
    QApplication::processEvents();

    EXPECT_LE(group->geometry().right(), page.rect().right());
    EXPECT_TRUE(rows[0].nameLabel->wordWrap());
    EXPECT_FALSE(rows[1].nameLabel->wordWrap());  // a short name stays on one line
    for (const ComponentRow& row : rows) {
        QLabel* name = row.nameLabel;
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(name->geometry().intersects(row.statusLabel->geometry()));
        if (name->wordWrap()) {
            EXPECT_LE(name->heightForWidth(name->width()), name->height());
            EXPECT_GT(name->height(), name->fontMetrics().height());
        } else {
            EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->width());
        }
    }
    // The buttons keep their room beside the rows.
    for (QPushButton* button : group->findChildren<QPushButton*>()) {
        EXPECT_LE(button->geometry().right(), group->contentsRect().right());
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8, button->width());
    }
}

}  // namespace
}  // namespace vx
