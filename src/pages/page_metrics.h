#pragma once
// Sizes of the component pages' templates, in pixels of the dialog font
// (dialog units turned into pixels by controls/dialog_units.h).
#include "controls/dialog_units.h"

namespace vx {

// The common push button of the templates: 50 by 14 dialog units.
inline int ButtonWidth() {
    return DluToPixelsX(50);
}
inline int ButtonHeight() {
    return DluToPixelsY(14);
}
// Space between the banner and the first control of a page's body.
inline int PageMarginY() {
    return DluToPixelsY(5);
}

// Minimum widths of the columns of a component row (name, status,
// progress); the prerequisites template puts them at 138, 293 and 371 units.
inline int NameColumnWidth() {
    return DluToPixelsX(120);
}
inline int StatusColumnWidth() {
    return DluToPixelsX(70);
}
inline int ProgressColumnWidth() {
    return DluToPixelsX(60);
}

}  // namespace vx
