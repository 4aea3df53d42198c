/*
 * Sets the application's look once at start-up: Fusion wrapped so dialog button boxes show no
 * icons, a light palette, the dialog font, a multi-size window icon and the application names. The
 * palette starts from the style's standard palette after the style is set, so any role not
 * overwritten follows that style.
 */
#include "app/app_style.h"

#include <QApplication>
#include <QIcon>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>

#include "controls/dialog_units.h"
#include "controls/header_pictures.h"

namespace vx {

namespace {

// The wizard's look: the toolkit's neutral style, with plain text buttons in
// message boxes and dialogs, as the native dialogs have.
class InstallerStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // Only the button-box icon hint is changed; every other hint is answered by the wrapped
        // base style.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

void ApplyAppStyle(QApplication& app) {
    // If Fusion cannot be created, the current style stays and the palette below is built on it.
    if (QStyle* base = QStyleFactory::create("Fusion")) {
        app.setStyle(new InstallerStyle(base));  // the application owns its style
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
    // These disabled-group colours keep greyed text readable on the light face colour.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6d, 0x6d, 0x6d));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x83, 0x83, 0x83));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6d, 0x6d, 0x6d));
    app.setPalette(palette);
    app.setFont(DialogFont());
    QIcon icon;
    // Each size adds one pixmap, so the toolkit can choose among 16, 32, 48 and 64 pixels.
    for (int size : {16, 32, 48, 64}) {
        icon.addPixmap(ApplicationIcon(size));
    }
    app.setWindowIcon(icon);
    app.setApplicationName("VantorixGlimroxSDKInstaller");
    // An empty display name keeps window titles free of an appended application name.
    app.setApplicationDisplayName(QString());
}

}  // namespace vx
