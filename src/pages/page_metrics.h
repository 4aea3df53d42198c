#pragma once
// Sizes of the component pages' templates, in pixels of the 8-point dialog
// font (dialog units turned into pixels by controls/dialog_units.h).
#include "controls/dialog_units.h"

namespace vx {

// The common push button of the templates: 50 by 14 dialog units.
inline constexpr int kButtonWidth = DluToPixelsX(50);
inline constexpr int kButtonHeight = DluToPixelsY(14);
// Space between the banner and the first control of a page's body.
inline constexpr int kPageMarginY = DluToPixelsY(5);

// Minimum widths of the columns of a component row (name, status,
// progress); the prerequisites template puts them at 138, 293 and 371 units.
inline constexpr int kNameColumnWidth = DluToPixelsX(120);
inline constexpr int kStatusColumnWidth = DluToPixelsX(70);
inline constexpr int kProgressColumnWidth = DluToPixelsX(60);

}  // namespace vx
