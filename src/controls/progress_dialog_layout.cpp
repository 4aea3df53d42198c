/*
 * Places the controls shared by the progress windows at fixed dialog-unit positions. Each helper
 * creates its control as a child of dialog and returns it for the caller to keep.
 * SizeProgressDialog must run before AddProgressBanner, because the banner takes the dialog's
 * current width.
 */
#include "controls/progress_dialog_layout.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "controls/component_install_header.h"
#include "controls/dialog_units.h"
#include "controls/header_pictures.h"

namespace vx {

void SizeProgressDialog(QWidget* dialog) {
    dialog->setFixedSize(DluSize(334, 212));
}

hvComponentInstallHeader* AddProgressBanner(QWidget* dialog) {
    auto* header = new hvComponentInstallHeader(QString(), QString(), kBitmapDialogBanner);
    header->Create(dialog, hvComponentInstallHeader::kIdBanner);
    // The banner height is in pixels, not dialog units. A window that can be resized must set this
    // geometry again.
    header->setGeometry(0, 0, dialog->width(), kProgressBannerHeight);
    return header;
}

QLabel* AddStatusLine(QWidget* dialog, int id, int y, const QString& text) {
    auto* label = new QLabel(text, dialog);
    // Labels are named control<id>; for example, id 1103 gives control1103.
    label->setObjectName(QString("control%1").arg(id));
    label->setGeometry(DluRect(40, y, 212, 10));
    return label;
}

QProgressBar* AddProgressBar(QWidget* dialog) {
    auto* bar = new QProgressBar(dialog);
    bar->setObjectName("control1101");
    // Positions run in thousandths, and the percentage text is hidden so only the bar shows.
    bar->setRange(0, 1000);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setGeometry(DluRect(46, 126, 242, 14));
    return bar;
}

QPushButton* AddAbortButton(QWidget* dialog) {
    auto* button = new QPushButton("Abort", dialog);
    button->setObjectName("control2");
    button->setGeometry(DluRect(141, 173, 50, 14));
    button->setDefault(true);
    return button;
}

}  // namespace vx
