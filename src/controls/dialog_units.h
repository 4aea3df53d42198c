#pragma once
// Dialog units of the 8-point dialog font ("MS Shell Dlg" 8 at 96 dots per
// inch: base units 6 by 13 pixels) turned into pixels, so that windows laid
// out from their templates have the templates' pixel sizes.
#include <QFont>
#include <QRect>
#include <QSize>

namespace vx {

inline constexpr int kBaseUnitX = 6;
inline constexpr int kBaseUnitY = 13;

constexpr int DluToPixelsX(int dlu) {
    return (dlu * kBaseUnitX + 2) / 4;
}
constexpr int DluToPixelsY(int dlu) {
    return (dlu * kBaseUnitY + 4) / 8;
}

inline QRect DluRect(int x, int y, int width, int height) {
    return QRect(DluToPixelsX(x), DluToPixelsY(y), DluToPixelsX(width), DluToPixelsY(height));
}
inline QSize DluSize(int width, int height) {
    return QSize(DluToPixelsX(width), DluToPixelsY(height));
}

// The 8-point dialog font of every window of the wizard.
QFont DialogFont();

}  // namespace vx
