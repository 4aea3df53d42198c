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
// The same picture drawn for a wider place: at least width pixels wide,
// never narrower than its fixed size.
QPixmap HeaderPicture(int bitmapId, int width);

// The right end of the light part of the picture of that id and width at
// row y, where texts may stand over it without touching the artwork; -1 for
// a picture without one.
int PictureTextRight(int bitmapId, int pictureWidth, int y);

// The application's icon (128): the aperture on the product's blue, size by
// size pixels.
QPixmap ApplicationIcon(int size);

}  // namespace vx
