#pragma once
// The application's banner pictures, drawn once at run time:
//   129  745 x 70   top banner of every wizard page
//   134  165 x 415  side picture of every wizard page
//   138  500 x 70   banner of the download-and-install and uninstall windows
#include <QPixmap>

namespace vx {

inline constexpr int kBitmapPageBanner = 129;
inline constexpr int kBitmapPageSide = 134;
inline constexpr int kBitmapDialogBanner = 138;

// The picture of that id (24-bit colour, its fixed size); a null pixmap for
// an unknown id.
QPixmap HeaderPicture(int bitmapId);

// The application's icon (128): the aperture on the product's blue, size by
// size pixels.
QPixmap ApplicationIcon(int size);

}  // namespace vx
