#pragma once
// The look of every window: a native, light dialog style with the 8-point
// dialog font.
class QApplication;

namespace vx {

void ApplyAppStyle(QApplication& app);

}  // namespace vx
