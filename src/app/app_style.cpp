#include "app/app_style.h"

#include <QApplication>
#include <QIcon>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include "controls/dialog_units.h"
#include "controls/header_pictures.h"

namespace vx {

void ApplyAppStyle(QApplication& app) {
    if (QStyle* style = QStyleFactory::create("Fusion")) {
        app.setStyle(style);
    }
    QPalette palette = app.style()->standardPalette();
    const QColor face(0xf0, 0xf0, 0xf0);
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::Button, QColor(0xf3, 0xf3, 0xf3));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x00, 0x78, 0xd7));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x00, 0x66, 0xcc));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6d, 0x6d, 0x6d));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x83, 0x83, 0x83));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6d, 0x6d, 0x6d));
    app.setPalette(palette);
    app.setFont(DialogFont());
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        icon.addPixmap(ApplicationIcon(size));
    }
    app.setWindowIcon(icon);
    app.setApplicationName("VantorixGlimroxSDKInstaller");
    app.setApplicationDisplayName(QString());
}

}  // namespace vx
