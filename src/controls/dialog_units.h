#pragma once
// Dialog units turned into pixels the way the platform does it for a dialog
// template: the base units are the dialog font's average character width
// (the 52 letters "A".."Z", "a".."z") and its character height; a
// horizontal unit is a quarter of the width, a vertical unit an eighth of
// the height. With the designed font (8 points at 96 dots per inch) they
// are 6 by 13 pixels; any other font gives its own, so that text and
// controls keep their proportions.
#include <QFont>
#include <QRect>
#include <QSize>

#include "controls/dialog_font.h"

namespace vx {

// a * b / c rounded half away from zero (0 when c is 0).
int MulDiv(int a, int b, int c);

// The base units of font: width and height in pixels.
QSize FontBaseUnits(const QFont& font);

// The base units of DialogFont(), measured once.
QSize DialogBaseUnits();

int DluToPixelsX(int dlu);
int DluToPixelsY(int dlu);

inline QRect DluRect(int x, int y, int width, int height) {
    return QRect(DluToPixelsX(x), DluToPixelsY(y), DluToPixelsX(width), DluToPixelsY(height));
}
inline QSize DluSize(int width, int height) {
    return QSize(DluToPixelsX(width), DluToPixelsY(height));
}

}  // namespace vx
