#include "controls/dialog_units.h"

#include <QStringList>

namespace vx {

QFont DialogFont() {
    QFont font;
    font.setFamilies(
        QStringList{"Tahoma", "Segoe UI", "Liberation Sans", "Nimbus Sans", "DejaVu Sans"});
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace vx
