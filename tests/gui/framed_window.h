#pragma once
// Gallery pictures: a window as a desktop would frame it.
#include <QImage>

class QWidget;

namespace vx::test {

// The window's client area under a title bar with its caption and a close
// glyph, in a one-pixel border.
QImage FramedWindow(QWidget& window);

}  // namespace vx::test
